#pragma once

#include "HelpDesk.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace ostrel {

/// The feedback form that the rating prompt's "Not Really" opens: free text and an optional
/// e-mail address, sent to the help desk. It closes as soon as the request has gone out; a
/// refusal is only logged, since the form is gone by then.
class FeedbackFormController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the feedback form's factory")
    Q_PROPERTY(bool emailError READ emailError NOTIFY emailErrorChanged FINAL)
    Q_PROPERTY(bool alertShown READ alertShown NOTIFY alertShownChanged FINAL)

public:
    struct Parts {
        std::optional<HelpDeskClient> client;
        std::function<QString()> deviceInformation = [] { return QString(); };
        /// Reports the feedback to analytics.
        std::function<void(const QString&)> track = [](const QString&) {};
        std::function<void()> openPrivacyPolicy = [] {};
        std::function<void()> close = [] {};
    };

    explicit FeedbackFormController(Parts parts, QObject* parent = nullptr);

    bool emailError() const { return m_emailError; }
    bool alertShown() const { return m_alertShown; }

    /// Checks the e-mail address first: an invalid one is reported even when the feedback is empty.
    Q_INVOKABLE void submit(const QString& feedback, const QString& email);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void emailEditingFinished();
    /// The info button shows the alert that tells how feedback is handled.
    Q_INVOKABLE void showInfo();
    Q_INVOKABLE void dismissInfo();
    /// The alert's "Privacy Policy": the page opens under the alert as it fades out.
    Q_INVOKABLE void showPrivacyPolicy();

signals:
    void emailErrorChanged();
    void alertShownChanged();
    void focusEmail();

private:
    void setEmailError(bool shown);

    Parts m_parts;
    bool m_emailError = false;
    bool m_alertShown = false;
    bool m_sent = false;
};

} // namespace ostrel
