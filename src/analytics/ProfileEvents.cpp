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

// A known season is sent as a number and a missing one as text, so the property's type varies: 3
// stays the integer 3, while an empty optional becomes the NotSet text. Only absence is tested, so
// season 0 is sent as 0.
QVariant seasonValue(std::optional<int> season) {
    return season ? QVariant(*season) : QVariant(text(V::NotSet));
}

// Follows the same rule as seasonValue: an error code of 0 still counts as a code and is sent as
// the number 0.
QVariant codeValue(std::optional<int> code) {
    return code ? QVariant(*code) : QVariant(text(V::NotSet));
}

QString signIn(SignInType type) {
    return wire(rawValue(type));
}

} // namespace

// Takes the properties by value and returns the extended copy, so a caller's own set is left
// untouched. The three entries are always added, which keeps reports comparable when the context
// is unknown.
Properties ProfileEvents::referralProperties(Properties properties, const std::optional<QString>& show,
                                             Season season, AuthType authType) {
    properties.insert(key(P::Show), orNotSet(show));
    properties.insert(key(P::Season), seasonValue(season));
    // The enum's raw string is converted directly here, without the wire step that signIn applies
    // to sign-in types.
    properties.insert(key(P::AuthType),
                      authType ? QString::fromStdString(rawValue(*authType)) : text(V::NotSet));
    return properties;
}

namespace {

// Builds the attribute groups for a page view, orientation first. A missing referrer adds no group
// at all instead of a NotSet entry: the result has one group without a referrer and two with one.
Encodables pageEncodables(Properties orientation, std::optional<Referrer> referrer) {
    Encodables encodables{std::move(orientation)};
    if (referrer)
        encodables.push_back(mixpanelAttributes(*referrer));
    return encodables;
}

} // namespace

// The page name and PageType are the same text. The provider is read from the tracker at the time
// of the call, not passed in, so the page reports whichever one is current then.
void ProfileEvents::trackSignInPage(const std::optional<QString>& show, Season season, AuthType authType,
                                    std::optional<Referrer> referrer) {
    m_tracker.trackSplitViewAwarePageView(
        text(V::SignIn), pageEncodables(m_tracker.orientationAttributes(), referrer),
        referralProperties({{key(P::PageType), text(V::SignIn)}, {key(P::MVPD), m_tracker.currentMVPD()}},
                           show, season, authType));
}

// Built the same way as trackSignInPage, with OpenIDMRegistration as both the page name and
// PageType. A change to the shared entries of one page usually belongs in the other too.
void ProfileEvents::trackRegistrationPage(const std::optional<QString>& show, Season season,
                                          AuthType authType, std::optional<Referrer> referrer) {
    m_tracker.trackSplitViewAwarePageView(
        text(V::OpenIDMRegistration), pageEncodables(m_tracker.orientationAttributes(), referrer),
        referralProperties(
            {{key(P::PageType), text(V::OpenIDMRegistration)}, {key(P::MVPD), m_tracker.currentMVPD()}}, show,
            season, authType));
}

// Keeps PageType as SignIn although the page is named AcceptTerms, so it groups with the sign-in
// pages. The sign-in type is fixed to FacebookRegistration and the profile to Unauthenticated.
// There is no referrer parameter, so orientation is the only attribute group.
void ProfileEvents::trackAcceptTermsPage(const std::optional<QString>& show, Season season,
                                         AuthType authType) {
    m_tracker.trackSplitViewAwarePageView(
        text(V::AcceptTerms), {m_tracker.orientationAttributes()},
        referralProperties({{key(P::PageName), text(V::AcceptTerms)},
                            {key(P::PageType), text(V::SignIn)},
                            {key(P::OstrelSignInType), text(V::FacebookRegistration)},
                            {key(P::MVPD), m_tracker.currentMVPD()},
                            {key(P::OstrelProfile), text(V::Unauthenticated)}},
                           show, season, authType));
}

// The page view is sent under the general AuthFunnel name, and what tells this page apart is its
// PageName entry, FavoritesMarketing. Unlike the sign-in and registration pages, it carries no
// MVPD entry.
void ProfileEvents::trackFavoritesMarketingPage(const std::optional<QString>& show, Season season,
                                                AuthType authType, std::optional<Referrer> referrer) {
    m_tracker.trackSplitViewAwarePageView(text(V::AuthFunnel),
                                          pageEncodables(m_tracker.orientationAttributes(), referrer),
                                          referralProperties({{key(P::PageName), text(V::FavoritesMarketing)},
                                                              {key(P::PageType), text(V::AuthFunnel)}},
                                                             show, season, authType));
}

// The caller names the page, and PageType groups it under AuthFunnel. The properties are spelled
// out because referralProperties would also add an AuthType entry, which this page has no value
// for.
void ProfileEvents::trackLoginBridgePage(const QString& page, const std::optional<QString>& show,
                                         Season season, std::optional<Referrer> referrer) {
    m_tracker.trackSplitViewAwarePageView(page, pageEncodables(m_tracker.orientationAttributes(), referrer),
                                          {{key(P::PageType), text(V::AuthFunnel)},
                                           {key(P::Show), orNotSet(show)},
                                           {key(P::Season), seasonValue(season)},
                                           {key(P::MVPD), m_tracker.currentMVPD()}});
}

