/*
 * Opens the cast menu as a modal over a controller made on the heap without a parent, so the
 * dismissal handler is what frees it.
 */
#include "app/CastMenuPresenter.h"

#include "nimbrel/Nimbrel.h"
#include "screens/cast/CastMenuController.h"
#include "ui/modal/ModalStack.h"

#include <QUrl>
#include <QVariant>

namespace ostrel {

void presentCastMenu(Nimbrel& nimbrel, std::function<void()> willConnect) {
    Nimbrel* library = &nimbrel;
    auto* menu = new CastMenuController(
        nimbrel, CastMenuController::PlayerScreen{
                     [library] { return library->videoPlayer() != nullptr; }, {}, {}, {}, {}});
    menu->willConnect = std::move(willConnect);
    ModalStack& modals = ModalStack::instance();
    const int id = modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Cast/CastMenu.qml")),
                                  {{QStringLiteral("controller"), QVariant::fromValue(menu)}});
    // deleteLater waits for the event loop, so the controller is not destroyed inside the
    // dismissal call.
    modals.whenDismissed(id, [menu] { menu->deleteLater(); });
}

} // namespace ostrel
