/*
 * Runs configuration code as if the app had been launched, with nothing taken from the user's
 * settings or the network. SetUp lays out a resource folder and points the main bundle at it,
 * launch builds a configuration over those files, and fetch drives one remote request to
 * completion. Requests wait in the queue of the fake service until a test answers or fails them,
 * so the test decides when a reply arrives. The main bundle is shared by the whole process, which
 * is why the fixture swaps it in and puts the earlier one back.
 */
#pragma once

#include "support/LogCapture.h"
#include "support/Wait.h"

#include "config/Brand.h"
#include "config/MobileAppConfiguration.h"
#include "config/PackagedConfiguration.h"
#include "foundation/Bundle.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/ErrorReporter.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace ostrel::testing {

/// The generated packaged documents of the build.
inline QString packagedResourceDir() {
    // The path starts from the test binary, not the working directory, so it needs a live
    // QCoreApplication and a share/ostrel folder beside the binary's own folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ostrel");
}

// Failures are recorded with EXPECT because ASSERT can't be used in a function that returns a
// value. The caller then gets a null Json and the test runs on.
inline Json readJsonFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    auto parsed = json::parse(file.readAll().toStdString());
    EXPECT_TRUE(parsed.ok()) << path.toStdString();
    return parsed.ok() ? *parsed : Json();
}

class RecordingDelegate : public ErrorReporterDelegate {
public:
    void report(const AppError& error) override { reported.push_back(error); }
    std::vector<AppError> reported;
};

/// Answers fetches when the test says so, as the HTTP service would: a body that makes no
/// document is a failure.
class FakeFetches {
public:
    // The metadata of the request is kept with its callbacks, because answer parses the body
    // against the registry that this request was made with.
    struct Pending {
        QUrl url;
        std::shared_ptr<const ConfigurationMetadata> metadata;
        std::function<void(ConfigDocument, QByteArray)> onSuccess;
        std::function<void(const AppError&)> onFailure;
    };

    // The factory and its services refer back to this object, so it must outlive every
    // configuration built with them.
    AppConfigurationServiceFactory factory() {
        return [this] { return std::make_unique<Service>(*this); };
    }
    void answer(const QByteArray& bytes) {
        ASSERT_FALSE(pending.empty());
        // The entry leaves the queue before a callback runs. A callback that starts another fetch
        // therefore appends to a queue that no longer holds the one being answered.
        Pending p = std::move(pending.front());
        pending.pop_front();
        auto document = AppConfigurationDTO::fromData(p.metadata, bytes.toStdString());
        if (document)
            p.onSuccess(*document, bytes);
        else
            p.onFailure(document.error());
    }
    void answer(const Json& document) { answer(QByteArray::fromStdString(document.dump())); }
    void fail() {
        ASSERT_FALSE(pending.empty());
        Pending p = std::move(pending.front());
        pending.pop_front();
        p.onFailure(AllErrorDefinitions::serviceAPIError.makeError());
    }

    std::deque<Pending> pending;
    // Counts fetches ever started. Answering doesn't lower it, unlike the size of pending, so a
    // test can tell that no further request was made.
    int requests = 0;

private:
    struct Service : AppConfigurationService {
        explicit Service(FakeFetches& owner)
            : owner(owner) {}
        void fetchAppConfiguration(const QUrl& url, std::shared_ptr<const ConfigurationMetadata> metadata,
                                   std::function<void(ConfigDocument, QByteArray)> onSuccess,
                                   std::function<void(const AppError&)> onFailure) override {
            // Only records the request. Neither callback runs inside this call, which lets fetch
            // check that completion comes later.
            ++owner.requests;
            owner.pending.push_back({url, std::move(metadata), std::move(onSuccess), std::move(onFailure)});
        }
        FakeFetches& owner;
    };
};

/// A bundle whose packaged document is a copy of the main brand's development document, a
/// settings file in a temporary folder, a manual clock and a fake remote service.
class ConfigFixture : public ::testing::Test {
protected:
    static constexpr const char* kDocumentName = "app_config";

    void SetUp() override {
        m_previousBundle = Bundle::main();
        packaged = readJsonFile(packagedResourceDir() + "/default_config_dev.json");
        // The folder must exist before writePackaged opens a file in it, since QFile doesn't
        // create folders.
        QDir().mkpath(resources());
        writePackaged(packaged);
        setBundle("2.9", "7");
        defaults = std::make_unique<FileUserDefaults>(settingsFile());
    }
    void TearDown() override { Bundle::setMain(m_previousBundle); }

    QString resources() const { return dir.path() + "/resources"; }
    QString settingsFile() const { return dir.path() + "/settings.json"; }
    // Replaces the file only. The packaged member keeps the document read in SetUp, so
    // packagedStamp doesn't follow a different document written here.
    void writePackaged(const Json& document) {
        QFile file(resources() + "/" + kDocumentName + ".json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(document.dump()));
    }
    void setBundle(const std::string& version, const std::string& build) {
        Bundle::setMain(
            Bundle({{Bundle::kShortVersionKey, version}, {Bundle::kBuildNumberKey, build}}, resources()));
    }
    /// A new process: settings read again from the file, a new configuration object. Objects of
    /// the previous launch must not be used afterwards.
    std::unique_ptr<MobileAppConfiguration> launch() {
        // This destroys the settings object that an earlier configuration was given by reference.
        // Only what reached the file carries over to the new launch.
        defaults = std::make_unique<FileUserDefaults>(settingsFile());
        auto metadata = ConfigurationMetadata::app();
        metadata->setServicesOrigin("http://127.0.0.1:4100");
        auto made = MobileAppConfiguration::create(kDocumentName, metadata,
                                                   {*defaults, reporter, clock, fetches.factory()}, tweaks);
        EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().description());
        return made.ok() ? std::move(made).value() : nullptr;
    }
    /// Runs a fetch to its end and gives the record it completed with.
    std::optional<ForcedUpdateDTO> fetch(AppConfiguration& config, const std::function<void()>& respond,
                                         bool force = false) {
        bool done = false;
        std::optional<ForcedUpdateDTO> record;
        config.fetchRemote(force, [&](std::optional<ForcedUpdateDTO> r) {
            done = true;
            record = r;
        });
        // Completion has to arrive through the event loop. A configuration that called back before
        // fetchRemote returned would fail here.
        EXPECT_FALSE(done) << "completed inside fetchRemote";
        // An empty respond suits a fetch that is expected to complete without an answer from the
        // service.
        if (respond)
            respond();
        // Each pass handles the events already queued and doesn't wait for new ones, so five
        // passes allow for a short chain of queued calls but not for a timer that is still
        // running.
        for (int i = 0; i < 5 && !done; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(done);
        return record;
    }
    qint64 packagedStamp() const { return packaged["updated"].get<qint64>(); }

    QTemporaryDir dir;
    Json packaged;
    std::unique_ptr<FileUserDefaults> defaults;
    ManualClock clock;
    // Members are built in the order declared: delegate must come before reporter, and tweakStore
    // before tweaks, as each second one is built from the first.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    ErrorReporter reporter{delegate};
    TweakStore tweakStore;
    TweakValues tweaks{tweakStore};
    FakeFetches fetches;

private:
    Bundle m_previousBundle;
};

} // namespace ostrel::testing
