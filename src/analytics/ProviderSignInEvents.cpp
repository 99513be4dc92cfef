// TV-provider sign-in through Adobe Pass, and the system's single sign-on prompts.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"

namespace ostrel::analytics {

using namespace support;

namespace {

using OP = OmnitureProperty;
using OV = OmnitureValue;
// Used for a successful authentication and for the single sign-on permission and picker reports.
// The failure, authorization and stream reports ask for adobePass alone.
constexpr OmnitureContextData kTimeAndPass = OmnitureContextData::time | OmnitureContextData::adobePass;

QString action(MVPDTrackingEvent event) {
    return wire(rawValue(event));
}

} // namespace

// Remembers where the sign-in began, for trackAuthenticateSuccess to report later, so it has to
// run before that call. All three values are replaced together: passing an empty optional clears
// the old one. The success report reads them without clearing them, so a later sign-in needs its
// own call to avoid reporting the earlier context.
void ProviderSignInEvents::setAuthContext(std::optional<QString> show, std::optional<QString> season,
                                          std::optional<AuthenticationType> type) {
    m_authShow = std::move(show);
    m_authSeason = std::move(season);
    // Kept as a string rather than the enum, so that the success event can pass it through
    // orNotSet just like the show and season.
    m_authType = type ? std::optional(QString::fromStdString(rawValue(*type))) : std::nullopt;
}

// Reports one sign-in in four places: an Adobe action, the super properties, the profile and a
// Mixpanel event. The show, season and type in that last event come from setAuthContext, not from
// the arguments.
void ProviderSignInEvents::trackAuthenticateSuccess(const QString& mvpd, const QString& passGUID,
                                                    bool signedInFromSSO) {
    Properties data = contextData(
        {{OP::PassMVPD, mvpd}, {OP::PassAuthen, text(OV::Authenticated)}, {OP::PassGUID, passGUID}});
    // The two branches mark success with different keys. Single sign-on sends PassSource and
    // PassAuthenSSO; a direct sign-in sends only PassAuthenSuccess. The three never appear
    // together, so a count of PassAuthenSuccess leaves out the single sign-on cases.
    if (signedInFromSSO) {
        data.insert(key(OP::PassSource), text(OV::SSO));
        data.insert(key(OP::PassAuthenSSO), text(OV::True));
    } else {
        data.insert(key(OP::PassAuthenSuccess), text(OV::True));
    }
    m_tracker.trackOmnitureAction(action(MVPDTrackingEvent::PassAuthenticateSuccess), kTimeAndPass, data);

    // Worked out once for both the super properties and the profile, so the two always agree on
    // the token type.
    const QString tokenType =
        text(signedInFromSSO ? MixpanelValue::AppleSSO : MixpanelValue::TokenTypeNonSSO);
    // Set before the Mixpanel event below, because super properties accompany only events tracked
    // after them. This way the success event already counts as authenticated.
    m_tracker.updateSuperProperties({{key(MixpanelProperty::FeatureUseSSO), signedInFromSSO},
                                     {key(MixpanelProperty::TokenType), tokenType},
                                     {key(MixpanelProperty::Authenticated), true}});
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalAuthenticationSuccess, people);
        people.set({{key(MixpanelProperty::MVPD), mvpd}});
        people.set({{key(MixpanelProperty::TokenType), tokenType}});
        people.set({{key(MixpanelProperty::Authenticated), true}});
    });
    m_tracker.trackMixpanelEvent(action(MVPDTrackingEvent::AuthenticationSuccess), {},
                                 Properties{{key(MixpanelProperty::Show), orNotSet(m_authShow)},
                                            {key(MixpanelProperty::Season), orNotSet(m_authSeason)},
                                            {key(MixpanelProperty::AuthType), orNotSet(m_authType)},
                                            {key(MixpanelProperty::PasswordManager), m_usedPasswordManager}});
}

// Goes to Adobe only and leaves the Mixpanel state alone. There is no passGUID parameter, so the
// report identifies the provider but not the user.
void ProviderSignInEvents::trackAuthenticateFail(const QString& mvpd) {
    m_tracker.trackOmnitureAction(action(MVPDTrackingEvent::PassAuthenticateFail),
                                  OmnitureContextData::adobePass,
                                  contextData({{OP::PassAuthenFail, text(OV::True)},
                                               {OP::PassMVPD, mvpd},
                                               {OP::PassAuthen, text(OV::NotAuthenticated)}}));
}

// Authorization is a separate step from authentication: it concerns access to content after
// sign-in. It therefore has its own PassAuthorize entry and doesn't touch the Authenticated
// property.
void ProviderSignInEvents::trackAuthorizeSuccess(const QString& mvpd, const QString& passGUID) {
    m_tracker.trackOmnitureAction(action(MVPDTrackingEvent::PassAuthorizeSuccess),
                                  OmnitureContextData::adobePass,
                                  contextData({{OP::PassAuthorizeSuccess, text(OV::True)},
                                               {OP::PassMVPD, mvpd},
                                               {OP::PassAuthorize, text(OV::Authorized)},
                                               {OP::PassGUID, passGUID}}));
}

// Mirrors the success report but sets the fail key and NotAuthorized, and carries the error code
// in the Fail entry.
void ProviderSignInEvents::trackAuthorizeFail(const QString& mvpd, const QString& passGUID,
                                              const QString& errorCode) {
    m_tracker.trackOmnitureAction(action(MVPDTrackingEvent::PassAuthorizeFail),
                                  OmnitureContextData::adobePass,
                                  contextData({{OP::PassAuthorizeFail, text(OV::True)},
                                               {OP::PassMVPD, mvpd},
                                               {OP::PassAuthorize, text(OV::NotAuthorized)},
                                               {OP::PassGUID, passGUID},
                                               {OP::Fail, errorCode}}));
}

