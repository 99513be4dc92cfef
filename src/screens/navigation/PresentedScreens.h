#pragma once

#include "ui/navigation/NavigationOptions.h"
#include "ui/navigation/Screen.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

class ModalStack;

/// The screens presented over the stack, each a page on the modal stack with the controller it
/// owns. A dismissed page's controller outlives it by a turn of the event loop, so that the
/// page's bindings never see it vanish.
class PresentedScreens {
public:
    explicit PresentedScreens(ModalStack& modals);
    ~PresentedScreens();
    PresentedScreens(const PresentedScreens&) = delete;
    PresentedScreens& operator=(const PresentedScreens&) = delete;
    /// Takes every page down, top first, and deletes the controllers. The modal stack outlives
    /// the container: left presented, the next window would be handed a deleted controller.
    void release();

    void present(Screen screen);
    /// Dismisses the top one; the completion always runs.
    void dismissTop(std::function<void()> completion);
    /// Takes away the page of that controller, wherever it lies among them.
    void dismiss(const QObject* controller);
    /// Before a new stack shows: all but the players, which follow the navigation options, and
    /// any sheet the old screen left showing.
    void dismissForNewStack();
    /// Minimises or closes the presented players as the options say.
    void applyPlayerOptions(const NavigationOptions& options);

private:
    struct Presented {
        int modalId = 0;
        std::unique_ptr<QObject> controller;
    };

    ModalStack& m_modals;
    std::vector<Presented> m_presented;
    /// Controllers of dismissed pages, deleted a turn after their pages.
    std::vector<QPointer<QObject>> m_closing;
};

} // namespace ostrel
