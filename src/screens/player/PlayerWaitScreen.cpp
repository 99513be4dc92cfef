/*
 * Waits for an answer about the live stream, then opens the stream or shows a message. appeared()
 * subscribes and starts the timer, and disappeared() drops both. The m_shown flag gates the answer
 * and the time-out alike, so a call that arrives after the screen has gone does nothing.
 */
#include "screens/player/PlayerWaitScreen.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "ui/text/Strings.h"

namespace ostrel {

PlayerWaitScreen::PlayerWaitScreen(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts)) {}

std::unique_ptr<PlayerWaitScreen>
PlayerWaitScreen::forAnswer(Clock& clock, int giveUpMsec, std::function<void(std::function<void(bool)>)> ask,
                            std::function<void()> available,
                            std::function<void(const QString&)> unavailable) {
    // Two callbacks share this value and outlive the function, so it is held by a shared pointer.
    // It has to be written before answered() runs, because that call leads to liveVideoAvailable
    // reading it.
    auto answer = std::make_shared<bool>(false);
    Parts parts;
    parts.clock = &clock;
    parts.giveUpMsec = giveUpMsec;
    parts.observeAvailability = [ask = std::move(ask), answer](QObject*, std::function<void()> answered) {
        ask([answer, answered = std::move(answered)](bool availableHere) {
            *answer = availableHere;
            answered();
        });
        // One question has no subscription to end, so the handle is empty; m_shown is what stops
        // an answer that comes too late.
        return Disposable();
    };
    parts.liveVideoAvailable = [answer] { return *answer; };
    parts.openLivePlayer = std::move(available);
    parts.presentErrorAlert = std::move(unavailable);
    return std::make_unique<PlayerWaitScreen>(std::move(parts));
}

PlayerWaitScreen::~PlayerWaitScreen() {
    disappeared();
}

void PlayerWaitScreen::appeared() {
    // A second showing first drops the earlier subscription and timer, so two waits never run side
    // by side.
    disappeared();
    if (m_parts.observeAvailability)
        m_observation = m_parts.observeAvailability(this, m_lifetime.bind([this] { availabilityUpdated(); }));
    m_shown = true;
    m_timer = m_parts.clock->after(m_parts.giveUpMsec, this, [this] { timedOut(); });
}

void PlayerWaitScreen::disappeared() {
    m_shown = false;
    m_timer.reset();
    m_observation.dispose();
}

void PlayerWaitScreen::availabilityUpdated() {
    if (!m_shown)
        return;
    // The answer settles the wait, so the timer must not add its location message afterwards.
    m_timer.reset();
    if (m_parts.liveVideoAvailable && m_parts.liveVideoAvailable()) {
        if (m_parts.openLivePlayer)
            m_parts.openLivePlayer();
        return;
    }
    if (m_parts.presentErrorAlert)
        m_parts.presentErrorAlert(I18Strings::liveStreamLocationError());
}

void PlayerWaitScreen::timedOut() {
    if (!m_shown)
        return;
    LOG_DEBUG("PlayerWaitScreenViewController: no live availability in time");
    if (m_parts.presentErrorAlert)
        m_parts.presentErrorAlert(Strings::text(
            QStringLiteral("Sorry! We're not able to determine your location for the live stream. "
                           "Please try launching the live stream again.")));
}

} // namespace ostrel
