#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/debug/DebugTool.h"

#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

/// Shows a message with an OK button.
using DebugAlert = std::function<void(const QString& title, const QString& message)>;

/// The log files packed into one snapshot, saved or copied; and the test crash.
struct LogToolSources {
    /// Flushes the log and packs its files; the snapshot's path, none when it failed.
    std::function<std::optional<QString>()> snapshot = [] { return std::nullopt; };
    /// Saves the snapshot where the desktop keeps downloads; where it went, none on failure.
    std::function<std::optional<QString>(const QString& snapshot)> save = [](const QString&) {
        return std::nullopt;
    };
    /// Puts the snapshot's text on the clipboard.
    std::function<bool(const QString& snapshot)> copy = [](const QString&) { return false; };
    std::function<void()> crash = [] {};
};

class LogTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit LogTool(LogToolSources sources, QObject* parent = nullptr);
    void choose(int row) override;

private:
    LogToolSources m_sources;
};

/// Schedules a notification shaped like a push, due fifteen seconds after the tap.
class NotificationTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    NotificationTool(std::function<void()> scheduleTest, DebugAlert alert, QObject* parent = nullptr);
    void choose(int row) override;

private:
    std::function<void()> m_schedule;
    DebugAlert m_alert;
};

/// A switch for fake favourites, which changes nothing in the app.
class FakeFavoritesTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit FakeFavoritesTool(QObject* parent = nullptr);
    void choose(int row) override;
};

/// The process's variables that decide how the app runs; secret ones masked.
class EnvironmentTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit EnvironmentTool(QObject* parent = nullptr);
};

/// One video-platform configuration the tester may choose.
struct LibraryConfigurationChoice {
    QString id;
    QString description;
};

struct ConfigOverrideSources {
    std::function<std::vector<LibraryConfigurationChoice>()> available = [] {
        return std::vector<LibraryConfigurationChoice>{};
    };
    std::function<QString()> currentId = [] { return QString(); };
    /// Makes the entry current (stored where overrides are allowed) and reloads the library.
    std::function<void(const QString& id)> choose = [](const QString&) {};
};

/// The video-platform configurations, the current one checked.
class ConfigOverrideTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit ConfigOverrideTool(ConfigOverrideSources sources, QObject* parent = nullptr);
    void choose(int row) override;

private:
    void show();
    ConfigOverrideSources m_sources;
    std::vector<LibraryConfigurationChoice> m_choices;
};

/// The estimated station's check, as the live tool shows it.
struct EstimatedStationAnswer {
    std::optional<QString> error;
    struct Station {
        QString callsign;
        bool hasTveRights = false;
        std::optional<QString> geoLookupType;
    };
    /// None with no error: the answer lacked what a station is built from.
    std::optional<Station> station;
};

struct LiveToolSources {
    std::function<std::optional<QString>()> callsign = [] { return std::nullopt; };
    std::function<bool()> availableByGeoLocation = [] { return false; };
    std::function<bool()> generatingLocationUpdates = [] { return false; };
    /// A fresh station lookup; answers its live rights, false without a station.
    std::function<void(std::function<void(bool)>)> availableByIP = [](std::function<void(bool)> done) {
        done(false);
    };
    std::function<void(std::function<void(EstimatedStationAnswer)>)> checkEstimatedStation =
        [](std::function<void(EstimatedStationAnswer)> done) { done({}); };
};

/// What decides whether the live stream is available, and the estimated-station check by hand.
class LiveTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit LiveTool(LiveToolSources sources, QObject* parent = nullptr);
    void choose(int row) override;
    void appear() override;

    static QString answerText(const EstimatedStationAnswer& answer);

private:
    void show();
    LiveToolSources m_sources;
    std::optional<bool> m_availableByIP;
    QString m_estimated = QStringLiteral("Not checked");
    LifetimeGuard m_lifetime;
};

/// The signed-in profile as the profile tool shows it.
struct ProfileFacts {
    QString userName, email, accountStatus;
    qint64 episodeCount = 0;
    QString token, userId;
};

struct ProfileToolSources {
    std::function<std::optional<ProfileFacts>()> user = [] { return std::nullopt; };
    std::function<std::optional<QString>()> mParticleId = [] { return std::nullopt; };
    std::function<bool()> identityEnabled = [] { return false; };
    std::function<void()> signOut = [] {};
    /// Ends the session on the identity server; answers whether it did.
    std::function<void(const QString& token, std::function<void(bool)> done)> expire =
        [](const QString&, std::function<void(bool)> done) { done(false); };
    DebugAlert alert = [](const QString&, const QString&) {};
};

/// The profile and preview-pass state, sign-out, and expiring the session on the server.
class ProfileTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit ProfileTool(ProfileToolSources sources, QObject* parent = nullptr);
    /// Drawn over the theme's background gradient, in its casting type.
    QUrl page() const override;
    void choose(int row) override;

    /// "****" and the token's last four characters; four stars alone for a short token.
    static QString maskedToken(const QString& token);

private:
    void show();
    ProfileToolSources m_sources;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
