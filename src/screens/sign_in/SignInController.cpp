/*
 * Drives the provider sign-in as a sequence of steps for the screen to show. start() loads the
 * provider list, consults the single sign-on permission where the device has a provider, then
 * checks for an existing sign-in; the answer leads to the confirmation, a failure or the picker.
 * From there pickProvider() fetches a login page and interceptNavigation() catches its return.
 * Steps change through setStep(), and the sign-in calls' answers carry a token from m_answers, so
 * one overtaken by a later action is dropped. finish() ends the flow and reports one outcome.
 */
#include "SignInController.h"

#include "account/SingleSignOnPermission.h"
#include "analytics/AnalyticsTracker.h"
#include "foundation/Log.h"
#include "net/UrlEncoding.h"
#include "platform/UrlOpener.h"
#include "ui/text/Strings.h"

namespace ostrel {
namespace {

constexpr const char* kReturnScheme = "adobepass";

// An error without a source code does not count as an expiry, since an absent value compares
// unequal to the text.
bool isExpiry(const std::optional<NimbrelError>& error) {
    return error && error->sourceErrorCode == "User Not Authenticated Error";
}

} // namespace

SignInController::SignInController(SignInActions actions, SingleSignOnPermission* permission,
                                   std::function<void(Outcome)> finished, QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_permission(permission)
    , m_finished(std::move(finished)) {
    if (m_permission)
        connect(m_permission, &SingleSignOnPermission::promptRequested, this,
                [this](const QString& provider) {
                    // The id stands in until the list yields a name; start() loads the list before
                    // the permission check so that it usually can.
                    m_ssoProvider = provider;
                    if (auto record = m_list.provider(provider); record && record->name)
                        m_ssoProvider = QString::fromStdString(*record->name);
                    setStep(Step::SingleSignOn);
                });
}

SignInController::~SignInController() = default;

QString SignInController::title() const {
    switch (m_step) {
    case Step::FullList:
        return Strings::text(QStringLiteral("MVPD-ProviderList-Header-Label-Title"));
    case Step::Login:
    case Step::Verifying:
        return Strings::text(QStringLiteral("SignIn-Verify-Title"));
    case Step::Confirmation:
        return Strings::text(QStringLiteral("SignIn-Linked-Title"));
    case Step::Help:
        return Strings::text(QStringLiteral("MVPD-HowCanWeHelp-Title"));
    // Covers checking, the picker, the single sign-on question and a failure, whose own title is
    // kept apart in m_failureTitle.
    default:
        return Strings::text(QStringLiteral("SignIn-Picker-Title"));
    }
}

// Position in the footer's progress: 0 while choosing a provider, 1 while signing in with it, 2
// once linked. Help and failure fall back to 0.
int SignInController::footerStep() const {
    switch (m_step) {
    case Step::Login:
    case Step::Verifying:
        return 1;
    case Step::Confirmation:
        return 2;
    default:
        return 0;
    }
}

void SignInController::setStep(Step step, QString message) {
    // Reported before m_step changes, because reportStep() compares the new step with the one
    // being left.
    if (m_tracker)
        reportStep(*m_tracker, step);
    m_step = step;
    // Replaced on each step, so a message does not linger into a step that has none. Step and
    // message are both in place before the signal.
    m_message = std::move(message);
    emit stepChanged();
}

// Reports a page on entry, not when the same step is set again. Coming back to the picker from the
// login page counts as a new entry.
void SignInController::reportStep(analytics::AnalyticsTracker& tracker, Step step) const {
    if (step == Step::Picker && m_step != Step::Picker) {
        const QString picker = analytics::wire(rawValue(analytics::MVPDTrackingEvent::OpenMVPDPSelector));
        tracker.trackOmnitureState(picker, analytics::OmnitureContextData::time,
                                   analytics::contextData({{analytics::OmnitureProperty::Title, picker}}));
    }
    if (step == Step::FullList && m_step != Step::FullList)
        tracker.trackAuthFunnelPage(QStringLiteral("MVPD Picker: Full List"), m_context.show,
                                    m_context.season, {tracker.orientationAttributes()});
    if (step == Step::SingleSignOn && m_step != Step::SingleSignOn)
        tracker.providerSignIn().trackSSOPermissionPrompt();
    if (step == Step::Help && m_step != Step::Help)
        tracker.providerSignIn().trackHowCanWeHelp(
            m_actions.passSpent(), m_dma ? m_dma() : QString(),
            m_pickedProvider.isEmpty() ? std::nullopt : std::optional(m_pickedProvider), std::nullopt,
            std::nullopt);
}

void SignInController::setFlowContext(FlowContext context) {
    m_context = std::move(context);
    // The opener's provider serves as a default for analytics and failure wording; one the viewer
    // has already picked is kept.
    if (m_context.providerId && m_pickedProvider.isEmpty())
        m_pickedProvider = *m_context.providerId;
}

void SignInController::setHelpOptions(HelpOptions options) {
    m_help = std::move(options);
}

// The trial is on offer exactly when the opener supplied a handler for it.
bool SignInController::offersTrial() const {
    return static_cast<bool>(m_help.passSignUp);
}

void SignInController::appear() {
    // The page can appear more than once. m_started is still false while the opening help is
    // shown, so the step is checked as well; otherwise a second appearance would go through the
    // opening again.
    if (m_started || m_step == Step::Help)
        return;
    if (m_help.startWithHelp) {
        // Counts as the one offer of help, so close() will not show it a second time.
        m_helpShown = true;
        setStep(Step::Help);
        return;
    }
    start();
}

// Also the way back in for retry(), so it does not look at m_started. Superseding first makes the
// answers of an earlier run stale before the new token is taken.
void SignInController::start() {
    m_started = true;
    m_answers.supersede();
    setStep(Step::Checking);
    // Holds the token by value, so the nested callbacks below all test this run and not whichever
    // run is newest.
    auto current = [alive = m_answers.token()] { return alive.alive(); };
    auto runStatus = [this, current] {
        if (!current())
            return;
        m_actions.startProviderSignIn(
            [this, current](ProviderSignInOutcome outcome, std::optional<NimbrelError> error) {
                if (!current())
                    return;
                if (outcome == ProviderSignInOutcome::signedIn)
                    return showConfirmation();
                if (outcome == ProviderSignInOutcome::failed)
                    return failWithProviderWording(error, ProviderListViewModel::errorAlertTitle(),
                                                   ProviderListViewModel::errorAlertMessage());
                // The viewer has to choose a provider. An expired sign-in explains why with a
                // message; otherwise the picker opens without one.
                askForProvider(isExpiry(error) ? Strings::text(QStringLiteral("SignIn-Expired-Message"))
                                               : QString());
            });
    };
    // The provider list first: the tiles, and the names the single-sign-on question shows.
    loadProviders([this, runStatus, current] {
        if (!current())
            return;
        if (m_permission && m_permission->deviceProvider()) {
            m_permission->check([this, runStatus, current](int code, bool) {
                if (!current())
                    return;
                // Code 0 goes on to the sign-in check. Any other code skips it and opens the
                // picker without a message.
                if (code == 0)
                    runStatus();
                else
                    askForProvider();
            });
            return;
        }
        runStatus();
    });
}

// Passes the answer on and leaves the step alone; the flow moves when the permission check started
// in start() calls back.
void SignInController::allowSingleSignOn() {
    if (m_tracker)
        m_tracker->providerSignIn().trackSSOPermissionGranted();
    if (m_permission)
        m_permission->answerPrompt(SingleSignOnPermission::PromptAnswer::allow);
}

void SignInController::declineSingleSignOn() {
    if (m_tracker)
        m_tracker->providerSignIn().trackSSOPermissionDenied();
    if (m_permission)
        m_permission->answerPrompt(SingleSignOnPermission::PromptAnswer::deny);
}

void SignInController::setListState(ContentState::Value state) {
    // Emits on a real change only, so setting the same state again does not make the screen
    // refresh.
    if (state == m_listState)
        return;
    m_listState = state;
    emit stateChanged();
}

void SignInController::loadProviders(std::function<void()> then) {
    // A list already shown stays while it is read again.
    if (m_listState != ContentState::Ready)
        setListState(ContentState::Loading);
    // This callback does not test m_answers, so a list that arrives after the viewer has moved on
    // still fills the models; `then` has to make its own check, as the one from start() does. On
    // failure `then` is not called.
    m_actions.getProviders(m_lifetime.bind([this, then](std::optional<std::vector<ProviderRecord>> list,
                                                        std::optional<std::string>) {
        // An empty list offers no way in either: it fails as a missing one does, in an alert
        // whose one button closes the flow.
        if (!list || list->empty()) {
            setListState(ContentState::Failed);
            if (!m_showAlert) {
                fail(ProviderListViewModel::errorAlertTitle(), ProviderListViewModel::errorAlertMessage());
                return;
            }
            // The step stays as it was behind the alert, and its button ends the flow as closed.
            // Without an alert handler the failure becomes a step of its own above.
            m_showAlert(Alert{ProviderListViewModel::errorAlertTitle(),
                              ProviderListViewModel::errorAlertMessage(),
                              {{ProviderListViewModel::errorAlertActionTitle(), AlertAction::Role::normal,
                                m_lifetime.bind([this] { finish(Outcome::closed); })}}});
            return;
        }
        m_list.setProviders(std::move(*list));
        std::vector<ProviderRowsModel::Row> featured;
        for (const ProviderRecord& p : m_list.pickerProviders())
            featured.push_back({p, {}});
        m_featured.setRows(std::move(featured));
        std::vector<ProviderRowsModel::Row> all;
        // Flattened section by section; rowForIndexTitle() counts rows in this same order, so the
        // two must change together.
        for (const ProviderSection& section : m_list.sections())
            for (const ProviderRecord& p : section.providers)
                all.push_back({p, section.title});
        m_all.setRows(std::move(all));
        setListState(ContentState::Ready);
        // Last, because askForProvider() looks at the featured rows to choose between the tiles
        // and the full list.
        then();
    }));
}

void SignInController::askForProvider(QString message) {
    // With no first-tier providers there are no tiles to show, so the viewer goes straight to the
    // full list.
    setStep(m_featured.rowCount() > 0 ? Step::Picker : Step::FullList, std::move(message));
}

void SignInController::showAllProviders() {
    setStep(Step::FullList);
}

void SignInController::back() {
    // Leaving the login page abandons that sign-in: the account module is told, and an answer
    // still due can no longer move the screen off the picker.
    if (m_step == Step::Login) {
        m_actions.cancelProviderSignIn();
        m_answers.supersede();
    }
    askForProvider();
}

void SignInController::pickProvider(const QString& providerId) {
    const auto record = m_list.provider(providerId);
    // An id that is not in the list changes nothing, not even the current step.
    if (!record)
        return;
    m_pickedProvider = providerId;
    m_providerName = QString::fromStdString(record->name.value_or(providerId.toStdString()));
    m_providerLogo = parseUrlOr(record->loggedInImage);
    m_providerSite = parseUrlOr(record->url);
    LOG_DEBUG("User selected: " + providerId.toStdString());
    if (m_tracker)
        m_tracker->browse().trackMVPDSelected(providerId, m_context.show, m_context.season);
    // Cleared before the step changes, so the previous provider's login page is not offered while
    // the new address is fetched.
    m_loginUrl = QUrl();
    setStep(Step::Verifying);
    // If a second provider is picked before the first one answers, the first address arrives with
    // a stale token and is ignored.
    m_answers.supersede();
    const LifetimeGuard::Token alive = m_answers.token();
    m_actions.selectProvider(providerId.toStdString(), [this, alive](std::string url) {
        if (!alive.alive())
            return;
        m_loginUrl = parseUrlOr(url);
        // An address that is missing or does not parse fails here, before a login page is opened
        // on it.
        if (m_loginUrl.isValid())
            setStep(Step::Login);
        else
            fail(Strings::text(QStringLiteral("SignIn-Failed-Title")),
                 Strings::text(QStringLiteral("SignIn-Provider-Unavailable-Message")));
    });
}

// Returns true when the navigation is the provider's return and has been dealt with, false when it
// is an ordinary page that the caller should load.
bool SignInController::interceptNavigation(const QUrl& url) {
    if (url.scheme() != QLatin1String(kReturnScheme))
        return false;
    // The first return moves the step to Verifying, so a repeated redirect is still swallowed but
    // does not complete the sign-in twice.
    if (m_step != Step::Login)
        return true;
    setStep(Step::Verifying);
    m_answers.supersede();
    const LifetimeGuard::Token alive = m_answers.token();
    m_actions.completeProviderSignIn(
        [this, alive](ProviderSignInOutcome outcome, std::optional<NimbrelError> error) {
            if (!alive.alive())
                return;
            if (outcome == ProviderSignInOutcome::signedIn)
                return showConfirmation();
            LOG_INFO("Provider sign-in did not complete: " +
                     (error ? error->summary() : std::string("no record")));
            failWithProviderWording(error, Strings::text(QStringLiteral("SignIn-Failed-Title")),
                                    Strings::text(QStringLiteral("SignIn-Verify-Failed-Message")));
        });
    return true;
}

void SignInController::fail(QString title, QString message) {
    // Set before the step, so a listener to stepChanged reads the title that belongs to this
    // failure.
    m_failureTitle = std::move(title);
    setStep(Step::Failed, std::move(message));
}

// Without a source code there is nothing to look up, and the given texts are shown at once.
// Otherwise they travel along as defaults, and the screen waits in Verifying for the wording. When
// start() fails before a provider is picked or given by the opener, the id passed is empty.
void SignInController::failWithProviderWording(const std::optional<NimbrelError>& error, QString title,
                                               QString fallback) {
    if (!error || !error->sourceErrorCode) {
        fail(std::move(title), std::move(fallback));
        return;
    }
    setStep(Step::Verifying);
    m_answers.supersede();
    const LifetimeGuard::Token alive = m_answers.token();
    m_actions.wordFailure(
        error->sourceErrorCode, error->sourceErrorDescription, m_pickedProvider.toStdString(),
        {title.toStdString(), fallback.toStdString()}, [this, alive](ProviderErrorAlert alert) {
            if (!alive.alive())
                return;
            fail(QString::fromStdString(alert.title), QString::fromStdString(alert.message));
        });
}

void SignInController::loginPageFailed() {
    // Load errors count during Login only. Once the return address has been caught the step is
    // Verifying, and an error from the abandoned page must not turn that into a failure.
    if (m_step == Step::Login)
        fail(Strings::text(QStringLiteral("SignIn-Failed-Title")),
             Strings::text(QStringLiteral("SignIn-Provider-Unavailable-Message")));
}

// First row of a letter in the flat list: the sizes of the sections before it, added up. With
// three providers under A and two under C, "C" gives 3, and so does "B", which has no section and
// resolves to C.
int SignInController::rowForIndexTitle(const QString& title) const {
    const int section = m_list.sectionForIndexTitle(title);
    int row = 0;
    const auto& sections = m_list.sections();
    for (int i = 0; i < section && i < static_cast<int>(sections.size()); ++i)
        row += static_cast<int>(sections[static_cast<size_t>(i)].providers.size());
    return row;
}

void SignInController::showConfirmation() {
    // Asked again rather than taken from the pick, since single sign-on may have signed in a
    // provider the viewer did not choose. When none is returned, the picked provider's details
    // stay.
    if (const auto mvpd = m_actions.signedInProvider()) {
        const QString id = QString::fromStdString(mvpd->ID.value_or(""));
        if (const auto record = m_list.provider(id)) {
            m_providerName = QString::fromStdString(record->name.value_or(id.toStdString()));
            m_providerLogo = parseUrlOr(record->loggedInImage);
            m_providerSite = parseUrlOr(record->url);
        } else {
            // A provider outside the list is described by its own sign-in record, with the id as
            // the last resort for a name.
            m_providerName = QString::fromStdString(mvpd->displayName.value_or(id.toStdString()));
            m_providerLogo = parseUrlOr(mvpd->apploggedInImage_2x.value_or(""));
        }
    }
    // Built after the branches above, because the message takes the name they settle on.
    setStep(Step::Confirmation, Strings::text(QStringLiteral("SignIn-Linked-Message"))
                                    .replace(QStringLiteral("#{provider}"), m_providerName));
}

void SignInController::retry() {
    start();
}

void SignInController::openProviderSite() {
    if (!hasProviderSite())
        return;
    // A failure to open is logged and the confirmation stays, since the sign-in itself is already
    // done.
    if (auto opened = m_urlOpener->open(m_providerSite); !opened.ok())
        LOG_WARNING("The provider's site did not open: " + opened.error().summary());
}

void SignInController::signUp() {
    if (m_help.signUp)
        m_help.signUp();
}

void SignInController::signUpForPass() {
    if (offersTrial())
        m_help.passSignUp();
}

void SignInController::close() {
    // Leaving the picker offers help once before the flow ends.
    if ((m_step == Step::Picker || m_step == Step::FullList) && m_help.showHelpAfterCancel && !m_helpShown) {
        m_helpShown = true;
        // An answer still on its way would otherwise replace the help page with another step.
        m_answers.supersede();
        setStep(Step::Help);
        return;
    }
    if (m_step == Step::Login || m_step == Step::Verifying)
        m_actions.cancelProviderSignIn();
    // An open permission question is answered as cancelled, so it does not outlive the flow that
    // asked it.
    if (m_permission && m_permission->prompting())
        m_permission->answerPrompt(SingleSignOnPermission::PromptAnswer::cancel);
    // The opener hears of a failure only when the viewer closes from the failure step; leaving
    // from any other step counts as closed.
    finish(m_step == Step::Failed ? Outcome::failed : Outcome::closed);
}

void SignInController::done() {
    finish(Outcome::signedIn);
}

void SignInController::finish(Outcome outcome) {
    m_answers.supersede();
    // Moved to a local and cleared before the call, so a second finish() does nothing. The local
    // also keeps the callback alive if it destroys this controller, and no member is used after
    // it.
    if (auto finished = std::move(m_finished)) {
        m_finished = nullptr;
        finished(outcome);
    }
}

} // namespace ostrel
