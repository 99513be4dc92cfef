#pragma once

#include "ProviderListViewModel.h"
#include "ProviderRowsModel.h"
#include "SignInActions.h"
#include "foundation/LifetimeGuard.h"
#include "nimbrel/NimbrelError.h"

#include "ui/kit/ContentState.h"
#include "ui/modal/ModalStack.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace ostrel {

namespace analytics {
class AnalyticsTracker;
}

class SingleSignOnPermission;
class UrlOpener;

/// Drives the TV-provider sign-in: the single-sign-on question, the provider picker (tiles, then
/// the full list), the provider's own login page and the confirmation with the provider's logo.
/// Every way out (signed in, closed, failed) ends in `finished`, once. Its content is the
/// provider list, whose load is `state`; `step` is where the flow stands.
class SignInController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sign-in destination")
    /// The provider list's load: loading, ready, or failed (an empty list fails as a missing one
    /// does, since it offers no way in). Never empty.
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(ostrel::ProviderRowsModel* featuredProviders READ featuredProviders CONSTANT FINAL)
    Q_PROPERTY(ostrel::ProviderRowsModel* allProviders READ allProviders CONSTANT FINAL)
    Q_PROPERTY(QStringList indexTitles READ indexTitles CONSTANT FINAL)
    Q_PROPERTY(QUrl loginUrl READ loginUrl NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString providerName READ providerName NOTIFY stepChanged FINAL)
    Q_PROPERTY(QUrl providerLogo READ providerLogo NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY stepChanged FINAL)
    /// The heading of the failed state: what failed, the list or the sign-in.
    Q_PROPERTY(QString failureTitle READ failureTitle NOTIFY stepChanged FINAL)
    Q_PROPERTY(int footerStep READ footerStep NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString singleSignOnProvider READ singleSignOnProvider NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool canSignUp READ canSignUp CONSTANT FINAL)
    Q_PROPERTY(bool hasProviderSite READ hasProviderSite NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool offersTrial READ offersTrial CONSTANT FINAL)
public:
    enum class Step {
        Checking,
        SingleSignOn,
        Picker,
        FullList,
        Login,
        Verifying,
        Confirmation,
        Failed,
        Help
    };
    Q_ENUM(Step)
    enum class Outcome { signedIn, closed, failed };

    SignInController(SignInActions actions, SingleSignOnPermission* permission,
                     std::function<void(Outcome)> finished, QObject* parent = nullptr);
    ~SignInController() override;

    ContentState::Value state() const { return m_listState; }
    Step step() const { return m_step; }
    ProviderRowsModel* featuredProviders() { return &m_featured; }
    ProviderRowsModel* allProviders() { return &m_all; }
    QStringList indexTitles() const { return ProviderListViewModel::sectionIndexTitles(); }
    QUrl loginUrl() const { return m_loginUrl; }
    QString providerName() const { return m_providerName; }
    QUrl providerLogo() const { return m_providerLogo; }
    QString title() const;
    QString message() const { return m_message; }
    QString failureTitle() const { return m_failureTitle; }
    /// 0 select, 1 verify, 2 watch.
    int footerStep() const;
    QString singleSignOnProvider() const { return m_ssoProvider; }
    const ProviderListViewModel& list() const { return m_list; }

    /// The help screen: shown first (the flow then starts from its sign-in button), and after
    /// the viewer closes the picker unless `showHelpAfterCancel` is off. `signUp` opens the
    /// network's own account sign-up, `passSignUp` the preview-pass sign-up; without one the
    /// help screen does not offer it.
    struct HelpOptions {
        bool startWithHelp = false;
        bool showHelpAfterCancel = true;
        std::function<void()> signUp;
        std::function<void()> passSignUp;
    };
    void setHelpOptions(HelpOptions options);
    bool canSignUp() const { return static_cast<bool>(m_help.signUp); }
    bool offersTrial() const;
    /// The local station's DMA code for analytics; empty when there is no station.
    void setDmaSource(std::function<QString()> dma) { m_dma = std::move(dma); }
    /// Shows an alert over the flow: a provider list that fails or holds no provider is told in
    /// one, whose button closes the whole flow. Without it the flow shows its failed state.
    void setAlertPresenter(std::function<void(Alert)> show) { m_showAlert = std::move(show); }
    /// Where the provider logo's site opens; without one the logo is not a button.
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    /// Where the screen's steps and answers are reported; none reports nothing.
    void setTracker(analytics::AnalyticsTracker* tracker) { m_tracker = tracker; }
    bool hasProviderSite() const { return m_urlOpener && m_providerSite.isValid(); }

    /// The provider the flow is about: the one picked, or the one the opener named.
    QString providerId() const { return m_pickedProvider; }
    /// The show and season the flow started from, for analytics.
    struct FlowContext {
        std::optional<QString> show;
        std::optional<QString> season;
        std::optional<QString> providerId;
    };
    void setFlowContext(FlowContext context);

    /// The page appeared: starts the flow the first time.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void start();
    Q_INVOKABLE void allowSingleSignOn();
    Q_INVOKABLE void declineSingleSignOn();
    Q_INVOKABLE void showAllProviders();
    Q_INVOKABLE void back();
    Q_INVOKABLE void pickProvider(const QString& providerId);
    /// The login page is about to open `url`; true when it is the app's return address, which
    /// the page must not load.
    Q_INVOKABLE bool interceptNavigation(const QUrl& url);
    Q_INVOKABLE void loginPageFailed();
    /// The first row of the full list under a side-index letter.
    Q_INVOKABLE int rowForIndexTitle(const QString& title) const;
    Q_INVOKABLE void retry();
    Q_INVOKABLE void close();
    Q_INVOKABLE void done();
    Q_INVOKABLE void signUp();
    /// The help screen's pass button.
    Q_INVOKABLE void signUpForPass();
    Q_INVOKABLE void openProviderSite();

signals:
    void stateChanged();
    void stepChanged();

private:
    analytics::AnalyticsTracker* m_tracker = nullptr;
    void setStep(Step step, QString message = {});
    /// The page views and prompts a move to `step` reports.
    void reportStep(analytics::AnalyticsTracker& tracker, Step step) const;
    void askForProvider(QString message = {});
    /// Fails with the provider's wording of `error` where the provider list has one, else `fallback`.
    void failWithProviderWording(const std::optional<NimbrelError>& error, QString title, QString fallback);
    void fail(QString title, QString message);
    void loadProviders(std::function<void()> then);
    void finish(Outcome outcome);
    void showConfirmation();
    void setListState(ContentState::Value state);

    SignInActions m_actions;
    QPointer<SingleSignOnPermission> m_permission;
    std::function<void(Outcome)> m_finished;
    ProviderListViewModel m_list;
    ProviderRowsModel m_featured;
    ProviderRowsModel m_all;
    ContentState::Value m_listState = ContentState::Loading;
    Step m_step = Step::Checking;
    bool m_started = false;
    QUrl m_loginUrl;
    QString m_providerName;
    QUrl m_providerLogo;
    QUrl m_providerSite;
    UrlOpener* m_urlOpener = nullptr;
    std::function<void(Alert)> m_showAlert;
    std::function<QString()> m_dma;
    QString m_message;
    QString m_failureTitle;
    QString m_ssoProvider;
    QString m_pickedProvider;
    HelpOptions m_help;
    FlowContext m_context;
    bool m_helpShown = false;
    /// Answers of the step under way; a new step or the end of the flow drops them.
    LifetimeGuard m_answers;
    /// Answers that outlive a step: the provider list and its alert.
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
