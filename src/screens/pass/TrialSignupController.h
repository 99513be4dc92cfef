#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/pass/EpisodeUseController.h"
#include "screens/pass/PassActions.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

/// The preview-pass sign-up and its confirmation, one modal stack: an address and the terms,
/// then, by the service's answer, the "check your inbox" step, the welcome back of an active
/// pass, or the alert about an address whose pass is used up. The workflow travels with it.
class TrialSignupController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the preview pass's factory")
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(bool emailError READ emailError NOTIFY errorsChanged FINAL)
    Q_PROPERTY(bool termsError READ termsError NOTIFY errorsChanged FINAL)
    Q_PROPERTY(QString confirmationText READ confirmationText NOTIFY stepChanged FINAL)
    Q_PROPERTY(bool webPagesOffered READ webPagesOffered CONSTANT FINAL)
    Q_PROPERTY(ostrel::EpisodeUseController* episodeUse READ episodeUse NOTIFY stepChanged FINAL)

public:
    enum Step { SignUp, Confirmation, WelcomeBack };
    Q_ENUM(Step)

    TrialSignupController(std::shared_ptr<EpisodeTrialWorkflow> workflow, PassActions actions,
                          QObject* parent = nullptr);
    ~TrialSignupController() override;

    int step() const { return m_step; }
    bool busy() const { return m_busy; }
    bool emailError() const { return m_emailError; }
    bool termsError() const { return m_termsError; }
    QString confirmationText() const;
    bool webPagesOffered() const { return bool(m_actions.openWebPage); }
    EpisodeUseController* episodeUse() const { return m_episodeUse.get(); }
    const EpisodeTrialWorkflow& workflow() const { return *m_workflow; }

    /// The send button or Return: checks the address, asks for the terms once, then registers.
    Q_INVOKABLE void submit(const QString& text);
    Q_INVOKABLE void openWebPage(int page);
    /// Back on the first step, close on the confirmation: the starter's handler, or the stack goes.
    Q_INVOKABLE void back();
    Q_INVOKABLE void close();
    Q_INVOKABLE void resend();
    /// The desktop's mail handler, when it has one.
    Q_INVOKABLE void checkInbox();
    /// An activation link is being checked: the confirmation waits with it.
    void trialStateUpdating(bool checking);

signals:
    void stepChanged();
    void busyChanged();
    void errorsChanged();
    /// The address was refused: the field takes the focus again.
    void emailRefused();

private:
    void setBusy(bool busy);
    void send();
    void registered(bool alreadyActive, bool expired, std::int64_t credits);
    void failed(const AppError& error, bool isClockDifference);
    void presentEmailAlreadyUsedAlert();

    std::shared_ptr<EpisodeTrialWorkflow> m_workflow;
    PassActions m_actions;
    std::unique_ptr<EpisodeUseController> m_episodeUse;
    Step m_step = SignUp;
    bool m_busy = false;
    bool m_emailError = false;
    bool m_termsError = false;
    bool m_acceptedTerms = false;
    bool m_left = false;
    LifetimeGuard m_lifetime;
};

/// The alert of a failed registration: the clock wording when the device's clock was off.
Alert wexaErrorAlert(bool isClockDifference);

} // namespace ostrel
