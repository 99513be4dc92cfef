/*
 * Runs the contact form: holds the chosen topic, the accepted description and the error flags, and
 * turns them into one help-desk request. submit checks the input and hands it to send, which
 * raises m_sending until the request fails. After success the flag stays raised and the banner's
 * end closes the form. Callbacks that outlast a call are bound to m_lifetime, as the form may be
 * gone when they run.
 */
#include "ContactFormController.h"

#include "account/Credentials.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "ui/text/Strings.h"

#include <algorithm>

namespace ostrel {

namespace {

/// Trimmed of white space and line breaks at both ends; none when nothing is left.
std::optional<QString> trimmedOrNone(const QString& text) {
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

/// Control characters other than line breaks and tabs say nothing to the help desk, which
/// refuses them.
QString withoutControlCharacters(const QString& text) {
    // The test goes by UTF-16 unit and drops only the control category, so surrogate pairs such as
    // emoji stay whole. A carriage return is dropped too: "a\r\nb" becomes "a\nb".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c.category() != QChar::Other_Control)
            out += c;
    return out;
}

} // namespace

const std::vector<ContactTopic>& contactTopics() {
    // Built on the first call and shared from then on. m_topic is a row in this list, and the
    // picker shows the names in this order, so the two must stay in step.
    static const std::vector<ContactTopic> topics = {
        {QStringLiteral("I am having trouble with the live stream"), QStringLiteral("t_live_issues")},
        {QStringLiteral("I am having trouble streaming episodes or highlights"),
         QStringLiteral("t_video_issues")},
        {QStringLiteral("I am getting an error message that video is not available in my country"),
         QStringLiteral("t_geo_ip_restriction")},
        {QStringLiteral("I am having trouble with closed captioning"), QStringLiteral("t_closed_captioning")},
        {QStringLiteral("I am having trouble logging in with my TV Provider"),
         QStringLiteral("t_mvpd_issues")},
        {QStringLiteral("The app is crashing or failing to open"), QStringLiteral("t_app_crashing")},
        {QStringLiteral("My issue is not listed"), QStringLiteral("t_not_listed")},
    };
    return topics;
}

ContactFormController::ContactFormController(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts)) {}

QStringList ContactFormController::topics() const {
    QStringList names;
    for (const auto& topic : contactTopics())
        names << topic.name;
    return names;
}

QString ContactFormController::selectedTopicTitle() const {
    if (!m_topic)
        return Strings::text(QStringLiteral("ContactUs-SelectOption-Placeholder-Label"));
    // The index needs no check here because chooseTopic stores only rows that exist.
    return contactTopics()[static_cast<std::size_t>(*m_topic)].name;
}

int ContactFormController::remaining() const {
    // Uses the same count as proposeDescription, so the number shown and the limit enforced agree:
    // 4990 counted characters leave 10. The clamp keeps the result between 0 and 5000.
    return std::clamp(kMaxCharacterCount - text::graphemeCount(m_description), 0, kMaxCharacterCount);
}

QString ContactFormController::remainingText() const {
    return Strings::text(QStringLiteral("ContactUs-Chars-Remaining-Label")) + QLatin1Char(' ') +
           QString::number(remaining());
}

void ContactFormController::toggleTopicPicker() {
    m_pickerOpen = !m_pickerOpen;
    emit pickerChanged();
}

void ContactFormController::chooseTopic(int row) {
    // A row outside the list leaves the earlier choice and the picker as they were.
    if (row < 0 || row >= static_cast<int>(contactTopics().size()))
        return;
    m_topic = row;
    emit topicChanged();
    if (m_pickerOpen)
        toggleTopicPicker();
}

// A text of exactly 5000 counted characters still fits; one of 5001 raises tooLong and leaves
// m_description, and so the remaining count, unchanged. The e-mail and description errors are
// passed through as they stand, so typing does not clear them.
bool ContactFormController::proposeDescription(const QString& text) {
    if (text::graphemeCount(text) > kMaxCharacterCount) {
        setErrors(m_emailError, m_descriptionError, true);
        return false;
    }
    m_description = text;
    setErrors(m_emailError, m_descriptionError, false);
    emit descriptionChanged();
    return true;
}

void ContactFormController::emailEditingFinished() {
    setErrors(false, m_descriptionError, m_tooLong);
}

// Leaving the description field also drops the too-long notice, since the text kept there is one
// that fitted.
void ContactFormController::descriptionEditingFinished() {
    setErrors(m_emailError, false, false);
}

void ContactFormController::submit(const QString& emailText) {
    if (m_sending)
        return; // one request at a time
    // Closed before the checks, so the picker is shut whichever way the submission ends.
    if (m_pickerOpen)
        toggleTopicPicker();
    const auto email = trimmedOrNone(emailText);
    // Nothing but white space counts as no address and fails in the same way as a malformed one.
    const auto valid = email ? ValidEmail::make(*email) : std::nullopt;
    if (!valid) {
        setErrors(true, false, m_tooLong);
        emit focusField(0);
        return;
    }
    // The description comes from m_description, the last text proposeDescription accepted, whereas
    // the address is handed in by the caller.
    const auto description = trimmedOrNone(m_description);
    if (!description) {
        setErrors(false, true, m_tooLong);
        emit focusField(1);
        return;
    }
    if (!m_topic) {
        LOG_WARNING("Contact Us: Not feedback option selected");
        return;
    }
    setErrors(false, false, false);
    // The topic's tag is sent, not its name: the first topic goes out as "t_live_issues".
    send(valid->emailString(), withoutControlCharacters(*description),
         contactTopics()[static_cast<std::size_t>(*m_topic)].value);
}

void ContactFormController::send(const QString& email, const QString& description, const QString& topic) {
    // Ends before m_sending is raised, so the form can be submitted again.
    if (!m_parts.client) {
        LOG_ERROR("Contact Us: the help desk is not set up");
        m_parts.notSent(Strings::text(QStringLiteral("ContactUs-Send-Failed-Title")),
                        Strings::text(QStringLiteral("ContactUs-Not-Configured-Message")));
        return;
    }
    HelpDeskRequest request;
    request.subject = Strings::text(QStringLiteral("Feedback-Request-Subject"));
    // The device block is added after the length check, so the request's description may run past
    // 5000 characters.
    request.description = description + m_parts.deviceInformation();
    request.tags = {QStringLiteral("technical_problem"), QStringLiteral("external_ticket"),
                    QStringLiteral("ostrel_app__ios___android_"), topic};
    request.email = email;
    LOG_DEBUG("Sending Zendesk Request... \nSubject: " + request.subject.toStdString() + " \n" +
              request.description.toStdString());
    // Raised before create is called, because the client may answer before create returns, as it
    // does for an unusable address. Raising it afterwards would then leave the form locked.
    m_sending = true;
    emit sendingChanged();
    m_parts.client->create(request, m_lifetime.bind([this](const HelpDeskAnswer& answer) {
        if (!answer.requestId) {
            LOG_ERROR("Contact Us: the help desk did not take the request: " + answer.failure.toStdString());
            // Lowered before the viewer is told, so the form is ready for another attempt with its
            // texts still in place.
            m_sending = false;
            emit sendingChanged();
            // Without an answer the message may well have arrived: saying it was not sent would
            // have the viewer send it again and the desk file it twice.
            if (answer.mayHaveBeenFiled)
                m_parts.notSent(Strings::text(QStringLiteral("ContactUs-Send-Unconfirmed-Title")),
                                Strings::text(QStringLiteral("ContactUs-Send-Unconfirmed-Message")));
            else
                m_parts.notSent(Strings::text(QStringLiteral("ContactUs-Send-Failed-Title")),
                                Strings::text(QStringLiteral("ContactUs-Send-Failed-Message")));
            return;
        }
        LOG_DEBUG("Zendesk request complete");
        // The form stays unsendable while the banner shows, and closes when it has gone.
        m_parts.sentBanner(m_lifetime.bind([this] { close(); }));
    }));
}

void ContactFormController::close() {
    m_parts.close();
}

// Takes all three flags at once so that a change to several sends a single errorsChanged, and no
// change sends none. Callers pass the current member for a flag they mean to keep.
void ContactFormController::setErrors(bool email, bool description, bool tooLong) {
    if (email == m_emailError && description == m_descriptionError && tooLong == m_tooLong)
        return;
    m_emailError = email;
    m_descriptionError = description;
    m_tooLong = tooLong;
    emit errorsChanged();
}

} // namespace ostrel