// Success and failure of a local stream share the LocalStream key, True here and False in
// trackStreamAuthFail. The authorization reports instead use a different key for each outcome.
void ProviderSignInEvents::trackStreamAuthSuccess(const QString& mvpd, const QString& passGUID,
                                                  const QString& dma, const QString& homeCallSign) {
    m_tracker.trackOmnitureAction(action(MVPDTrackingEvent::StreamAuthSuccess),
                                  OmnitureContextData::adobePass,
                                  contextData({{OP::LocalStream, text(OV::True)},
                                               {OP::PassMVPD, mvpd},
                                               {OP::PassGUID, passGUID},
                                               {OP::DMA, dma},
                                               {OP::HomeCallSign, homeCallSign}}));
}

void ProviderSignInEvents::trackStreamAuthFail(const QString& mvpd, const QString& passGUID,
                                               const QString& dma, const QString& homeCallSign,
                                               const QString& errorCode) {
    m_tracker.trackOmnitureAction(action(MVPDTrackingEvent::StreamAuthFail), OmnitureContextData::adobePass,
                                  contextData({{OP::LocalStream, text(OV::False)},
                                               {OP::PassMVPD, mvpd},
                                               {OP::PassGUID, passGUID},
                                               {OP::DMA, dma},
                                               {OP::HomeCallSign, homeCallSign},
                                               {OP::Fail, errorCode}}));
}

// Asks for the trial context instead of the Adobe Pass one and reports under the TrialFork hub,
// which ties the start of a provider sign-in to the trial choice screen.
void ProviderSignInEvents::trackAuthStart(const QString& dma) {
    const QString name = text(OV::AuthStart);
    m_tracker.trackOmnitureAction(name, OmnitureContextData::time | OmnitureContextData::trial,
                                  contextData({{OP::Title, name},
                                               {OP::ContentHub, text(OV::TrialFork)},
                                               {OP::PassNetwork, m_tracker.networkName()},
                                               {OP::DMA, dma}}));
}

void ProviderSignInEvents::trackHowCanWeHelp(bool previousTrial, const QString& dma,
                                             const std::optional<QString>& provider,
                                             const std::optional<QString>& show,
                                             const std::optional<QString>& season) {
    // Two yes-or-no facts give four states. For example, previousTrial true with no provider gives
    // ProviderUnknownPreviousTrial, and false with a provider gives ProviderKnownNew. Only the
    // presence of the optional counts, so an empty provider string is still treated as known.
    const OV state = previousTrial
                         ? (provider ? OV::ProviderKnownPreviousTrial : OV::ProviderUnknownPreviousTrial)
                         : (provider ? OV::ProviderKnownNew : OV::ProviderUnknownNew);
    // Without a provider the PassMVPD entry says Unauthenticated, so the key is present in all
    // four states.
    m_tracker.trackOmnitureState(text(state), OmnitureContextData::time | OmnitureContextData::trial,
                                 contextData({{OP::Title, text(state)},
                                              {OP::DMA, dma},
                                              {OP::PassMVPD, provider.value_or(text(OV::Unauthenticated))}}));
    m_tracker.trackAuthFunnelPage(text(MixpanelValue::MVPDHowCanWeHelp), show, season,
                                  {m_tracker.orientationAttributes()});
}

// Shared by the permission prompts and the picker. It marks each page with the AppleSSO type and
// FeatureUseSSO true, whatever the user goes on to choose.
void ProviderSignInEvents::trackSSOPage(MixpanelValue page) {
    m_tracker.trackPageView(text(page), {m_tracker.orientationAttributes()},
                            Properties{{key(MixpanelProperty::PageType), text(MixpanelValue::AppleSSO)},
                                       {key(MixpanelProperty::FeatureUseSSO), true}});
}

void ProviderSignInEvents::trackSSOPermissionPrompt() {
    trackSSOPage(MixpanelValue::SSOInitialPermission);
}

void ProviderSignInEvents::trackSSOReRequestPrompt() {
    trackSSOPage(MixpanelValue::SSOReRequestPermission);
}

// Sends the user's answer to Adobe, where PassAllow holds it: True here, False in
// trackSSOPermissionDenied. The prompts themselves are reported to Mixpanel by trackSSOPage.
void ProviderSignInEvents::trackSSOPermissionGranted() {
    m_tracker.trackOmnitureAction(
        action(MVPDTrackingEvent::SSOPermissionGranted), kTimeAndPass,
        contextData({{OP::PassSource, text(OV::SSO)}, {OP::PassAllow, text(OV::True)}}));
}

void ProviderSignInEvents::trackSSOPermissionDenied() {
    m_tracker.trackOmnitureAction(
        action(MVPDTrackingEvent::SSOPermissionDenied), kTimeAndPass,
        contextData({{OP::PassSource, text(OV::SSO)}, {OP::PassAllow, text(OV::False)}}));
}

// The only single sign-on page reported to both backends: a Mixpanel page view first, then an
// Adobe state.
void ProviderSignInEvents::trackSSOMVPDPickerPage() {
    trackSSOPage(MixpanelValue::SSOMVPDPicker);
    // The Adobe state and its Title reuse the Mixpanel page text, so changing that value renames
    // the page in both backends.
    const QString page = text(MixpanelValue::SSOMVPDPicker);
    m_tracker.trackOmnitureState(page, kTimeAndPass,
                                 contextData({{OP::Title, page}, {OP::PassMVPDSelector, text(OV::True)}}));
}

} // namespace ostrel::analytics
