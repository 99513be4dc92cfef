/*
 * Counts app activations and, once enough uses and days have passed, leads the viewer through a
 * chain of alerts. appDidBecomeActive updates the stored counters and opens the enjoyment
 * question; answerEnjoyment branches to the feedback form or to the rating offer, whose buttons
 * end the chain. Progress is kept in the user defaults, so it carries across launches, and
 * isPromptDue decides from those values, the clock and the app version.
 */
#include "app/RatingsManager.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

namespace ostrel {
namespace {

constexpr const char* kUseCountKey = "RatingsUseCount";
constexpr const char* kFirstUseKey = "RatingsFirstUseDate";
constexpr const char* kRemindAfterKey = "RatingsRemindAfterDate";
constexpr const char* kDeclinedVersionKey = "RatingsDeclinedVersion";
constexpr const char* kRatedVersionKey = "RatingsRatedVersion";

QString withAppName(const char* key, const QString& appName) {
    return Strings::text(QString::fromLatin1(key)).replace(QStringLiteral("#{app-name}"), appName);
}

} // namespace

RatingsManager::RatingsManager(Parts parts, QObject* parent)
    : QObject(parent)
    , m(std::move(parts)) {}

// First-use date and count are stored before the check, so the current activation counts: the
// fifth one can already ask, if the first was at least three days earlier.
void RatingsManager::appDidBecomeActive() {
    const qint64 now = m.clock.now().toSecsSinceEpoch();
    if (!m.defaults.integer(kFirstUseKey))
        m.defaults.setInteger(kFirstUseKey, now);
    m.defaults.setInteger(kUseCountKey, m.defaults.integer(kUseCountKey).value_or(0) + 1);
    // An open modal only postpones the question: nothing is marked, so the next activation checks
    // again.
    if (isPromptDue() && m.modals.depth() == 0)
        showEnjoymentPrompt();
}

bool RatingsManager::isPromptDue() const {
    const std::string version = m.version.toStdString();
    // A declined or rated mark holds for one version string. The counters are not reset here, so
    // after an update the question can come back at the first activation.
    if (m.defaults.string(kDeclinedVersionKey) == version || m.defaults.string(kRatedVersionKey) == version)
        return false;
    const qint64 now = m.clock.now().toSecsSinceEpoch();
    constexpr qint64 day = 24 * 60 * 60;
    // Without a stored first use the age is zero and the prompt is not due. With one, three days
    // means 3 * 86400 = 259200 seconds, and exactly that age is enough.
    const qint64 firstUse = m.defaults.integer(kFirstUseKey).value_or(now);
    return m.defaults.integer(kUseCountKey).value_or(0) >= kUsesBeforePrompt &&
           now - firstUse >= kDaysBeforePrompt * day &&
           now >= m.defaults.integer(kRemindAfterKey).value_or(0);
}

void RatingsManager::showEnjoymentPrompt() {
    LOG_INFO("Asking whether the viewer enjoys the app");
    // The button callbacks hold this object by plain pointer, so it must outlive the alert.
    m.modals.showAlert(Alert{withAppName("Ratings-Enjoyment-Title", m.appName),
                             {},
                             {{Strings::text(QStringLiteral("Ratings-Enjoyment-Not-Really")),
                               AlertAction::Role::cancel, [this] { answerEnjoyment(false); }},
                              {Strings::text(QStringLiteral("Ratings-Enjoyment-Yes")),
                               AlertAction::Role::normal, [this] { answerEnjoyment(true); }}}});
}

void RatingsManager::answerEnjoyment(bool enjoying) {
    if (!enjoying) {
        if (m.track)
            m.track(QStringLiteral("Trap - Not Really"));
        markVersion(kDeclinedVersionKey);
        showFeedbackForm();
        return;
    }
    if (m.track)
        m.track(QStringLiteral("Trap - Yes"));
    showRatingPrompt();
}

void RatingsManager::showRatingPrompt() {
    std::vector<AlertAction> actions;
    if (m.storePage) {
        actions.push_back(
            {Strings::text(QStringLiteral("Ratings-Rate-Button")), AlertAction::Role::normal, [this] {
                 if (m.track)
                     m.track(QStringLiteral("Send to App Store"));
                 markVersion(kRatedVersionKey);
                 if (auto opened = m.urls.open(*m.storePage); !opened)
                     Log::error(opened.error());
             }});
    }
    actions.push_back(
        {Strings::text(QStringLiteral("Ratings-Maybe-Later")), AlertAction::Role::normal, [this] {
             if (m.track)
                 m.track(QStringLiteral("Maybe Later"));
             // Only a date is stored, not the version, so this same version asks again once three
             // days have passed.
             constexpr qint64 day = 24 * 60 * 60;
             m.defaults.setInteger(kRemindAfterKey,
                                   m.clock.now().toSecsSinceEpoch() + kDaysBeforeReminder * day);
         }});
    actions.push_back({Strings::text(QStringLiteral("Ratings-No-Thanks")), AlertAction::Role::cancel, [this] {
                           if (m.track)
                               m.track(QStringLiteral("No Thanks"));
                           markVersion(kDeclinedVersionKey);
                       }});
    m.modals.showAlert(Alert{withAppName("Ratings-Rate-Title", m.appName),
                             Strings::text(QStringLiteral("Ratings-Rate-Message")), std::move(actions)});
}

void RatingsManager::showFeedbackForm() {
    if (!m.feedbackForm) {
        LOG_DEBUG("Zendesk SDK is not enabled. Make sure config contains correct Zendesk properties");
        return;
    }
    m.feedbackForm();
}

void RatingsManager::markVersion(const char* key) {
    m.defaults.setString(key, m.version.toStdString());
}

} // namespace ostrel