// Reports a choice made on a bridge page as a ClickAction event. Here the page is only a property,
// not the event name, and the chosen option goes in NavOption. The empty second argument means
// that no orientation or referrer attributes are passed.
void ProfileEvents::trackLoginBridgeNavOption(const QString& page, const std::optional<QString>& show,
                                              Season season, const QString& navOption) {
    m_tracker.trackMixpanelEvent(text(V::ClickAction), {},
                                 Properties{{key(P::PageName), page},
                                            {key(P::PageType), text(V::AuthFunnel)},
                                            {key(P::ClickActionType), text(V::Navigation)},
                                            {key(P::Show), orNotSet(show)},
                                            {key(P::Season), seasonValue(season)},
                                            {key(P::MVPD), m_tracker.currentMVPD()},
                                            {key(P::NavOption), navOption}});
}

// Takes no context, so every property is fixed: show and season are NotSet, and both Referrer and
// AuthType say Settings. It uses the plain trackPageView, not the split-view-aware call the other
// pages use.
void ProfileEvents::trackMarketingLandingPageLoad() {
    m_tracker.trackPageView(text(V::MarketingLanding), {m_tracker.orientationAttributes()},
                            Properties{{key(P::Show), text(V::NotSet)},
                                       {key(P::Season), text(V::NotSet)},
                                       {key(P::PageType), text(V::AuthFunnel)},
                                       {key(P::Referrer), text(V::Settings)},
                                       {key(P::AuthType), text(V::Settings)}});
}

// Works in three steps: advance the success total in the super properties, advance it on the
// profile, then send the event.
void ProfileEvents::trackOstrelAuthenticationSuccess(const AnalyticsUser& user,
                                                     const std::optional<QString>& show, Season season,
                                                     AuthType authType) {
    // Mixpanel attaches super properties to events tracked after they are set. Sending the event
    // first would leave this success out of the total that goes with it.
    m_tracker.updateSuperProperties(m_tracker.advancedSuperCounter(
        P::TotalOstrelAuthenticationSuccess, {{key(P::OstrelSignInType), signIn(user.signInType)}}));
    // The profile is a separate store from the super properties, so the total and the sign-in type
    // have to be written again here.
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(P::TotalOstrelAuthenticationSuccess, people);
        people.set({{key(P::OstrelSignInType), signIn(user.signInType)}});
    });
    // The sign-in type is not among the event's own properties; it was placed in the super
    // properties above.
    m_tracker.trackMixpanelEvent(
        text(V::OpenIDMAuthSuccess), {m_tracker.orientationAttributes()},
        referralProperties({{key(P::PageName), text(V::SignIn)}, {key(P::PageType), text(V::SignIn)}}, show,
                           season, authType));
}

// Stores the registration in both the super properties and the profile before sending the event,
// so the event follows the updated state.
void ProfileEvents::trackRegistrationSuccess(const AnalyticsUser& user, const std::optional<QString>& show,
                                             Season season, AuthType authType) {
    // Built once and used for both stores, so they hold the same timestamp. Reading the clock
    // separately for each could give two slightly different registration dates.
    const Properties registration{{key(P::OstrelRegistrationDate), m_tracker.clock().now()},
                                  {key(P::OstrelSignInType), signIn(user.signInType)}};
    m_tracker.updateSuperProperties(registration);
    m_tracker.updatePeople([&](MixpanelPeople& people) { people.set(registration); });
    m_tracker.trackMixpanelEvent(text(V::OpenIDMRegistrationSuccess), {m_tracker.orientationAttributes()},
                                 referralProperties({{key(P::PageName), text(V::OpenIDMRegistrationSuccess)},
                                                     {key(P::PageType), text(V::OpenIDMRegistration)}},
                                                    show, season, authType));
}

// The failure value becomes the FailureType entry, while the event name stays OpenIDMAuthFailure
// for every kind of failure.
void ProfileEvents::trackOstrelAuthenticationFailure(MixpanelValue failure,
                                                     const std::optional<QString>& show, Season season,
                                                     AuthType authType, SignInType signInType) {
    // The sign-in type goes into the event itself here. The success path stores it in the super
    // properties and the profile instead, which a failed attempt leaves alone.
    const Properties sent = referralProperties({{key(P::PageName), text(V::SignIn)},
                                                {key(P::PageType), text(V::SignIn)},
                                                {key(P::FailureType), text(failure)},
                                                {key(P::OstrelSignInType), signIn(signInType)}},
                                               show, season, authType);
    // The total moves before the event goes out, the same order as in
    // trackOstrelAuthenticationSuccess.
    m_tracker.advanceTotal(P::TotalOstrelAuthenticationFailure);
    m_tracker.trackMixpanelEvent(text(V::OpenIDMAuthFailure), {m_tracker.orientationAttributes()}, sent);
}

