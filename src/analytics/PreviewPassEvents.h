/*
 * Turns the steps of the trial funnel into Adobe and Mixpanel calls on a shared tracker. Some
 * steps are split into one method per backend, while the fork and welcome screens feed both at
 * once. Nothing is remembered between calls, so the caller supplies the context each time.
 */
#pragma once

#include "analytics/PlaybackVocabulary.h"

#include <QString>

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// The preview-pass funnel: the choice screen, sign-up, activation and the episode credits.
class PreviewPassEvents {
public:
    explicit PreviewPassEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackTrialFork(bool contentDriven, const QString& dma, const std::optional<QString>& show,
                        const std::optional<QString>& season);
    void trackTrialStart(const QString& dma);
    void trackTrialEmailSignUp(const std::optional<QString>& show, const std::optional<QString>& season);
    void trackTrialSignUp(const QString& dma);
    void trackTrialTermsAccepted(const QString& email);
    void trackTrialSubmitActivationEmail(const QString& dma, bool resubmission);
    void trackTrialConfirmation(const std::optional<QString>& show, const std::optional<QString>& season);
    void trackTrialSignUpConfirmation(const QString& dma);
    void trackTrialLogIn();
    void trackTrialWelcome(bool contentDriven, const QString& dma,
                           const std::optional<AnalyticsVideo>& video);
    void trackCreditConfirmation(const std::optional<AnalyticsVideo>& video);

private:
    // Borrowed, not owned: the tracker has to outlive this object.
    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
