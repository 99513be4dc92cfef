/*
 * Turns menu taps, destinations and ready-made screens into changes of the screen stack, and hands
 * modal screens to a separate holder that presents them over it. Menu navigation ends in
 * installStack, which builds the new entries, takes down what lies over the old stack, replaces
 * the stack and then shows its top. Push and pop change the stack first and call showTop
 * afterwards, so drawing always follows the new state. The chrome, the stack and the launch
 * sequence share one animation clock, and the signals of the parts are passed on as the
 * container's own.
 */
#include "screens/navigation/NavigationContainer.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "screens/navigation/PlayerPresentation.h"
#include "screens/navigation/PresentedScreens.h"
#include "screens/navigation/ScreenStack.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QQmlEngine>

#include <utility>

namespace ostrel {

namespace {
Clock& animationClockOr(Clock* clock) {
    // Made on the first call without a clock and kept until the program ends, so the references
    // handed out here outlive the container.
    static SystemClock system;
    return clock ? *clock : system;
}
} // namespace

// Members are built in the order the class declares them, not the order written here. The stack,
// the launch sequence and the players take references to earlier members, so the chrome and the
// presented screens must stay declared before them.
NavigationContainer::NavigationContainer(ScreenRegistry& registry, ModalStack& modals, Clock* animationClock,
                                         QObject* parent)
    : QObject(parent)
    , m_registry(registry)
    , m_chrome(animationClockOr(animationClock))
    , m_presented(std::make_unique<PresentedScreens>(modals))
    , m_stack(std::make_unique<ScreenStack>(m_chrome, animationClockOr(animationClock)))
    , m_launch(*this, *m_stack, m_chrome, animationClockOr(animationClock))
    , m_players(std::make_unique<PlayerPresentation>(registry, *this, *m_presented)) {
    // The chrome is a member held by value and has no parent, so the QML engine must never take
    // ownership and delete it.
    QQmlEngine::setObjectOwnership(&m_chrome, QQmlEngine::CppOwnership);
    connect(m_stack.get(), &ScreenStack::topChanged, this, &NavigationContainer::chromeChanged);
    connect(&m_chrome, &NavigationChrome::menuPositionChanged, this, [this] {
        // With no screens yet there is no top to ask; installStack sets the gradient when the
        // first stack arrives.
        if (!m_stack->empty())
            updateBottomMenuGradient();
    });
    connect(&m_launch, &LaunchSequence::splashChanged, this, &NavigationContainer::splashChanged);
    connect(&m_launch, &LaunchSequence::splashEnding, this, &NavigationContainer::splashEnding);
    connect(&m_launch, &LaunchSequence::initialLaunchAnimationRequested, this,
            &NavigationContainer::initialLaunchAnimationRequested);
}

NavigationContainer::~NavigationContainer() {
    // Pages go while the chrome, the launch sequence and the players still exist, before member
    // destruction begins.
    releaseScreens();
}

void NavigationContainer::releaseScreens() {
    m_stack->release();
    m_presented->release();
}

void NavigationContainer::attachStackView(QQuickItem* stackView) {
    m_stack->attach(stackView);
}

void NavigationContainer::reportContentInsets(qreal top, qreal bottom) {
    m_stack->reportContentInsets(top, bottom);
}

QQuickItem* NavigationContainer::shownItem() const {
    return m_stack->shownItem();
}

QVariantList NavigationContainer::menuItems() const {
    QVariantList items;
    // Items without a registered screen get no button. The slot is the item's stored value, not
    // its index in this list, so leaving one out does not renumber the others.
    for (MenuItem item : kMenuButtonOrder) {
        if (!m_registry.isRegistered(destinationFor(item)))
            continue;
        items.append(
            QVariantMap{{QStringLiteral("slot"), static_cast<int>(item)},
                        {QStringLiteral("name"), QString::fromLatin1(menuItemName(item))},
                        {QStringLiteral("titleKey"), QString::fromLatin1(menuItemAccessibilityKey(item))}});
    }
    return items;
}

QString NavigationContainer::title() const {
    return m_stack->title();
}

int NavigationContainer::depth() const {
    return m_stack->depth();
}

QString NavigationContainer::topDestination() const {
    return m_stack->empty() ? QString() : QString::fromLatin1(destinationName(m_stack->top().destination));
}

// The pointer is borrowed from the top entry, and callers must not keep it past a change of the
// stack.
QObject* NavigationContainer::topController() const {
    return m_stack->empty() ? nullptr : m_stack->top().controller.get();
}

bool NavigationContainer::isAvailable(Destination destination) const {
    return m_registry.isRegistered(destination);
}

bool NavigationContainer::open(ScreenRequest request, bool animated) {
    const Destination destination = request.destination();
    auto screen = m_registry.make(request);
    // A request the registry can't make changes nothing on screen, and the caller learns of it
    // from the false.
    if (!screen)
        return false;
    if (destinationPresentation(destination) == Presentation::modal)
        present(std::move(*screen), animated);
    else
        push(std::move(*screen), animated);
    return true;
}

void NavigationContainer::push(Screen screen, bool animated) {
    auto entry = m_stack->makeEntry(std::move(screen));
    if (!entry)
        return;
    m_stack->push(std::move(entry));
    m_stack->showTop(animated);
}

void NavigationContainer::pop(bool animated) {
    // A refused pop leaves the stack as it was, so nothing is drawn again.
    if (m_stack->pop())
        m_stack->showTop(animated);
}

void NavigationContainer::present(Screen screen, bool animated, std::function<void()> completion) {
    Q_UNUSED(animated);
    m_presented->present(std::move(screen));
    // Runs before present returns, without waiting for an animation.
    if (completion)
        completion();
}

void NavigationContainer::dismissScreen(const QObject* controller) {
    m_presented->dismiss(controller);
}

void NavigationContainer::dismissPresented(bool animated, std::function<void()> completion) {
    Q_UNUSED(animated);
    m_presented->dismissTop(std::move(completion));
}

void NavigationContainer::menuItemSelected(int slot) {
    const auto item = menuItemFromRawValue(slot);
    // Home is refused here because it has its own button and handler, homeButtonTapped.
    if (!item || *item == MenuItem::home) {
        LOG_ERROR("Menu item look up failed");
        return;
    }
    LOG_DEBUG("menuButtonTapped: " + std::string(menuItemName(*item)));
    if (*item != m_selectedMenuItem) {
        navigateToMenuItem(*item, std::nullopt, std::nullopt, true);
        // The four-argument navigateToMenuItem leaves the message bar alone, so its callers here
        // hide it themselves.
        m_chrome.hideMessageBarAfterMenuAction();
    } else if (*item == MenuItem::shows && m_chrome.secondLevel()) {
        // Tapping shows again goes back one level: at depth 2 it pops to the page beneath. At
        // depth 1 with a second-level header there is nothing to pop to, so the listing is
        // installed afresh. Tapping another selected item again does nothing.
        if (m_stack->depth() > 1)
            pop(true);
        else
            navigateToMenuItem(*item, std::nullopt, std::nullopt, true);
        m_chrome.hideMessageBarAfterMenuAction();
    }
}

void NavigationContainer::homeButtonTapped() {
    // Tests the top screen rather than the selected item, so with a page pushed over home the
    // button still returns to home.
    if (!m_stack->empty() && m_stack->top().destination == Destination::home)
        return;
    navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, true);
    m_chrome.hideMessageBarAfterMenuAction();
}

