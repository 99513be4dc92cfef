// The network profile: its sign-in and registration pages, bridges, outcomes and errors.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

namespace ostrel::analytics {

using namespace support;

namespace {

using P = MixpanelProperty;
using V = MixpanelValue;

QVariant seasonValue(std::optional<int> season) {
    return season ? QVariant(*season) : QVariant(text(V::NotSet));
}

QVariant codeValue(std::optional<int> code) {
    return code ? QVariant(*code) : QVariant(text(V::NotSet));
}

QString signIn(SignInType type) {
    return wire(rawValue(type));
}

} // namespace

Properties AnalyticsTracker::referralProperties(Properties properties, const std::optional<QString>& show,
                                                Season season, AuthType authType) {
    properties.insert(key(P::Show), orNotSet(show));
    properties.insert(key(P::Season), seasonValue(season));
    properties.insert(key(P::AuthType),
                      authType ? QString::fromStdString(rawValue(*authType)) : text(V::NotSet));
    return properties;
}

namespace {

Encodables pageEncodables(Properties orientation, std::optional<Referrer> referrer) {
    Encodables encodables{std::move(orientation)};
    if (referrer)
        encodables.push_back(mixpanelAttributes(*referrer));
    return encodables;
}

} // namespace

void AnalyticsTracker::trackSignInPage(const std::optional<QString>& show, Season season, AuthType authType,
                                       std::optional<Referrer> referrer) {
    trackSplitViewAwarePageView(
        text(V::SignIn), pageEncodables(orientationAttributes(), referrer),
        referralProperties({{key(P::PageType), text(V::SignIn)}, {key(P::MVPD), currentMVPD()}}, show, season,
                           authType));
}

void AnalyticsTracker::trackRegistrationPage(const std::optional<QString>& show, Season season,
                                             AuthType authType, std::optional<Referrer> referrer) {
    trackSplitViewAwarePageView(
        text(V::OpenIDMRegistration), pageEncodables(orientationAttributes(), referrer),
        referralProperties({{key(P::PageType), text(V::OpenIDMRegistration)}, {key(P::MVPD), currentMVPD()}},
                           show, season, authType));
}

void AnalyticsTracker::trackAcceptTermsPage(const std::optional<QString>& show, Season season,
                                            AuthType authType) {
    trackSplitViewAwarePageView(text(V::AcceptTerms), {orientationAttributes()},
                                referralProperties({{key(P::PageName), text(V::AcceptTerms)},
                                                    {key(P::PageType), text(V::SignIn)},
                                                    {key(P::OstrelSignInType), text(V::FacebookRegistration)},
                                                    {key(P::MVPD), currentMVPD()},
                                                    {key(P::OstrelProfile), text(V::Unauthenticated)}},
                                                   show, season, authType));
}

void AnalyticsTracker::trackFavoritesMarketingPage(const std::optional<QString>& show, Season season,
                                                   AuthType authType, std::optional<Referrer> referrer) {
    trackSplitViewAwarePageView(text(V::AuthFunnel), pageEncodables(orientationAttributes(), referrer),
                                referralProperties({{key(P::PageName), text(V::FavoritesMarketing)},
                                                    {key(P::PageType), text(V::AuthFunnel)}},
                                                   show, season, authType));
}

void AnalyticsTracker::trackLoginBridgePage(const QString& page, const std::optional<QString>& show,
                                            Season season, std::optional<Referrer> referrer) {
    trackSplitViewAwarePageView(page, pageEncodables(orientationAttributes(), referrer),
                                {{key(P::PageType), text(V::AuthFunnel)},
                                 {key(P::Show), orNotSet(show)},
                                 {key(P::Season), seasonValue(season)},
                                 {key(P::MVPD), currentMVPD()}});
}

void AnalyticsTracker::trackLoginBridgeNavOption(const QString& page, const std::optional<QString>& show,
                                                 Season season, const QString& navOption) {
    trackMixpanelEvent(text(V::ClickAction), {},
                       Properties{{key(P::PageName), page},
                                  {key(P::PageType), text(V::AuthFunnel)},
                                  {key(P::ClickActionType), text(V::Navigation)},
                                  {key(P::Show), orNotSet(show)},
                                  {key(P::Season), seasonValue(season)},
                                  {key(P::MVPD), currentMVPD()},
                                  {key(P::NavOption), navOption}});
}

void AnalyticsTracker::trackMarketingLandingPageLoad() {
    trackPageView(text(V::MarketingLanding), {orientationAttributes()},
                  Properties{{key(P::Show), text(V::NotSet)},
                             {key(P::Season), text(V::NotSet)},
                             {key(P::PageType), text(V::AuthFunnel)},
                             {key(P::Referrer), text(V::Settings)},
                             {key(P::AuthType), text(V::Settings)}});
}

void AnalyticsTracker::trackOstrelAuthenticationSuccess(const AnalyticsUser& user,
                                                        const std::optional<QString>& show, Season season,
                                                        AuthType authType) {
    updateSuperProperties(advancedSuperCounter(P::TotalOstrelAuthenticationSuccess,
                                               {{key(P::OstrelSignInType), signIn(user.signInType)}}));
    updatePeople([&](MixpanelPeople& people) {
        incrementPeopleCounter(P::TotalOstrelAuthenticationSuccess, people);
        people.set({{key(P::OstrelSignInType), signIn(user.signInType)}});
    });
    trackMixpanelEvent(
        text(V::OpenIDMAuthSuccess), {orientationAttributes()},
        referralProperties({{key(P::PageName), text(V::SignIn)}, {key(P::PageType), text(V::SignIn)}}, show,
                           season, authType));
}

void AnalyticsTracker::trackRegistrationSuccess(const AnalyticsUser& user, const std::optional<QString>& show,
                                                Season season, AuthType authType) {
    const Properties registration{{key(P::OstrelRegistrationDate), m_clock.now()},
                                  {key(P::OstrelSignInType), signIn(user.signInType)}};
    updateSuperProperties(registration);
    updatePeople([&](MixpanelPeople& people) { people.set(registration); });
    trackMixpanelEvent(text(V::OpenIDMRegistrationSuccess), {orientationAttributes()},
                       referralProperties({{key(P::PageName), text(V::OpenIDMRegistrationSuccess)},
                                           {key(P::PageType), text(V::OpenIDMRegistration)}},
                                          show, season, authType));
}

void AnalyticsTracker::trackOstrelAuthenticationFailure(MixpanelValue failure,
                                                        const std::optional<QString>& show, Season season,
                                                        AuthType authType, SignInType signInType) {
    const Properties sent = referralProperties({{key(P::PageName), text(V::SignIn)},
                                                {key(P::PageType), text(V::SignIn)},
                                                {key(P::FailureType), text(failure)},
                                                {key(P::OstrelSignInType), signIn(signInType)}},
                                               show, season, authType);
    advanceTotal(P::TotalOstrelAuthenticationFailure);
    trackMixpanelEvent(text(V::OpenIDMAuthFailure), {orientationAttributes()}, sent);
}

void AnalyticsTracker::trackOstrelSignOut(SignInType signInType, bool isExpiredSession) {
    Properties sent{{key(P::Show), text(V::NotSet)},          {key(P::Season), text(V::NotSet)},
                    {key(P::AuthType), text(V::OstrelLogin)}, {key(P::PageName), text(V::SignOut)},
                    {key(P::PageType), text(V::Settings)},    {key(P::OstrelSignInType), signIn(signInType)}};
    if (isExpiredSession)
        sent.insert(key(P::OstrelSignOutType), text(V::ExpiredSession));
    trackMixpanelEvent(key(P::OstrelSignOut), {}, sent);
}

void AnalyticsTracker::trackIDMSignInTimeout(SignInType signInType) {
    if (signInType != SignInType::email && signInType != SignInType::facebook) {
        LOG_ERROR("Invalid OstrelMixpanelValue sent to trackIDMSignInTimeout.  Must only be "
                  ".EmailRegistration or .FacebookRegistration");
        return;
    }
    trackError(text(V::OpenIDMSignInTimeoutError), {orientationAttributes()},
               Properties{{key(P::PageName), text(V::SignIn)},
                          {key(P::PageType), text(V::SignIn)},
                          {key(P::OstrelSignInType), signIn(signInType)},
                          {key(P::ErrorType), text(V::SignIn)},
                          {key(P::ErrorDescription), text(V::OpenIDMSignInTimeoutError)}});
}

void AnalyticsTracker::trackOpenIDMFormError(MixpanelValue error, MixpanelValue page,
                                             const std::optional<QString>& email) {
    trackError(text(error), {orientationAttributes()},
               Properties{{key(P::PageName), text(page)},
                          {key(P::PageType), text(page)},
                          {key(P::ErrorType), text(page)},
                          {key(P::OstrelSignInType), text(V::EmailRegistration)},
                          {key(P::Email), orNotSet(email)}});
}

void AnalyticsTracker::trackIDMError(const QString& description, std::optional<int> errorCode,
                                     SignInType signInType, const std::optional<QString>& email,
                                     const std::optional<Properties>& properties) {
    Properties sent{{key(P::Email), orNotSet(email)},
                    {key(P::OstrelSignInType), signIn(signInType)},
                    {key(P::ErrorCode), codeValue(errorCode)}};
    if (properties)
        sent.insert(*properties);
    trackError(description, {orientationAttributes()}, sent);
}

void AnalyticsTracker::trackSignInError(const QString& description, std::optional<int> errorCode,
                                        SignInType signInType, const std::optional<QString>& email) {
    const QString page = text(V::SignIn);
    trackIDMError(description, errorCode, signInType, email,
                  Properties{{key(P::PageName), page}, {key(P::PageType), page}, {key(P::ErrorType), page}});
}

void AnalyticsTracker::trackRegistrationError(const QString& description, std::optional<int> errorCode,
                                              SignInType signInType, const std::optional<QString>& email) {
    const QString page = text(V::OpenIDMRegistration);
    trackIDMError(description, errorCode, signInType, email,
                  Properties{{key(P::PageName), page}, {key(P::PageType), page}, {key(P::ErrorType), page}});
}

void AnalyticsTracker::trackFacebookRegistrationFailure(const QString& description,
                                                        std::optional<int> errorCode) {
    trackError(description, {orientationAttributes()},
               Properties{{key(P::PageName), text(V::FacebookRegistrationPageName)},
                          {key(P::PageType), text(V::OpenIDMRegistration)},
                          {key(P::OstrelSignInType), text(V::FacebookRegistration)},
                          {key(P::ErrorType), text(V::OpenIDMRegistration)},
                          {key(P::ErrorCode), codeValue(errorCode)}});
}

} // namespace ostrel::analytics
