/*
 * Runs two invitation screens that each offer registration, sign-in or closing. Choosing a form
 * dismisses the invitation and presents the form from the dismissal's completion, in the same
 * flow, which stays open because it checks for emptiness only after the completion has run. Each
 * screen has one m_left flag shared by its three answers, so the first one wins. They differ in
 * what they hand on: the value proposition builds a new context around its delegate, the
 * favourites invitation adapts its own.
 */
#include "ProfileInvitationControllers.h"

#include "ProfileFlow.h"
#include "ProfileScreens.h"
#include "analytics/AnalyticsTracker.h"
#include "foundation/Text.h"
#include "ui/text/Strings.h"

#include <QPointer>
#include <QVariantMap>

#include <utility>
#include <vector>

namespace ostrel {

namespace {

/// Takes the screen away, then shows the registration or sign-in flow in its place, with the
/// context read before it went.
void replace(ProfileScreen& screen, ProfileScreens& screens, ProfileFlowContext context, bool signIn,
             bool fromValueProp) {
    // The completion runs on a later turn, when the flow may have gone and the dismissed screen is
    // due for deletion. It therefore holds the flow weakly, owns a copy of the context and never
    // touches the screen; screens is held by reference and must outlive it.
    QPointer<ProfileFlow> shownIn = screen.flow();
    screen.dismiss([shownIn, &screens, context, signIn, fromValueProp] {
        if (!shownIn)
            return;
        // fromValueProp matters for sign-in only; registration is not told.
        if (signIn)
            screens.presentSignIn(*shownIn, context, false, fromValueProp);
        else
            screens.presentRegistration(*shownIn, context);
    });
}

} // namespace

// The base is initialised before the member, so the context copies the delegate before it is moved
// from.
ProfileValuePropController::ProfileValuePropController(ProfileScreens& screens,
                                                       std::shared_ptr<ProfileFlowDelegate> delegate,
                                                       QObject* parent)
    : ProfileScreen(screens, ProfileFlowContext{{}, {}, std::nullopt, std::nullopt, delegate}, parent)
    , m_delegate(std::move(delegate)) {}

QString ProfileValuePropController::line3() const {
    // A balance of 1500 is inserted as "1500", since QString::number adds no group separators.
    const std::vector<std::pair<QString, QString>> values{
        {QStringLiteral("credits"), QString::number(m_screens.settings().initialCreditBalance)}};
    return text::applyingReplacementMap(
        Strings::text(QStringLiteral("Ostrel-Profile-Value-Prop-Message-Line3")), values);
}

void ProfileValuePropController::load() {
    tracker().profile().trackMarketingLandingPageLoad();
}

// Starts from an empty context, so only the three fields set here differ from the defaults.
ProfileFlowContext ProfileValuePropController::nextContext() const {
    ProfileFlowContext context;
    context.authType = AuthenticationType::OstrelLogin;
    context.origin = analytics::Referrer::Registration;
    context.delegate = m_delegate;
    return context;
}

void ProfileValuePropController::replaceWith(bool signIn) {
    // exchange returns the old value: the first tap reads false and goes on, later ones read true
    // and stop. ProfileFlow::dismiss runs its completion even for a screen already removed, so a
    // repeated tap could otherwise present a second form.
    if (std::exchange(m_left, true))
        return;
    replace(*this, m_screens, nextContext(), signIn, true);
}

void ProfileValuePropController::getStarted() {
    replaceWith(false);
}

void ProfileValuePropController::tapSignIn() {
    // Set and announced before leaving so the page can draw the link pressed; it is never reset,
    // as the screen is on its way out.
    m_pressed = true;
    emit changed();
    replaceWith(true);
}

void ProfileValuePropController::close() {
    // No completion presents anything here, so the flow closes if this was its last screen.
    if (!std::exchange(m_left, true))
        dismiss();
}

FavoritesInvitationController::FavoritesInvitationController(
    ProfileScreens& screens, std::optional<analytics::ReferralProperties> referral, QObject* parent)
    : ProfileScreen(screens, ProfileFlowContext{{}, {}, std::nullopt, std::nullopt, {}}, parent)
    , m_referral(std::move(referral)) {}

// None without a referral, and also when the referral names no show.
std::optional<QString> FavoritesInvitationController::show() const {
    return m_referral && m_referral->show ? std::optional<QString>(QString::fromStdString(*m_referral->show))
                                          : std::nullopt;
}

std::optional<int> FavoritesInvitationController::season() const {
    return m_referral ? m_referral->season : std::nullopt;
}

void FavoritesInvitationController::load() {
    tracker().profile().trackFavoritesMarketingPage(show(), season(), AuthenticationType::Marketing,
                                                    analytics::Referrer::ShowHomePage);
    // The hook is optional and is skipped when unset.
    if (const auto& shown = m_screens.services().favoritesInvitationShown)
        shown();
}

void FavoritesInvitationController::replaceWith(bool signIn) {
    if (std::exchange(m_left, true))
        return;
    // Works on a copy of the screen's own context, changing just the origin.
    ProfileFlowContext context = flowContext();
    context.origin = analytics::Referrer::Registration;
    replace(*this, m_screens, context, signIn, false);
}

void FavoritesInvitationController::signUp() {
    replaceWith(false);
}

void FavoritesInvitationController::tapSignIn() {
    m_pressed = true;
    emit changed();
    replaceWith(true);
}

void FavoritesInvitationController::close() {
    if (!std::exchange(m_left, true))
        dismiss();
}

} // namespace ostrel