void NavigationContainer::backButtonTapped() {
    pop(true);
    m_chrome.hideMessageBarAfterMenuAction();
}

void NavigationContainer::navigateToMenuItem(MenuItem item, std::optional<NavigationOptions> options,
                                             bool animated) {
    navigateToMenuItem(item, std::nullopt, options, animated);
    m_chrome.hideMessageBarAfterMenuAction(animated);
}

void NavigationContainer::navigateToMenuItem(MenuItem item, std::optional<Screen> configured,
                                             std::optional<NavigationOptions> options, bool animated) {
    std::optional<Screen> screen = std::move(configured);
    if (!screen)
        screen = m_registry.make(destinationFor(item));
    if (!screen) {
        LOG_ERROR("View controller nil when attempting to navigate to menuItem " +
                  std::string(menuItemName(item)));
        return;
    }
    std::vector<Screen> stack;
    stack.push_back(std::move(*screen));
    installStack(item, std::move(stack), options, animated);
}

void NavigationContainer::navigateToShowsMenuItem(Screen pushing, std::optional<NavigationOptions> options,
                                                  bool animated) {
    std::vector<Screen> stack;
    // The listing lies beneath the pushed screen, so going back leads to it. If it can't be made,
    // the pushed screen stands alone at depth 1.
    if (auto listing = m_registry.make(Destination::shows))
        stack.push_back(std::move(*listing));
    stack.push_back(std::move(pushing));
    installStack(MenuItem::shows, std::move(stack), options, animated);
}

