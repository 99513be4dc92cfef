#pragma once

#include "ProfileFlow.h"
#include "ProfileFlowContext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace ostrel {

namespace analytics {
class AnalyticsTracker;
}

class IdentityError;
class ProfileErrorController;
class ProfileFlow;
class ProfileScreens;
struct ProfileUser;

/// The base of every profile screen's controller: the flow's context, the ways a flow goes on
/// or ends (the bridge, the success screen, closing with "completed" or "cancelled"), the error
/// screens and alerts, and the analytics of a success. A screen reads its context through the
/// virtual accessors, so a screen that keeps its own (the favourites invitation) overrides them.
/// Derived screens name this base with its namespace (`public ostrel::ProfileScreen`): the QML
/// tools find the base's properties by the name as written.
class ProfileScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile flow")
public:
    ProfileScreen(ProfileScreens& screens, ProfileFlowContext context, QObject* parent = nullptr);
    ~ProfileScreen() override;

    virtual std::optional<QString> show() const { return m_context.show; }
    virtual std::optional<int> season() const { return m_context.season; }
    virtual std::optional<AuthenticationType> authType() const { return m_context.authType; }
    virtual std::optional<analytics::Referrer> origin() const { return m_context.origin; }
    std::shared_ptr<ProfileFlowDelegate> signInDelegate() const { return m_context.delegate.lock(); }
    /// The context handed to the next screen: this screen's answers, not its stored values.
    ProfileFlowContext flowContext() const;

    ProfileFlow* flow() const { return m_flow; }
    /// The flow shows the screen: called once, before `load`.
    void attach(ProfileFlow* flow) { m_flow = flow; }

    /// The screen's page is made (once).
    virtual void load() {}
    /// The screen comes to the top of the flow, or is uncovered.
    virtual void willAppear() {}
    /// The screen is covered by an opaque screen, or taken away.
    virtual void willDisappear() {}

    /// The two buttons of an error screen this screen presented; the error screen has closed.
    virtual void errorButtonOne(ProfileErrorController& error);
    virtual void errorButtonTwo(ProfileErrorController& error);

    /// Closes this screen and everything above it; the completion runs after.
    void dismiss(std::function<void()> completion = {});
    void showEmailAlreadyUsedAlert();
    /// After a success: the starter's bridge when it offers one, else the success screen after a
    /// registration or the end of the flow after a sign-in.
    void showBridgeScreenIfNeeded(bool registered);
    void showSuccessScreen();
    /// Close every profile screen, then tell the starter (on a later turn, once all have gone).
    void dismissAndCompleteSignIn();
    void dismissAndCancelSignIn();
    void showTwoButtonError(const IdentityError& error);
    void trackAuthenticationSuccess(const ProfileUser& user, bool isRegistration);

protected:
    /// The app's tracker, as the family was handed it.
    analytics::AnalyticsTracker& tracker() const;

    ProfileScreens& m_screens;

private:
    void dismissAndTell(std::function<void(ProfileFlowDelegate&)> tell);

    ProfileFlowContext m_context;
    QPointer<ProfileFlow> m_flow;
};

} // namespace ostrel
