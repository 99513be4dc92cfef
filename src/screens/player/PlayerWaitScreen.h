#pragma once

#include "foundation/Event.h"
#include "foundation/LifetimeGuard.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace ostrel {

class Clock;
class TimerHandle;

/// The black screen with a spinner that a link to the live stream shows while the device's
/// location is still being checked. The first live-availability answer opens the live player or
/// says the stream is not available here; none within ten seconds says the location could not be
/// determined. Either way the app goes back home, which takes this screen away.
class PlayerWaitScreen : public QObject {
    Q_OBJECT
    // Named apart from the screen's QML file, which would otherwise share its name in the module.
    QML_NAMED_ELEMENT(PlayerWaitController)
    QML_UNCREATABLE("made by the app's screen factory")

public:
    static constexpr int kGiveUpMsec = 10'000;

    struct Parts {
        Clock* clock = nullptr;
        int giveUpMsec = kGiveUpMsec;
        /// Subscribes to the live-availability answers until the handle is disposed of.
        std::function<Disposable(QObject* receiver, std::function<void()>)> observeAvailability;
        std::function<bool()> liveVideoAvailable;
        /// Opens the live player (from a link).
        std::function<void()> openLivePlayer;
        /// Goes home and shows the message with an "OK" button.
        std::function<void(const QString&)> presentErrorAlert;
    };

    explicit PlayerWaitScreen(Parts parts, QObject* parent = nullptr);
    /// A wait for the answer to one question (`ask` answers whether the stream may play here),
    /// with the same outcomes and time-out.
    static std::unique_ptr<PlayerWaitScreen> forAnswer(Clock& clock, int giveUpMsec,
                                                       std::function<void(std::function<void(bool)>)> ask,
                                                       std::function<void()> available,
                                                       std::function<void(const QString&)> unavailable);
    ~PlayerWaitScreen() override;

    /// The screen is on display: listens and starts a fresh give-up timer.
    Q_INVOKABLE void appeared();
    /// The screen has gone, or has had its outcome: neither answer nor time-out does anything more.
    Q_INVOKABLE void disappeared();

private:
    void availabilityUpdated();
    void timedOut();

    Parts m_parts;
    std::unique_ptr<TimerHandle> m_timer;
    Disposable m_observation;
    bool m_shown = false;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
