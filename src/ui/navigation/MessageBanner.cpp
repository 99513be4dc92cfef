/*
 * Holds the one confirmation banner that can show at a time, and the timer that ends it. `present`
 * starts the timer; its timeout and a tap both go through `timeUp`, which either runs the
 * completion and waits for the owner's `dismiss`, or dismisses at once. QML follows the state
 * through the `changed` signal.
 */
#include "ui/navigation/MessageBanner.h"

#include "ui/modal/UiServices.h"

#include <array>

namespace ostrel {
namespace {

struct MessageEntry {
    BannerMessage message;
    std::string_view name;
    const char* key;
    const char* icon;
};

// Indexed by the enum's value in `entryFor`, so the entries must stay in the order of
// `BannerMessage`.
constexpr std::array kMessages{
    MessageEntry{BannerMessage::LoggedIn, "LoggedIn", "MessageView-Title-Label-LoggedIn", "SignedInIcon"},
    MessageEntry{BannerMessage::LoggedOut, "LoggedOut", "MessageView-Title-Label-LoggedOut", "SignedOutIcon"},
    MessageEntry{BannerMessage::Linked, "Linked", "MessageView-Title-Label-Linked", "SignedInIcon"},
    MessageEntry{BannerMessage::Unlinked, "Unlinked", "MessageView-Title-Label-Unlinked", "SignedOutIcon"},
    MessageEntry{BannerMessage::Sent, "Sent", "MessageView-Title-Label-Sent", "SignedInIcon"},
    MessageEntry{BannerMessage::FeedbackSent, "FeedbackSent", "MessageView-Title-Label-FeedbackSent",
                 "SignedInIcon"},
};

const MessageEntry& entryFor(BannerMessage message) {
    return kMessages[static_cast<size_t>(message)];
}

} // namespace

std::string_view bannerMessageName(BannerMessage message) {
    return entryFor(message).name;
}

std::optional<BannerMessage> bannerMessageFromName(std::string_view name) {
    for (const auto& entry : kMessages) {
        if (entry.name == name)
            return entry.message;
    }
    return std::nullopt;
}

MessageBanner::MessageBanner(QObject* parent)
    : QObject(parent) {
    m_timer.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5%, some 100 ms on a two-second stay.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MessageBanner::timeUp);
}

MessageBanner* MessageBanner::create(QQmlEngine* engine, QJSEngine*) {
    return UiServices::singletonOf(engine, &UiServices::banners);
}

// A new banner replaces the current one: the earlier completion is dropped without running, and
// the two seconds start again.
void MessageBanner::present(BannerMessage message, std::function<void()> completion) {
    m_message = message;
    m_completion = std::move(completion);
    m_dismissing = false;
    m_timer.start(kStayMsec);
    emit changed();
}

void MessageBanner::timeUp() {
    // Ignores further taps while the owner has yet to dismiss the banner.
    if (!m_message || m_dismissing)
        return;
    // The completion is moved out before it runs, so it may itself call `dismiss` or `present`
    // without destroying the function being executed or losing a newly set one.
    if (auto completion = std::exchange(m_completion, nullptr)) {
        // The owner takes the banner away; a later tap must not run the completion again.
        m_dismissing = true;
        emit changed();
        completion();
        return;
    }
    dismiss();
}

void MessageBanner::tapped() {
    // Stopped first, so that the timeout cannot follow the tap and end a banner twice.
    m_timer.stop();
    timeUp();
}

// Called before the time is up, this discards a waiting completion unrun.
void MessageBanner::dismiss() {
    m_timer.stop();
    m_completion = nullptr;
    m_message.reset();
    m_dismissing = false;
    emit changed();
}

// Still gives the text while the owner's dismissal is awaited, although `shown` is already false
// by then.
QString MessageBanner::textKey() const {
    return m_message ? QString::fromLatin1(entryFor(*m_message).key) : QString();
}

QString MessageBanner::iconName() const {
    return m_message ? QString::fromLatin1(entryFor(*m_message).icon) : QString();
}

} // namespace ostrel
