#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace ostrel {

class AuthenticationManager;
enum class TrialStatus;

/// The strip that tells a preview-pass holder how many full episodes are left, or that all are
/// used, with one button; any tap leads to the show list. It derives its texts from the
/// authentication manager on every refresh and keeps nothing else. The container alone decides
/// whether it shows.
class GlobalMessageBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the container's owner")
    /// The title around the count phrase, which is drawn in the caption font.
    Q_PROPERTY(QString titleBefore READ titleBefore NOTIFY messageChanged FINAL)
    Q_PROPERTY(QString countPhrase READ countPhrase NOTIFY messageChanged FINAL)
    Q_PROPERTY(QString titleAfter READ titleAfter NOTIFY messageChanged FINAL)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY messageChanged FINAL)

public:
    struct Message {
        QString titleBefore;
        QString countPhrase;
        QString titleAfter;
        QString buttonText;
        bool operator==(const Message&) const = default;
        QString title() const { return titleBefore + countPhrase + titleAfter; }
    };

    /// `navigateToShows` runs for every tap.
    GlobalMessageBar(AuthenticationManager& authentication, std::function<void()> navigateToShows,
                     QObject* parent = nullptr);

    /// Recomputes the message from the manager's current answers.
    Q_INVOKABLE void update();
    Q_INVOKABLE void barTapped();

    static Message messageFor(TrialStatus status, bool profileSignedIn, long long remainingCredits);
    const Message& message() const { return m_message; }
    QString titleBefore() const { return m_message.titleBefore; }
    QString countPhrase() const { return m_message.countPhrase; }
    QString titleAfter() const { return m_message.titleAfter; }
    QString buttonText() const { return m_message.buttonText; }

signals:
    void messageChanged();

private:
    AuthenticationManager& m_authentication;
    std::function<void()> m_navigateToShows;
    Message m_message;
};

} // namespace ostrel
