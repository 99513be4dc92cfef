/*
 * Decides whether a configuration record calls for the update alert, builds it, and keeps it to
 * one at a time. displayIfNecessary passes a record that asks for it to display, which stores the
 * alert's id; that id is nonzero while the alert is up and returns to 0 on dismissal.
 */
#include "app/ForcedUpdateAlert.h"

#include "foundation/Log.h"
#include "platform/UrlOpener.h"
#include "ui/modal/ModalStack.h"

namespace ostrel {

bool isSafeWebLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

ForcedUpdateAlert::ForcedUpdateAlert(ModalStack& modals, UrlOpener& opener)
    : m_modals(modals)
    , m_opener(opener) {}

void ForcedUpdateAlert::displayIfNecessary(const std::optional<ForcedUpdateDTO>& record) {
    if (record && record->shouldDisplayForcedUpdateView)
        display(*record);
}

void ForcedUpdateAlert::display(const ForcedUpdateDTO& record) {
    if (m_alertId != 0)
        return;
    const QUrl destination = record.forcedUpdateButtonDestination;
    Alert alert{record.forcedUpdateHeader, record.forcedUpdateDescription, {}};
    alert.actions.push_back({record.forcedUpdateButtonText, AlertAction::Role::normal, [this, destination] {
                                 // Checked at the press, so a record with a bad link still shows
                                 // its alert and the button only logs.
                                 if (!isSafeWebLink(destination)) {
                                     LOG_WARNING("Forced-update destination refused: not a web link");
                                     return;
                                 }
                                 if (auto opened = m_opener.open(destination); !opened)
                                     Log::error(opened.error());
                             }});
    m_alertId = m_modals.showAlert(std::move(alert));
    // This callback and the button's both capture this, so the object must outlive the alert.
    m_modals.whenDismissed(m_alertId, [this] { m_alertId = 0; });
}

} // namespace ostrel
