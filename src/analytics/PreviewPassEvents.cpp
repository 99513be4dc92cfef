// The preview-pass funnel: the choice screen, sign-up, activation and the episode credits.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"
#include "platform/Clock.h"

namespace ostrel::analytics {

using namespace support;

namespace {

using OP = OmnitureProperty;
using OV = OmnitureValue;
// Shared by the trial states and actions below. trackTrialFork is the exception and asks for time
// alone.
constexpr OmnitureContextData kTimeAndTrial = OmnitureContextData::time | OmnitureContextData::trial;

// Returns a fresh set by value, so trackCreditConfirmation can add entries to it before sending.
// Show and season are plain strings here: callers resolve a missing one through orNotSet first.
Properties funnelPage(const QString& show, const QString& season) {
    return {{key(MixpanelProperty::PageType), text(MixpanelValue::AuthFunnel)},
            {key(MixpanelProperty::Show), show},
            {key(MixpanelProperty::Season), season}};
}

/// A page of the funnel, with the show and season it was opened for.
void trackFunnelPage(AnalyticsTracker& tracker, MixpanelValue page, const QString& show,
                     const QString& season) {
    tracker.trackSplitViewAwarePageView(text(page), {tracker.orientationAttributes()},
                                        funnelPage(show, season));
}

/// An Adobe state of the funnel, named by its title, at the local station's market.
void trackTrialState(AnalyticsTracker& tracker, OmnitureValue state, const QString& dma) {
    // One string serves as both the state name and the Title entry, so the two can't drift apart.
    const QString name = text(state);
    tracker.trackOmnitureState(name, kTimeAndTrial, contextData({{OP::Title, name}, {OP::DMA, dma}}));
}

} // namespace

void PreviewPassEvents::trackTrialFork(bool contentDriven, const QString& dma,
                                       const std::optional<QString>& show,
                                       const std::optional<QString>& season) {
    // The flag is read twice, once for each backend, and the two choices have to stay in step.
    // With contentDriven false, Adobe gets TrialForkSettings while Mixpanel gets TrialForkGeneric;
    // with true, both get their own TrialForkContent.
    const QString state = text(contentDriven ? OV::TrialForkContent : OV::TrialForkSettings);
    m_tracker.trackOmnitureState(
        state, OmnitureContextData::time,
        contextData({{OP::Title, state}, {OP::DMA, dma}, {OP::ContentHub, text(OV::TrialFork)}}));
    // Show and season are handed over still optional, unlike the other funnel pages, which pass
    // them through orNotSet here.
    m_tracker.trackAuthFunnelPage(
        text(contentDriven ? MixpanelValue::TrialForkContent : MixpanelValue::TrialForkGeneric), show, season,
        {m_tracker.orientationAttributes()});
}

void PreviewPassEvents::trackTrialStart(const QString& dma) {
    const QString name = text(OV::TrialStart);
    m_tracker.trackOmnitureAction(
        name, kTimeAndTrial,
        contextData({{OP::Title, name}, {OP::ContentHub, text(OV::TrialFork)}, {OP::DMA, dma}}));
}

// Sends only the Mixpanel page. The Adobe state for sign-up comes from trackTrialSignUp, and
// neither method calls the other, so reporting to both backends takes both calls.
void PreviewPassEvents::trackTrialEmailSignUp(const std::optional<QString>& show,
                                              const std::optional<QString>& season) {
    trackFunnelPage(m_tracker, MixpanelValue::TrialForkSignUp, orNotSet(show), orNotSet(season));
}

void PreviewPassEvents::trackTrialSignUp(const QString& dma) {
    trackTrialState(m_tracker, OV::SignUpEmail, dma);
}

// Changes the Mixpanel profile and sends no event. EmailActivated starts as false here and turns
// true in trackTrialLogIn, so the order matters: running this after the log-in would put the flag
// back to false.
void PreviewPassEvents::trackTrialTermsAccepted(const QString& email) {
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        people.set({{key(MixpanelProperty::Email), email}});
        people.set({{key(MixpanelProperty::EmailActivated), false}});
        people.set({{key(MixpanelProperty::VPPAOptInDate), m_tracker.clock().now()}});
        people.set({{key(MixpanelProperty::VPPAOptInProduct), m_tracker.productName()}});
        people.set({{key(MixpanelProperty::VPPAOptInPlatform), text(MixpanelValue::IOS)}});
        people.set({{key(MixpanelProperty::VPPAOptIn), true}});
    });
}

// A resubmission changes only the wording: true gives SubmitActivationResubmission as both action
// name and Title, and the other entries stay the same.
void PreviewPassEvents::trackTrialSubmitActivationEmail(const QString& dma, bool resubmission) {
    const QString name = text(resubmission ? OV::SubmitActivationResubmission : OV::SubmitActivation);
    m_tracker.trackOmnitureAction(
        name, kTimeAndTrial,
        contextData({{OP::Title, name}, {OP::DMA, dma}, {OP::PassNetwork, m_tracker.networkName()}}));
}

// The Mixpanel half of the confirmation step; trackTrialSignUpConfirmation sends the Adobe half.
void PreviewPassEvents::trackTrialConfirmation(const std::optional<QString>& show,
                                               const std::optional<QString>& season) {
    trackFunnelPage(m_tracker, MixpanelValue::TrialForkConfirmation, orNotSet(show), orNotSet(season));
}

void PreviewPassEvents::trackTrialSignUpConfirmation(const QString& dma) {
    trackTrialState(m_tracker, OV::SignUpConfirmation, dma);
}

void PreviewPassEvents::trackTrialLogIn() {
    m_tracker.updatePeople([](MixpanelPeople& people) {
        people.set({{key(MixpanelProperty::EmailActivated), true}});
    });
}

// Reports to both backends in one call. The flag affects only the Adobe state; the Mixpanel page
// is TrialForkWelcome either way.
void PreviewPassEvents::trackTrialWelcome(bool contentDriven, const QString& dma,
                                          const std::optional<AnalyticsVideo>& video) {
    // A missing video and a video without a title or season take the same path: both reach
    // orNotSet as an empty optional.
    trackFunnelPage(m_tracker, MixpanelValue::TrialForkWelcome,
                    orNotSet(video ? video->showTitle : std::nullopt),
                    orNotSet(video ? video->seasonNumber : std::nullopt));
    trackTrialState(m_tracker, contentDriven ? OV::WelcomeContent : OV::WelcomeGeneric, dma);
}

void PreviewPassEvents::trackCreditConfirmation(const std::optional<AnalyticsVideo>& video) {
    Properties page = funnelPage(orNotSet(video ? video->showTitle : std::nullopt),
                                 orNotSet(video ? video->seasonNumber : std::nullopt));
    // These two entries are fixed rather than read from the tracker, so the page reports an
    // unauthenticated, free viewer whatever the current sign-in state.
    page.insert(key(MixpanelProperty::MVPD), text(MixpanelValue::Unauthenticated));
    page.insert(key(MixpanelProperty::OstrelProfile), text(MixpanelValue::Free));
    m_tracker.trackSplitViewAwarePageView(text(MixpanelValue::CreditConfirmation),
                                          {m_tracker.orientationAttributes()}, page);
}

} // namespace ostrel::analytics
