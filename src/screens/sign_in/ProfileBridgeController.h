#pragma once

#include "analytics/SignInVocabulary.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace ostrel {

namespace analytics {
class ProfileEvents;
}

/// The page after a TV-provider sign-in that offers a profile account. It only asks: the
/// viewer's answer goes back to the opener, which dismisses the page and carries on.
class ProfileBridgeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile bridge destination")
public:
    static constexpr const char* kPageName = "Ostrel Profile Bridge";

    /// The flow's context for analytics; all absent when opened from settings.
    struct Referral {
        std::optional<QString> show;
        std::optional<int> season;
        std::optional<analytics::Referrer> origin;
    };
    enum class Answer { signIn, skip };

    ProfileBridgeController(Referral referral, std::function<void(Answer)> answered,
                            QObject* parent = nullptr);

    const Referral& referral() const { return m_referral; }
    /// Where the screen's steps and answers are reported; none reports nothing.
    void setEvents(analytics::ProfileEvents* events) { m_events = events; }

    /// The page is on screen: records its page view, once.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void yes();
    Q_INVOKABLE void skip();
    Q_INVOKABLE void close();

private:
    analytics::ProfileEvents* m_events = nullptr;
    void answer(const QString& navOption, Answer answer);

    Referral m_referral;
    std::function<void(Answer)> m_answered;
    bool m_appeared = false;
};

} // namespace ostrel
