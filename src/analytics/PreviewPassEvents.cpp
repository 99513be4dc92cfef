// The preview-pass funnel: the choice screen, sign-up, activation and the episode credits.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"
#include "platform/Clock.h"

namespace ostrel::analytics {

using namespace support;

namespace {

using OP = OmnitureProperty;
using OV = OmnitureValue;
constexpr OmnitureContextData kTimeAndTrial = OmnitureContextData::time | OmnitureContextData::trial;

Properties funnelPage(const QString& show, const QString& season) {
    return {{key(MixpanelProperty::PageType), text(MixpanelValue::AuthFunnel)},
            {key(MixpanelProperty::Show), show},
            {key(MixpanelProperty::Season), season}};
}

} // namespace

void AnalyticsTracker::trackTrialFork(bool contentDriven, const QString& dma,
                                      const std::optional<QString>& show,
                                      const std::optional<QString>& season) {
    const QString state = text(contentDriven ? OV::TrialForkContent : OV::TrialForkSettings);
    trackOmnitureState(
        state, OmnitureContextData::time,
        contextData({{OP::Title, state}, {OP::DMA, dma}, {OP::ContentHub, text(OV::TrialFork)}}));
    trackAuthFunnelPage(
        text(contentDriven ? MixpanelValue::TrialForkContent : MixpanelValue::TrialForkGeneric), show, season,
        {orientationAttributes()});
}

void AnalyticsTracker::trackTrialStart(const QString& dma) {
    const QString name = text(OV::TrialStart);
    trackOmnitureAction(
        name, kTimeAndTrial,
        contextData({{OP::Title, name}, {OP::ContentHub, text(OV::TrialFork)}, {OP::DMA, dma}}));
}

void AnalyticsTracker::trackTrialEmailSignUp(const std::optional<QString>& show,
                                             const std::optional<QString>& season) {
    trackSplitViewAwarePageView(text(MixpanelValue::TrialForkSignUp), {orientationAttributes()},
                                funnelPage(orNotSet(show), orNotSet(season)));
}

void AnalyticsTracker::trackTrialSignUp(const QString& dma) {
    const QString name = text(OV::SignUpEmail);
    trackOmnitureState(name, kTimeAndTrial, contextData({{OP::Title, name}, {OP::DMA, dma}}));
}

void AnalyticsTracker::trackTrialTermsAccepted(const QString& email) {
    updatePeople([&](MixpanelPeople& people) {
        people.set({{key(MixpanelProperty::Email), email}});
        people.set({{key(MixpanelProperty::EmailActivated), false}});
        people.set({{key(MixpanelProperty::VPPAOptInDate), m_clock.now()}});
        people.set({{key(MixpanelProperty::VPPAOptInProduct), m_productName}});
        people.set({{key(MixpanelProperty::VPPAOptInPlatform), text(MixpanelValue::IOS)}});
        people.set({{key(MixpanelProperty::VPPAOptIn), true}});
    });
}

void AnalyticsTracker::trackTrialSubmitActivationEmail(const QString& dma, bool resubmission) {
    const QString name = text(resubmission ? OV::SubmitActivationResubmission : OV::SubmitActivation);
    trackOmnitureAction(name, kTimeAndTrial,
                        contextData({{OP::Title, name}, {OP::DMA, dma}, {OP::PassNetwork, m_networkName}}));
}

void AnalyticsTracker::trackTrialConfirmation(const std::optional<QString>& show,
                                              const std::optional<QString>& season) {
    trackSplitViewAwarePageView(text(MixpanelValue::TrialForkConfirmation), {orientationAttributes()},
                                funnelPage(orNotSet(show), orNotSet(season)));
}

void AnalyticsTracker::trackTrialSignUpConfirmation(const QString& dma) {
    const QString name = text(OV::SignUpConfirmation);
    trackOmnitureState(name, kTimeAndTrial, contextData({{OP::Title, name}, {OP::DMA, dma}}));
}

void AnalyticsTracker::trackTrialLogIn() {
    updatePeople([](MixpanelPeople& people) { people.set({{key(MixpanelProperty::EmailActivated), true}}); });
}

void AnalyticsTracker::trackTrialWelcome(bool contentDriven, const QString& dma,
                                         const std::optional<AnalyticsVideo>& video) {
    trackSplitViewAwarePageView(text(MixpanelValue::TrialForkWelcome), {orientationAttributes()},
                                funnelPage(orNotSet(video ? video->showTitle : std::nullopt),
                                           orNotSet(video ? video->seasonNumber : std::nullopt)));
    const QString name = text(contentDriven ? OV::WelcomeContent : OV::WelcomeGeneric);
    trackOmnitureState(name, kTimeAndTrial, contextData({{OP::Title, name}, {OP::DMA, dma}}));
}

void AnalyticsTracker::trackCreditConfirmation(const std::optional<AnalyticsVideo>& video) {
    Properties page = funnelPage(orNotSet(video ? video->showTitle : std::nullopt),
                                 orNotSet(video ? video->seasonNumber : std::nullopt));
    page.insert(key(MixpanelProperty::MVPD), text(MixpanelValue::Unauthenticated));
    page.insert(key(MixpanelProperty::OstrelProfile), text(MixpanelValue::Free));
    trackSplitViewAwarePageView(text(MixpanelValue::CreditConfirmation), {orientationAttributes()}, page);
}

} // namespace ostrel::analytics
