#pragma once

#include "HelpDesk.h"
#include "foundation/LifetimeGuard.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace ostrel {

/// One topic of the contact form: the text shown and the help desk's tag for it.
struct ContactTopic {
    QString name;
    QString value;
};

/// The seven topics, in the order the picker shows them.
const std::vector<ContactTopic>& contactTopics();

/// The contact form: a topic, the viewer's e-mail address and a description of at most 5000
/// characters, sent as one help-desk request. One request is sent at a time; the form shows
/// "Message Sent!" and closes only once the desk has accepted it, and keeps its texts and says so
/// when it has not, or that the message may still arrive when no answer came.
class ContactFormController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the contact form's factory")
    Q_PROPERTY(QStringList topics READ topics CONSTANT FINAL)
    Q_PROPERTY(int selectedTopic READ selectedTopic NOTIFY topicChanged FINAL)
    Q_PROPERTY(QString selectedTopicTitle READ selectedTopicTitle NOTIFY topicChanged FINAL)
    Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY pickerChanged FINAL)
    Q_PROPERTY(int remaining READ remaining NOTIFY descriptionChanged FINAL)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY descriptionChanged FINAL)
    Q_PROPERTY(bool emailError READ emailError NOTIFY errorsChanged FINAL)
    Q_PROPERTY(bool descriptionError READ descriptionError NOTIFY errorsChanged FINAL)
    Q_PROPERTY(bool tooLong READ tooLong NOTIFY errorsChanged FINAL)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged FINAL)

public:
    static constexpr int kMaxCharacterCount = 5000;

    struct Parts {
        /// None when the help desk is not set up for this app.
        std::optional<HelpDeskClient> client;
        /// The device-information block, built anew for each request.
        std::function<QString()> deviceInformation = [] { return QString(); };
        /// Shows "Message Sent!"; `done` runs when the banner has gone.
        std::function<void(std::function<void()> done)> sentBanner = [](std::function<void()> done) {
            done();
        };
        /// Tells the viewer the request was not sent, or was not confirmed: title, message.
        std::function<void(const QString&, const QString&)> notSent = [](const QString&, const QString&) {};
        std::function<void()> close = [] {};
    };

    explicit ContactFormController(Parts parts, QObject* parent = nullptr);

    QStringList topics() const;
    int selectedTopic() const { return m_topic.value_or(-1); }
    QString selectedTopicTitle() const;
    bool pickerOpen() const { return m_pickerOpen; }
    int remaining() const;
    QString remainingText() const;
    bool emailError() const { return m_emailError; }
    bool descriptionError() const { return m_descriptionError; }
    bool tooLong() const { return m_tooLong; }
    bool sending() const { return m_sending; }
    const QString& description() const { return m_description; }

    Q_INVOKABLE void toggleTopicPicker();
    Q_INVOKABLE void chooseTopic(int row);
    /// The description would become `text`: accepted when it fits, refused whole otherwise (the
    /// field then keeps its text).
    Q_INVOKABLE bool proposeDescription(const QString& text);
    Q_INVOKABLE void emailEditingFinished();
    Q_INVOKABLE void descriptionEditingFinished();
    /// Checks the e-mail address, the description and the topic, in that order, and sends. The
    /// first check that fails marks its field, and nothing is sent.
    Q_INVOKABLE void submit(const QString& email);
    Q_INVOKABLE void close();

signals:
    void topicChanged();
    void pickerChanged();
    void descriptionChanged();
    void errorsChanged();
    void sendingChanged();
    /// The e-mail field (0) or the description (1) should take the focus.
    void focusField(int field);

private:
    void send(const QString& email, const QString& description, const QString& topic);
    void setErrors(bool email, bool description, bool tooLong);

    Parts m_parts;
    std::optional<int> m_topic;
    bool m_pickerOpen = false;
    QString m_description;
    bool m_emailError = false;
    bool m_descriptionError = false;
    bool m_tooLong = false;
    bool m_sending = false;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
