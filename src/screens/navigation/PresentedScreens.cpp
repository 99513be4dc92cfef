/*
 * Keeps the list of pages presented over the stack and owns their controllers, while the modal
 * stack shows the pages. Every removal goes through ModalStack::dismiss(); the callback that
 * present() registers then drops the entry and hands its controller to m_closing for later
 * deletion. Since a dismissal can change m_presented, methods that dismiss several pages first
 * copy or move out what they need.
 */
#include "screens/navigation/PresentedScreens.h"

#include "foundation/Log.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QTimer>
#include <QVariantMap>

#include <utility>

namespace ostrel {

PresentedScreens::PresentedScreens(ModalStack& modals)
    : m_modals(modals) {}

PresentedScreens::~PresentedScreens() {
    release();
}

void PresentedScreens::release() {
    // Emptied first, so a dismissal callback finds no entry to hand over; the local list keeps the
    // controllers alive until every page has been dismissed.
    auto presented = std::exchange(m_presented, {});
    for (auto it = presented.rbegin(); it != presented.rend(); ++it)
        m_modals.dismiss(it->modalId);
    // Deleting a controller also cancels its pending timer; one already deleted reads as null
    // here.
    for (const QPointer<QObject>& controller : std::exchange(m_closing, {}))
        delete controller.data();
}

void PresentedScreens::present(Screen screen) {
    QVariantMap properties;
    if (screen.controller)
        properties.insert(QStringLiteral("controller"), QVariant::fromValue(screen.controller.get()));
    const int id = m_modals.present(screen.page, properties);
    m_presented.push_back({id, std::move(screen.controller)});
    // The page goes with the next turn of the event loop and the controller a turn later.
    m_modals.whenDismissed(id, [this, id] {
        for (Presented& p : m_presented)
            if (p.modalId == id && p.controller) {
                // Released before the erase below, which would otherwise destroy the controller
                // with its entry.
                m_closing.emplace_back(p.controller.release());
                QTimer::singleShot(0, m_closing.back(), &QObject::deleteLater);
            }
        std::erase_if(m_closing, [](const QPointer<QObject>& c) { return c.isNull(); });
        std::erase_if(m_presented, [id](const Presented& p) { return p.modalId == id; });
    });
}

void PresentedScreens::dismiss(const QObject* controller) {
    for (const Presented& presented : m_presented)
        if (presented.controller.get() == controller) {
            m_modals.dismiss(presented.modalId);
            // Stops here because the dismissal may erase from the list being walked.
            return;
        }
}

void PresentedScreens::dismissTop(std::function<void()> completion) {
    if (m_presented.empty()) {
        if (completion)
            completion();
        return;
    }
    const int id = m_presented.back().modalId;
    // Registered before the dismissal, so the completion cannot miss it.
    m_modals.whenDismissed(id, std::move(completion));
    m_modals.dismiss(id);
}

void PresentedScreens::dismissForNewStack() {
    // The container's own alerts (a forced update, the location prompt) stay over whatever
    // screen comes next.
    std::vector<int> ids;
    for (const auto& presented : m_presented) {
        if (!dynamic_cast<PlayerScreenDelegate*>(presented.controller.get()))
            ids.push_back(presented.modalId);
    }
    // With pages 3, 5 and 8, where 5 is a player, ids holds 3 and 8, dismissed as 8, then 3.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        m_modals.dismiss(*it);
    m_modals.dismissScreenSheets();
}

void PresentedScreens::applyPlayerOptions(const NavigationOptions& options) {
    // A player that closes dismisses its page, which leaves the presented list: take the players
    // first. Their controllers are deleted later, never within this loop.
    std::vector<PlayerScreenDelegate*> players;
    for (auto& presented : m_presented)
        if (auto* player = dynamic_cast<PlayerScreenDelegate*>(presented.controller.get()))
            players.push_back(player);
    for (PlayerScreenDelegate* player : players) {
        LOG_DEBUG(std::string("playerViewController.googleCastEnabled: ") +
                  (player->isCasting() ? "true" : "false"));
        // Minimising wins when both options are set and the player is casting, and one already
        // minimised is left alone. A player that is not casting falls through to the close option.
        if (options.minimizePlayerIfOpenAndPossible && player->isCasting()) {
            if (player->isMinimized()) {
                LOG_DEBUG("NavigationViewController player already minimized");
            } else {
                LOG_DEBUG("NavigationViewController minimizing player");
                player->minimize();
            }
        } else if (options.closePlayerIfOpen) {
            LOG_DEBUG("NavigationViewController closing player");
            player->close(false, true, true);
        }
    }
}

} // namespace ostrel
