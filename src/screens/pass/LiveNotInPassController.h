#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/pass/PassActions.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace ostrel {

/// The live stream is not part of the preview pass: the viewer may verify a TV-provider account
/// instead, or decline. Both outcomes go to the presenter, which removes the screen.
class LiveNotInPassController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the preview pass's factory")

public:
    struct Outcomes {
        std::function<void()> signedIn;
        std::function<void()> declined;
    };
    LiveNotInPassController(Outcomes outcomes, PassActions actions, QObject* parent = nullptr);
    ~LiveNotInPassController() override;

    /// Not Now and Back.
    Q_INVOKABLE void notNow();
    /// The TV-provider sign-in; closing it without signing in declines.
    Q_INVOKABLE void signIn();

private:
    Outcomes m_outcomes;
    PassActions m_actions;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