// Show, season and AuthType are fixed, since a sign-out takes no referral context; only the
// sign-in type and the expiry flag vary.
void ProfileEvents::trackOstrelSignOut(SignInType signInType, bool isExpiredSession) {
    Properties sent{{key(P::Show), text(V::NotSet)},          {key(P::Season), text(V::NotSet)},
                    {key(P::AuthType), text(V::OstrelLogin)}, {key(P::PageName), text(V::SignOut)},
                    {key(P::PageType), text(V::Settings)},    {key(P::OstrelSignInType), signIn(signInType)}};
    // OstrelSignOutType exists only for an expired session. An ordinary sign-out leaves the key
    // out altogether, so its absence is what marks the user's own sign-out.
    if (isExpiredSession)
        sent.insert(key(P::OstrelSignOutType), text(V::ExpiredSession));
    // The event name comes from a property through key(), not from a value through text() as in
    // the other events here.
    m_tracker.trackMixpanelEvent(key(P::OstrelSignOut), {}, sent);
}

void ProfileEvents::trackIDMSignInTimeout(SignInType signInType) {
    // Both comparisons must fail for the call to be rejected, hence the && between them. With
    // facebook, the first is true and the second false, so the error is sent; any third type makes
    // both true and stops here.
    if (signInType != SignInType::email && signInType != SignInType::facebook) {
        LOG_ERROR("Invalid OstrelMixpanelValue sent to trackIDMSignInTimeout.  Must only be "
                  ".EmailRegistration or .FacebookRegistration");
        return;
    }
    // The same text serves as the error name and as ErrorDescription.
    m_tracker.trackError(text(V::OpenIDMSignInTimeoutError), {m_tracker.orientationAttributes()},
                         Properties{{key(P::PageName), text(V::SignIn)},
                                    {key(P::PageType), text(V::SignIn)},
                                    {key(P::OstrelSignInType), signIn(signInType)},
                                    {key(P::ErrorType), text(V::SignIn)},
                                    {key(P::ErrorDescription), text(V::OpenIDMSignInTimeoutError)}});
}

// The page fills three entries at once: PageName, PageType and ErrorType. The sign-in type is
// fixed to EmailRegistration, so this suits errors from the e-mail form only.
void ProfileEvents::trackOpenIDMFormError(MixpanelValue error, MixpanelValue page,
                                          const std::optional<QString>& email) {
    m_tracker.trackError(text(error), {m_tracker.orientationAttributes()},
                         Properties{{key(P::PageName), text(page)},
                                    {key(P::PageType), text(page)},
                                    {key(P::ErrorType), text(page)},
                                    {key(P::OstrelSignInType), text(V::EmailRegistration)},
                                    {key(P::Email), orNotSet(email)}});
}

// The common path for trackSignInError and trackRegistrationError, which add their page entries
// through the last argument. Called directly without it, the error carries only e-mail, sign-in
// type and code.
void ProfileEvents::trackIDMError(const QString& description, std::optional<int> errorCode,
                                  SignInType signInType, const std::optional<QString>& email,
                                  const std::optional<Properties>& properties) {
    Properties sent{{key(P::Email), orNotSet(email)},
                    {key(P::OstrelSignInType), signIn(signInType)},
                    {key(P::ErrorCode), codeValue(errorCode)}};
    // Extra entries are merged after the three basic ones. Neither wrapper below passes a key that
    // is already in the basic set.
    if (properties)
        sent.insert(*properties);
    m_tracker.trackError(description, {m_tracker.orientationAttributes()}, sent);
}

// A thin wrapper: one page text fills the page name, the page type and the error type, and
// trackIDMError adds the rest.
void ProfileEvents::trackSignInError(const QString& description, std::optional<int> errorCode,
                                     SignInType signInType, const std::optional<QString>& email) {
    const QString page = text(V::SignIn);
    trackIDMError(description, errorCode, signInType, email,
                  Properties{{key(P::PageName), page}, {key(P::PageType), page}, {key(P::ErrorType), page}});
}

// The registration counterpart of trackSignInError; only the page text differs.
void ProfileEvents::trackRegistrationError(const QString& description, std::optional<int> errorCode,
                                           SignInType signInType, const std::optional<QString>& email) {
    const QString page = text(V::OpenIDMRegistration);
    trackIDMError(description, errorCode, signInType, email,
                  Properties{{key(P::PageName), page}, {key(P::PageType), page}, {key(P::ErrorType), page}});
}

// Calls trackError directly instead of going through trackIDMError, so no Email entry is sent.
// PageName has its own Facebook text, while PageType and ErrorType keep the general registration
// one.
void ProfileEvents::trackFacebookRegistrationFailure(const QString& description,
                                                     std::optional<int> errorCode) {
    m_tracker.trackError(description, {m_tracker.orientationAttributes()},
                         Properties{{key(P::PageName), text(V::FacebookRegistrationPageName)},
                                    {key(P::PageType), text(V::OpenIDMRegistration)},
                                    {key(P::OstrelSignInType), text(V::FacebookRegistration)},
                                    {key(P::ErrorType), text(V::OpenIDMRegistration)},
                                    {key(P::ErrorCode), codeValue(errorCode)}});
}

} // namespace ostrel::analytics
