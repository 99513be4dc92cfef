// The push handler's two ways of showing a notification: the desktop's notification service on a
// session bus of the test's own, with a receiver of its own standing in for the desktop, and the
// alert over the app when no service takes it.

#include "app/PushHandler.h"

#include "platform/Clock.h"
#include "support/PrivateSessionBus.h"
#include "support/Wait.h"
#include "ui/modal/ModalStack.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::waitUntil;

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

/// Plays the desktop's notification service: keeps what it was asked to show, or refuses it.
class NotificationReceiver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        uint id;
        QString title;
        QString body;
        QStringList actions;
    };
    std::vector<Shown> shown;
    bool refuse = false;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        if (refuse) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("too many notifications"));
            return 0;
        }
        shown.push_back({uint(shown.size() + 1), summary, body, actions});
        return shown.back().id;
    }

signals:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);
};

namespace {

[[maybe_unused]] const auto* const kBus = ::testing::AddGlobalTestEnvironment(new testing::PrivateSessionBus);

const Json kPayload = Json::parse(R"({"aps": {"alert": {"title": "Tonight", "body": "A new Harbour Lights"}},
                                      "deeplink": "ostreltve://shows/harbour-lights"})");

class PushHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()); }
    void TearDown() override {
        if (m_registered)
            desktop().unregisterService(kService);
        desktop().unregisterObject(kPath);
        modals.dismissAll();
    }
    /// The desktop's own connection to the bus, apart from the app's.
    static QDBusConnection desktop() {
        return testing::PrivateSessionBus::connection(QStringLiteral("desktop"));
    }
    void runDesktop() {
        ASSERT_TRUE(desktop().registerObject(
            kPath, &receiver, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(desktop().registerService(kService));
        m_registered = true;
        ASSERT_TRUE(waitUntil(
            [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value(); }));
    }
    QString alertTitle() const {
        return modals.data(modals.index(0), ModalStack::EntryRole)
            .toMap()
            .value(QStringLiteral("title"))
            .toString();
    }

    NotificationReceiver receiver;
    ModalStack modals{nullptr};
    ManualClock clock;
    std::vector<QUrl> routed;
    PushHandler handler{modals, clock, [this](const QUrl& link) {
                            routed.push_back(link);
                            return true;
                        }};

private:
    bool m_registered = false;
};

TEST_F(PushHandlerTest, TheDesktopShowsTheLocalNotificationAndItsClickFollowsTheLink) {
    runDesktop();
    handler.scheduleLocal(kPayload, 15000);
    clock.advance(14999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(receiver.shown.empty());
    clock.advance(1);
    ASSERT_TRUE(waitUntil([this] { return receiver.shown.size() == 1; }));
    EXPECT_EQ(receiver.shown[0].title, "Tonight");
    EXPECT_EQ(receiver.shown[0].body, "A new Harbour Lights");
    EXPECT_TRUE(receiver.shown[0].actions.contains(QStringLiteral("default")));
    EXPECT_EQ(modals.depth(), 0) << "shown once, by the desktop";

    // A click on another notification, then on this one; a second click on it is stale.
    emit receiver.ActionInvoked(7, QStringLiteral("default"));
    emit receiver.ActionInvoked(receiver.shown[0].id, QStringLiteral("default"));
    ASSERT_TRUE(waitUntil([this] { return !routed.empty(); }));
    EXPECT_EQ(routed, std::vector<QUrl>{QUrl(QStringLiteral("ostreltve://shows/harbour-lights"))});
    emit receiver.ActionInvoked(receiver.shown[0].id, QStringLiteral("default"));
    // The bus keeps one sender's signals in order: once the next notification's click has been
    // followed, the stale one has been heard too.
    handler.handle(kPayload);
    ASSERT_TRUE(waitUntil([this] { return receiver.shown.size() == 2; }));
    emit receiver.ActionInvoked(receiver.shown[1].id, QStringLiteral("default"));
    ASSERT_TRUE(waitUntil([this] { return routed.size() >= 2; }));
    EXPECT_EQ(routed.size(), 2u);
}

TEST_F(PushHandlerTest, WithoutADesktopThatTakesItTheAlertShowsOverTheApp) {
    for (const bool serviceRuns : {false, true}) {
        SCOPED_TRACE(serviceRuns ? "the service refuses it" : "no service runs");
        if (serviceRuns) {
            receiver.refuse = true;
            runDesktop();
        }
        handler.handle(kPayload);
        ASSERT_TRUE(waitUntil([this] { return modals.depth() == 1; }));
        EXPECT_EQ(alertTitle(), "Tonight");
        EXPECT_TRUE(receiver.shown.empty());
        modals.dismissAll();
    }
    // No alert in the payload: nothing at all.
    handler.handle(Json::parse(R"({"aps": {}, "deeplink": "ostreltve://live"})"));
    QCoreApplication::processEvents();
    EXPECT_EQ(modals.depth(), 0);
}

} // namespace
} // namespace ostrel

#include "PushHandlerTest.moc"
