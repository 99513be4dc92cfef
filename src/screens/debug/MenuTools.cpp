/*
 * Fills the debug menu's tool pages with rows and carries out the row that is tapped. The tools
 * that react to a tap override choose(), whose argument is an index into the rows last given to
 * m_rows, so the order of the rows and the numbers tested in choose() must change together.
 * Outside work and state are reached through callbacks handed in at construction. Tools with
 * changing state have a show() that reads the callbacks again and replaces the whole list. Answers
 * that may come late are tied to m_lifetime, so that they do not touch a tool that has gone.
 */
#include "screens/debug/MenuTools.h"

#include "screens/debug/DebugText.h"

#include "foundation/Log.h"
#include "foundation/Mask.h"

#include <QFile>
#include <QProcessEnvironment>

namespace ostrel {

namespace {
// Both helpers fill DebugRow by position, so they depend on the order of its fields.
DebugRow button(const QString& title, const QString& section = {}) {
    return DebugRow{title, {}, DebugRowKind::button, section};
}
DebugRow value(const QString& title, const QString& text, const QString& section = {}) {
    return DebugRow{title, text, DebugRowKind::value, section};
}
} // namespace

LogTool::LogTool(LogToolSources sources, QObject* parent)
    : DebugTool(QStringLiteral("Logs"), parent)
    , m_sources(std::move(sources)) {
    // choose() knows these rows by position: 0 saves, 1 copies, 2 crashes.
    m_rows.setRows({button(QStringLiteral("Save Log Files"), QStringLiteral("Log files")),
                    button(QStringLiteral("Copy Log Files")),
                    button(QStringLiteral("Crash"), QStringLiteral("Crash"))});
}

// Saving and copying share one path: make a snapshot, hand it to the source, remove it. The crash
// comes first because it needs no snapshot.
void LogTool::choose(int row) {
    if (row == 2) {
        m_sources.crash();
        return;
    }
    if (row != 0 && row != 1)
        return;
    LOG_VERBOSE("uploadLogFilesButtonPressed");
    const auto file = m_sources.snapshot();
    // Without a snapshot there is no file to clean up, so leaving here skips the removal below.
    if (!file) {
        LOG_ERROR("No log file found to upload--this should be impossible.");
        setStatus(QStringLiteral("No log snapshot could be made."));
        return;
    }
    LOG_VERBOSE("file = " + file->toStdString());
    if (row == 0) {
        const auto saved = m_sources.save(*file);
        setStatus(saved ? QStringLiteral("Saved to ") + *saved
                        : QStringLiteral("The log snapshot could not be saved."));
    } else {
        setStatus(m_sources.copy(*file) ? QStringLiteral("The log snapshot is on the clipboard.")
                                        : QStringLiteral("The log snapshot could not be copied."));
    }
    // The snapshot lives only until it has been handed on.
    QFile snapshot(*file);
    // This runs after a failed save or copy as well. Since the file goes at once, `save` and
    // `copy` must be done with it when they return. A failed removal is only logged; the status
    // set above stands.
    if (!snapshot.remove())
        LOG_ERROR("Failed to remove log file snapshot " + file->toStdString() +
                  " due to error: " + snapshot.errorString().toStdString());
}

NotificationTool::NotificationTool(std::function<void()> scheduleTest, DebugAlert alert, QObject* parent)
    : DebugTool(QStringLiteral("Notifications"), parent)
    , m_schedule(std::move(scheduleTest))
    , m_alert(std::move(alert)) {
    m_rows.setRows({button(QStringLiteral("Send Test Notification"))});
}

void NotificationTool::choose(int row) {
    if (row != 0)
        return;
    m_schedule();
    // The 15 seconds are plain text here, not read from the scheduler, so a new delay in the
    // callback needs a new text.
    m_alert(QStringLiteral("Notifications"),
            QStringLiteral("Local notification has been scheduled. Close app and wait 15 seconds"));
}

FakeFavoritesTool::FakeFavoritesTool(QObject* parent)
    : DebugTool(QStringLiteral("Favorites"), parent) {
    m_rows.setRows({DebugRow{QStringLiteral("Use Fake User Favorites"), {}, DebugRowKind::check, {}}});
}

void FakeFavoritesTool::choose(int row) {
    // The switch moves and nothing else happens.
    if (const DebugRow* shown = m_rows.row(row)) {
        // The row is only lent as const, so a copy is changed and handed back through updateRow().
        DebugRow flipped = *shown;
        flipped.checked = !flipped.checked;
        m_rows.updateRow(row, std::move(flipped));
    }
}

EnvironmentTool::EnvironmentTool(QObject* parent)
    : DebugTool(QStringLiteral("Environment Variables"), parent) {
    // The environment is read once, at construction; later changes do not reach the rows of this
    // tool.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList names = environment.keys();
    names.sort();
    std::vector<DebugRow> rows;
    for (const QString& name : names) {
        // Prefixes and whole names are told apart on purpose: LC_ALL passes by its prefix, while
        // LANGUAGE does not pass, because LANG must match in full. Whatever is not listed, such as
        // PATH, is left out.
        const bool relevant =
            name.startsWith(QStringLiteral("OSTREL_")) || name.startsWith(QStringLiteral("QT_")) ||
            name.startsWith(QStringLiteral("QSG_")) || name.startsWith(QStringLiteral("GST_")) ||
            name.startsWith(QStringLiteral("XDG_")) || name.startsWith(QStringLiteral("LC_")) ||
            name == QStringLiteral("LANG") || name == QStringLiteral("TZ") ||
            name == QStringLiteral("DISPLAY") || name == QStringLiteral("WAYLAND_DISPLAY");
        if (!relevant)
            continue;
        // The value goes through the mask together with its name before it becomes a row; a row
        // built from the raw value would bypass that.
        rows.push_back(value(name, QString::fromStdString(mask::value(
                                       name.toStdString(), environment.value(name).toStdString()))));
    }
    if (rows.empty())
        rows.push_back(value(QStringLiteral("No relevant variables are set"), {}));
    m_rows.setRows(std::move(rows));
}

// The choices are fetched once, through m_sources, which therefore has to stay declared before
// m_choices: members are initialised in order of declaration.
ConfigOverrideTool::ConfigOverrideTool(ConfigOverrideSources sources, QObject* parent)
    : DebugTool(QStringLiteral("ZRK Configuration"), parent)
    , m_sources(std::move(sources))
    , m_choices(m_sources.available()) {
    show();
}

// Makes one row per choice in the order of m_choices, which lets choose() use the row as an index.
// If no id equals the current one, no row is checked.
void ConfigOverrideTool::show() {
    const QString current = m_sources.currentId();
    std::vector<DebugRow> rows;
    for (const LibraryConfigurationChoice& choice : m_choices) {
        DebugRow row{choice.description, {}, DebugRowKind::check, {}};
        // The current entry is told by its id; two entries may share a description.
        row.checked = choice.id == current;
        rows.push_back(std::move(row));
    }
    m_rows.setRows(std::move(rows));
}

void ConfigOverrideTool::choose(int row) {
    if (row < 0 || row >= static_cast<int>(m_choices.size()))
        return;
    m_sources.choose(m_choices[static_cast<size_t>(row)].id);
    // The check mark follows the id the source now reports, not the tap itself.
    show();
}

LiveTool::LiveTool(LiveToolSources sources, QObject* parent)
    : DebugTool(QStringLiteral("Live"), parent)
    , m_sources(std::move(sources)) {
    show();
}

// Each call starts a new lookup; the previous answer stays on show until the new one arrives.
void LiveTool::appear() {
    m_sources.availableByIP(m_lifetime.bind([this](bool available) {
        m_availableByIP = available;
        show();
    }));
}

// The button must remain the fifth row, index 4, because choose() tests for that number.
void LiveTool::show() {
    m_rows.setRows({
        value(QStringLiteral("Callsign from LiveAvailabilityMgr"), valueOrNone(m_sources.callsign())),
        value(QStringLiteral("isAvailableByGeoLocation"), truthText(m_sources.availableByGeoLocation())),
        value(QStringLiteral("isAvailableByIP"), valueOrNone(m_availableByIP)),
        value(QStringLiteral("isGeneratingLocationUpdates"),
              truthText(m_sources.generatingLocationUpdates())),
        button(QStringLiteral("Check Estimated Station"), QStringLiteral("Estimated station")),
        value(QStringLiteral("Result"), m_estimated),
    });
}

// An error wins even if a station is present: the error "timeout" gives "Received error: timeout".
// A station without a lookup type leaves nothing after the last colon.
QString LiveTool::answerText(const EstimatedStationAnswer& answer) {
    if (answer.error)
        return QStringLiteral("Received error: ") + *answer.error;
    if (!answer.station)
        return QStringLiteral("Parse Error");
    return QStringLiteral("Callsign: ") + answer.station->callsign + QStringLiteral(", tveRights: ") +
           truthText(answer.station->hasTveRights) + QStringLiteral(", geoLookupType: ") +
           answer.station->geoLookupType.value_or(QString());
}

void LiveTool::choose(int row) {
    if (row != 4)
        return;
    LOG_DEBUG("didTapCheckEstimatedStation");
    // Set before the request, because a source may answer at once, as the default one does; set
    // afterwards, this text would overwrite the answer.
    m_estimated = QStringLiteral("Checking...");
    show();
    // The answer is logged even once the tool has gone.
    m_sources.checkEstimatedStation([this, alive = m_lifetime.token()](const EstimatedStationAnswer& answer) {
        // Only captured values and the static answerText() are used up to the check below, since
        // `this` may already be gone.
        if (answer.error)
            LOG_ERROR("error: " + answer.error->toStdString());
        else if (answer.station)
            LOG_DEBUG("got it: " + answerText(answer).toStdString());
        if (!alive.alive())
            return;
        m_estimated = answerText(answer);
        show();
    });
}

ProfileTool::ProfileTool(ProfileToolSources sources, QObject* parent)
    : DebugTool(QStringLiteral("IDM/Trial Info"), parent)
    , m_sources(std::move(sources)) {
    show();
}

QUrl ProfileTool::page() const {
    return QUrl(QStringLiteral("qrc:/Ostrel/Debug/ProfileToolPage.qml"));
}

// For example, "abcd1234" becomes "****1234", while "abcd" becomes "****", as its last four
// characters would be the whole token.
QString ProfileTool::maskedToken(const QString& token) {
    const QString stars = QStringLiteral("****");
    return token.size() <= 4 ? stars : stars + token.right(4);
}

// The identifier and the user are independent: an identifier alone still gives a row, but leaves
// both buttons disabled.
void ProfileTool::show() {
    const auto user = m_sources.user();
    const auto id = m_sources.mParticleId();
    std::vector<DebugRow> rows;
    if (id)
        rows.push_back(value(QStringLiteral("mParticle ID:"), *id));
    if (user) {
        rows.push_back(value(QStringLiteral("Username:"), user->userName));
        rows.push_back(value(QStringLiteral("Email:"), user->email));
        rows.push_back(value(QStringLiteral("Account Status:"), user->accountStatus));
        rows.push_back(value(QStringLiteral("Episode Count:"), QString::number(user->episodeCount)));
        rows.push_back(value(QStringLiteral("Token:"), maskedToken(user->token)));
        rows.push_back(value(QStringLiteral("IDM ID:"), user->userId));
    }
    // Taken before the buttons are added; later the list would no longer be empty.
    const bool noRows = rows.empty();
    const bool identityEnabled = m_sources.identityEnabled();
    DebugRow signOut = button(QStringLiteral("Sign Out"), QStringLiteral("Actions"));
    DebugRow expire = button(QStringLiteral("Expire Token"), signOut.section);
    signOut.enabled = expire.enabled = user.has_value();
    // With nothing to show and the identity service off there is nothing to sign out of.
    if (!noRows || identityEnabled)
        rows.push_back(std::move(signOut));
    rows.push_back(std::move(expire));
    // The reason there is nothing to show stands below the buttons.
    if (noRows)
        rows.push_back(value(identityEnabled ? QStringLiteral("Not logged in to IDM Service")
                                             : QStringLiteral("IDM Service Disabled in App Config"),
                             {}));
    m_rows.setRows(std::move(rows));
}

void ProfileTool::choose(int row) {
    const DebugRow* chosen = m_rows.row(row);
    // The position of a button varies with the rows above it, so the tap is resolved by kind and
    // title rather than by number.
    if (!chosen || chosen->kind != DebugRowKind::button || !chosen->enabled)
        return;
    if (chosen->title == QStringLiteral("Sign Out")) {
        m_sources.signOut();
        // Reads the user again and replaces the rows, so `chosen` must not be used after this.
        show();
        return;
    }
    // The user may have changed since the rows were built, so the token is fetched now. The row
    // itself holds only the masked one.
    const auto user = m_sources.user();
    if (!user)
        return;
    m_sources.expire(user->token, m_lifetime.bind([this](bool expired) {
        m_sources.alert(QStringLiteral("IDM Token Expire"),
                        expired ? QStringLiteral("IDM Token has been expired on the server.")
                                : QStringLiteral("Failed to expire IDM token on the server."));
    }));
}

} // namespace ostrel
