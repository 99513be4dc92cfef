/*
 * Runs the feedback form: checks the optional address, reports the text to analytics, sends it to
 * the help desk and closes without waiting for the answer. The info alert and the address error
 * are separate flags that signal only when they change. Once m_sent is set it stays set, so one
 * form submits once.
 */
#include "FeedbackFormController.h"

#include "account/Credentials.h"
#include "foundation/Log.h"
#include "ui/text/Strings.h"

namespace ostrel {

FeedbackFormController::FeedbackFormController(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts)) {}

void FeedbackFormController::submit(const QString& feedbackText, const QString& emailText) {
    if (m_sent)
        return;
    const QString email = emailText.trimmed();
    // An empty address is allowed and leaves the request without an e-mail.
    if (!email.isEmpty() && !ValidEmail::make(email)) {
        setEmailError(true);
        emit focusEmail();
        return;
    }
    const QString feedback = feedbackText.trimmed();
    if (feedback.isEmpty())
        return;
    // Set only after both checks pass, so a refused address or blank feedback can still be
    // corrected and submitted.
    m_sent = true;
    // Analytics gets the trimmed feedback alone, without the address or the device block, and gets
    // it even when no help desk is set up.
    m_parts.track(feedback);
    HelpDeskRequest request;
    request.subject = Strings::text(QStringLiteral("Feedback-Request-Subject"));
    request.description = feedback + m_parts.deviceInformation();
    if (!email.isEmpty())
        request.email = email;
    LOG_DEBUG("Sending Zendesk Request... \nSubject: " + request.subject.toStdString() + " \n" +
              request.description.toStdString());
    if (m_parts.client) {
        // The answer only reaches the log: the form has closed by then.
        m_parts.client->create(request, [](const HelpDeskAnswer& answer) {
            if (answer.requestId)
                LOG_DEBUG("Zendesk request successful");
            else
                LOG_ERROR(answer.failure.toStdString());
        });
    } else {
        LOG_ERROR("Feedback: the help desk is not set up");
    }
    // Reached with or without a help desk: the viewer sees the form close either way.
    m_parts.close();
}

void FeedbackFormController::cancel() {
    m_parts.close();
}

void FeedbackFormController::emailEditingFinished() {
    setEmailError(false);
}

void FeedbackFormController::showInfo() {
    if (m_alertShown)
        return;
    m_alertShown = true;
    emit alertShownChanged();
}

void FeedbackFormController::dismissInfo() {
    if (!m_alertShown)
        return;
    m_alertShown = false;
    emit alertShownChanged();
}

void FeedbackFormController::showPrivacyPolicy() {
    m_parts.openPrivacyPolicy();
    dismissInfo();
}

void FeedbackFormController::setEmailError(bool shown) {
    if (shown == m_emailError)
        return;
    m_emailError = shown;
    emit emailErrorChanged();
}

} // namespace ostrel
