#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace ostrel {

class Clock;
class ModalStack;
class UrlOpener;
class UserDefaults;

/// Asks a viewer who keeps coming back whether they enjoy the app. "Yes" leads to the offer
/// to rate it in the store; "Not Really" declines this version and opens the feedback form.
/// Each answer is counted by analytics. Asked at most once per version once answered.
class RatingsManager : public QObject {
    Q_OBJECT
public:
    struct Parts {
        UserDefaults& defaults;
        Clock& clock;
        ModalStack& modals;
        UrlOpener& urls;
        QString appName;
        QString version;
        /// The store's page for rating this app; none when the app has no store id.
        std::optional<QUrl> storePage;
        /// Counts an answer ("Trap - Yes", "Trap - Not Really", "Send to App Store", ...).
        std::function<void(const QString& answer)> track;
        /// Opens the feedback form; none while the help desk is not set up.
        std::function<void()> feedbackForm;
    };
    /// Uses of the app and days since its first use before the first question.
    static constexpr int kUsesBeforePrompt = 5;
    static constexpr int kDaysBeforePrompt = 3;
    /// "Maybe Later" asks again after this many days.
    static constexpr int kDaysBeforeReminder = 3;

    explicit RatingsManager(Parts parts, QObject* parent = nullptr);

    /// One more use of the app (a launch or a return to the foreground); asks when it is due
    /// and nothing else is on screen over the app.
    void appDidBecomeActive();
    bool isPromptDue() const;
    /// The enjoyment question.
    void showEnjoymentPrompt();
    void showFeedbackForm();

private:
    void answerEnjoyment(bool enjoying);
    void showRatingPrompt();
    void markVersion(const char* key);

    Parts m;
};

} // namespace ostrel
