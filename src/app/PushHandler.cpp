/*
 * Turns a notification payload into something the viewer sees. It pulls the texts and link out of
 * the JSON, offers them to the desktop service and passes along the in-app alert as the fallback;
 * both ways share the same callback for following the link. Local notifications take the same path
 * after a delay.
 */
#include "app/PushHandler.h"

#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "platform/Clock.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <nlohmann/json.hpp>

namespace ostrel {

namespace {
// A missing key, a value that is not a string and a parent that is not an object all give an empty
// text, so a malformed payload does not throw.
QString textAt(const Json& object, const char* key) {
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
} // namespace

PushHandler::PushHandler(ModalStack& modals, Clock& clock, std::function<bool(const QUrl&)> route,
                         QObject* parent)
    : QObject(parent)
    , m_modals(modals)
    , m_clock(clock)
    , m_route(std::move(route)) {}

PushHandler::~PushHandler() = default;

void PushHandler::handle(const Json& userInfo) {
    LOG_INFO("Received notification: " + mask::json(userInfo));
    const Json aps = userInfo.is_object() ? userInfo.value("aps", Json()) : Json();
    const Json alert = aps.is_object() ? aps.value("alert", Json()) : Json();
    QString title = textAt(alert, "title");
    QString body = textAt(alert, "body");
    // For an alert given as plain text both lookups above came back empty, so "alert": "Hello"
    // ends up with no title and the body "Hello".
    if (alert.is_string())
        body = QString::fromStdString(alert.get<std::string>());
    if (title.isEmpty() && body.isEmpty())
        return;
    const QUrl link(textAt(userInfo, "deeplink"), QUrl::StrictMode);
    // A text such as "home" parses as a valid relative URL, so the scheme is required too; without
    // one the alert gets only an OK button.
    const bool linked = link.isValid() && !link.scheme().isEmpty();
    const auto follow = [route = m_route, link] {
        if (!route(link))
            LOG_ERROR("The notification's link leads nowhere: " + mask::url(link));
    };
    const auto showInApp = [this, title, body, linked, follow] {
        Alert shown{title, body, {}};
        if (linked) {
            shown.actions.push_back(
                AlertAction{Strings::text(QStringLiteral("Notification-Open-Button-Title")),
                            AlertAction::Role::normal, follow});
            shown.actions.push_back(
                AlertAction{Strings::text(QStringLiteral("Notification-Close-Button-Title")),
                            AlertAction::Role::cancel,
                            {}});
        } else {
            shown.actions.push_back(
                AlertAction{Strings::text(QStringLiteral("OK")), AlertAction::Role::normal, {}});
        }
        m_modals.showAlert(std::move(shown));
    };
    // The desktop shows it where a notification service runs; the app itself otherwise, also when
    // the service turns it down.
    m_desktop.show(title, body, linked ? std::function<void()>(follow) : std::function<void()>(), showInApp);
}

void PushHandler::scheduleLocal(Json userInfo, int msec) {
    // The payload is moved into the callback, since the caller's copy is gone when the timer
    // fires.
    m_scheduled.push_back(
        m_clock.after(msec, this, [this, userInfo = std::move(userInfo)] { handle(userInfo); }));
}

} // namespace ostrel