void NavigationContainer::navigateToSettings(const QString& setting) {
    auto screen = m_registry.make(SettingsRequest{setting});
    if (!screen)
        return;
    navigateToMenuItem(MenuItem::settings, std::move(screen), NavigationOptions::closePlayer(), false);
}

void NavigationContainer::resetUIStateToHomeAndPresent(Screen screen, bool animated,
                                                       std::function<void()> completion) {
    // Before the first display there is no home to return to, so it is installed here without
    // animation; later the players close and lead back to it.
    if (!m_launch.hasPerformedInitialDisplay())
        navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    else
        m_players->goHomeClosingPlayer();
    m_launch.initialDisplayPerformed();
    // Comes last because installing a stack dismisses the modal screens, which would take this one
    // with it.
    present(std::move(screen), animated, std::move(completion));
}

bool NavigationContainer::showPlayer(ScreenRequest player, PlayerReturn exit, bool animated) {
    return m_players->show(std::move(player), exit, animated);
}

void NavigationContainer::installStack(MenuItem item, std::vector<Screen> screens,
                                       std::optional<NavigationOptions> options, bool animated) {
    if (screens.empty()) {
        LOG_ERROR("No view controllers provided");
        return;
    }
    // All entries are built before any state changes: if the second of two fails, the selection
    // and the current stack stay as they were.
    ScreenStack::Entries entries;
    for (auto& screen : screens) {
        // Set before the move below, which hands the controller over to the entry.
        if (options && options->launchingFromDeepLink && screen.controller)
            screen.controller->setProperty("isLoadedFromDeepLink", true);
        auto entry = m_stack->makeEntry(std::move(screen));
        if (!entry)
            return;
        entries.push_back(std::move(entry));
    }
    // Updated before the signal, so that bindings reading the selection see the new item.
    m_selectedMenuItem = item;
    emit menuChanged();
    if (options)
        m_presented->applyPlayerOptions(*options);
    // Modal screens over the old stack go before the new one shows.
    m_presented->dismissForNewStack();
    m_stack->closePopups();
    // Home counts as the initial display whichever route installed it.
    if (item == MenuItem::home)
        m_launch.initialDisplayPerformed();
    m_stack->replace(std::move(entries));
    // Still null here only while no page has been drawn, since showTop runs further down.
    if (!m_stack->shownItem()) {
        // The first stack sets its gradients even when it arrives animated.
        if (auto* last = m_stack->topDelegate())
            m_chrome.setHeaderGradient(last->navigationGradient());
    }
    // Needs the replaced stack, because it reads the gradient from the new top screen.
    updateBottomMenuGradient();
    m_stack->showTop(animated);
}

void NavigationContainer::updateBottomMenuGradient() {
    auto* last = m_stack->topDelegate();
    // A top without a delegate passes no gradient, so the previous screen's colour isn't carried
    // over by this call.
    m_chrome.setBottomMenuGradient(last ? last->bottomMenuGradient() : std::nullopt);
}

} // namespace ostrel
