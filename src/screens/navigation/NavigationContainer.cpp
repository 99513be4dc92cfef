#include "screens/navigation/NavigationContainer.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "screens/navigation/ScreenTransitionAnimator.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>

#include <utility>

// The stack of screens and the screens presented over it; the chrome, the launch and the
// players have files of their own.

namespace ostrel {

NavigationScreenDelegate* NavigationContainer::screenDelegate(QObject* controller) {
    return dynamic_cast<NavigationScreenDelegate*>(controller);
}

Clock& defaultAnimationClock() {
    static SystemClock clock;
    return clock;
}

NavigationContainer::NavigationContainer(ScreenRegistry& registry, ModalStack& modals, Clock* animationClock,
                                         QObject* parent)
    : QObject(parent)
    , m_registry(registry)
    , m_modals(modals)
    , m_animationClock(animationClock ? animationClock : &defaultAnimationClock()) {}

NavigationContainer::~NavigationContainer() {
    releaseScreens();
}

void NavigationContainer::releaseScreens() {
    // The transition goes before the pages it may still refer to.
    m_transition.reset();
    m_transitionPending = false;
    m_transitionRunning = false;
    m_shownItem = nullptr;
    m_retired.clear();
    m_discarded.clear();
    while (!m_entries.empty())
        m_entries.pop_back();
    // The modal stack outlives the container: take the pages it presented down before their
    // controllers go, or the next window would be handed a deleted controller.
    auto presented = std::exchange(m_presented, {});
    for (auto it = presented.rbegin(); it != presented.rend(); ++it)
        m_modals.dismiss(it->modalId);
    for (const QPointer<QObject>& controller : std::exchange(m_closing, {}))
        delete controller.data();
}

void NavigationContainer::attachStackView(QQuickItem* stackView) {
    m_stackView = stackView;
}

void NavigationContainer::reportContentInsets(qreal top, qreal bottom) {
    if (qFuzzyCompare(top, m_insetTop) && qFuzzyCompare(bottom, m_insetBottom))
        return;
    m_insetTop = top;
    m_insetBottom = bottom;
    if (!m_stackView)
        return;
    for (QQuickItem* page : m_stackView->childItems())
        layOutPage(page);
}

void NavigationContainer::adopt(QQuickItem* item) {
    if (!m_stackView || item->parentItem() == m_stackView)
        return;
    item->setParentItem(m_stackView);
    layOutPage(item);
    QQuickItem* area = m_stackView;
    connect(area, &QQuickItem::widthChanged, item, [this, item] { layOutPage(item); });
    connect(area, &QQuickItem::heightChanged, item, [this, item] { layOutPage(item); });
}

// A list screen runs under the bars, so that a faded bar shows the content behind it rather than
// an empty band, and the screen keeps its content clear of the visible bars by the insets; the
// other screens stand between the bars.
void NavigationContainer::layOutPage(QQuickItem* item) const {
    if (!m_stackView)
        return;
    const bool underBars = item->property("extendsUnderBars").toBool();
    const qreal top = underBars ? 0 : m_insetTop;
    const qreal bottom = underBars ? 0 : m_insetBottom;
    item->setPosition({0, top});
    item->setSize({m_stackView->width(), std::max(0.0, m_stackView->height() - top - bottom)});
    if (underBars) {
        item->setProperty("insetTop", m_insetTop);
        item->setProperty("insetBottom", m_insetBottom);
    }
}

QVariantList NavigationContainer::menuItems() const {
    QVariantList items;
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

QString NavigationContainer::topDestination() const {
    return m_entries.empty() ? QString()
                             : QString::fromLatin1(destinationName(m_entries.back()->screen.destination));
}

QObject* NavigationContainer::topController() const {
    return m_entries.empty() ? nullptr : m_entries.back()->screen.controller.get();
}

std::unique_ptr<NavigationContainer::Entry> NavigationContainer::makeEntry(Screen screen) {
    QQmlEngine* engine = m_stackView ? qmlEngine(m_stackView) : nullptr;
    if (!engine) {
        LOG_ERROR("No stack view to show " + std::string(destinationName(screen.destination)));
        return nullptr;
    }
    QQmlComponent component(engine, screen.page);
    if (!component.isReady()) {
        LOG_ERROR("Failed to load the page of " + std::string(destinationName(screen.destination)) + ": " +
                  component.errorString().toStdString());
        return nullptr;
    }
    QVariantMap initial;
    if (screen.controller)
        initial.insert(QStringLiteral("controller"), QVariant::fromValue(screen.controller.get()));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(initial, qmlContext(m_stackView)));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        LOG_ERROR("Failed to load the page of " + std::string(destinationName(screen.destination)) + ": " +
                  component.errorString().toStdString());
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    auto entry = std::make_unique<Entry>();
    entry->screen = std::move(screen);
    entry->item.reset(static_cast<QQuickItem*>(object.release()));
    item->setVisible(false);
    adopt(item);
    if (auto* delegate = screenDelegate(entry->screen.controller.get()))
        delegate->setChromeObserver([this] { updateChrome(); });
    return entry;
}

void NavigationContainer::updateChrome() {
    const QString before = m_title;
    m_title.clear();
    if (!m_entries.empty()) {
        if (auto* delegate = screenDelegate(m_entries.back()->screen.controller.get()))
            m_title = delegate->screenTitle().value_or(QString());
    }
    // A title that becomes known while its screen shows goes straight to the header.
    if (!m_transitionRunning && m_shownItem && !m_entries.empty() &&
        m_entries.back()->item.get() == m_shownItem && before != m_title && m_entries.size() == 1)
        setHeaderTitle(m_title);
    emit chromeChanged();
}

void NavigationContainer::showTop(bool animated) {
    if (m_entries.empty())
        return;
    QQuickItem* target = m_entries.back()->item.get();
    adopt(target);
    if (m_switching) {
        // A page being shown navigated: that comes once the pages are shown.
        m_transitionPending = true;
        m_pendingAnimated = m_pendingAnimated || animated;
        return;
    }
    if (m_transition) {
        // One transition at a time: this one plays what is left at once, then the next.
        m_transitionPending = true;
        m_pendingAnimated = m_pendingAnimated || animated;
        m_transition->hurry();
        return;
    }
    if (target == m_shownItem)
        return;
    if (!animated || !m_shownItem) {
        switchImmediately(target);
        return;
    }
    const Entry& top = *m_entries.back();
    LOG_DEBUG("animationControllerForOperation: " + std::string(destinationName(top.screen.destination)));
    m_transition = std::make_unique<ScreenTransitionAnimator>(*this, m_shownItem, target,
                                                              screenDelegate(top.screen.controller.get()),
                                                              top.screen.destination == Destination::home);
    QPointer<QQuickItem> to(target);
    // The pipelines outlive the container when it goes mid-transition.
    QPointer<NavigationContainer> self(this);
    m_transition->animateTransition([self, to] {
        if (!self)
            return;
        self->m_shownItem = to;
        // Deleting the animator inside its own last step would pull the floor away.
        QMetaObject::invokeMethod(
            self, [self] { self->transitionCompleted(); }, Qt::QueuedConnection);
    });
}

void NavigationContainer::transitionCompleted() {
    m_transition.reset();
    std::erase_if(m_retired,
                  [this](const std::unique_ptr<Entry>& entry) { return entry->item.get() != m_shownItem; });
    if (std::exchange(m_transitionPending, false))
        showTop(std::exchange(m_pendingAnimated, false));
}

void NavigationContainer::switchImmediately(QQuickItem* target) {
    // Showing a page runs its code, which may navigate at once (a page that opens another as it
    // appears). Nothing here holds on to the stack while it does: the header is read first, the
    // pages are walked as a copy, and a navigation made meanwhile follows once this one is over.
    auto* last = screenDelegate(m_entries.back()->screen.controller.get());
    const bool rootLevel = m_entries.size() == 1;
    m_shownItem = target;
    for (auto& entry : m_retired) {
        entry->item->setVisible(false);
        m_discarded.push_back(std::move(entry));
    }
    m_retired.clear();
    QMetaObject::invokeMethod(
        this, [this] { m_discarded.clear(); }, Qt::QueuedConnection);
    std::vector<QPointer<QQuickItem>> pages;
    pages.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        pages.emplace_back(entry->item.get());
    m_switching = true;
    for (const QPointer<QQuickItem>& page : pages) {
        if (!page)
            continue;
        page->setVisible(page == target);
        page->setOpacity(1);
        page->setEnabled(true);
    }
    m_switching = false;
    // Without a transition the header is set now.
    if (rootLevel) {
        setHeaderToInitialDisplayState();
        setHeaderTitle(last ? last->screenTitle() : std::nullopt);
    } else {
        setHeaderToSecondLevel();
    }
    setHeaderGradient(last ? last->navigationGradient() : std::nullopt);
    setMenuAlpha(1, 1);
    if (std::exchange(m_transitionPending, false))
        showTop(std::exchange(m_pendingAnimated, false));
}

bool NavigationContainer::isAvailable(Destination destination) const {
    return m_registry.isRegistered(destination);
}

bool NavigationContainer::open(ScreenRequest request, bool animated) {
    const Destination destination = request.destination();
    auto screen = m_registry.make(request);
    if (!screen)
        return false;
    if (destinationPresentation(destination) == Presentation::modal)
        present(std::move(*screen), animated);
    else
        push(std::move(*screen), animated);
    return true;
}

void NavigationContainer::push(Screen screen, bool animated) {
    auto entry = makeEntry(std::move(screen));
    if (!entry)
        return;
    m_entries.push_back(std::move(entry));
    updateChrome();
    showTop(animated);
}

void NavigationContainer::pop(bool animated) {
    if (m_entries.size() < 2)
        return;
    m_retired.push_back(std::move(m_entries.back()));
    m_entries.pop_back();
    updateChrome();
    showTop(animated);
}

void NavigationContainer::present(Screen screen, bool animated, std::function<void()> completion) {
    Q_UNUSED(animated);
    QVariantMap properties;
    if (screen.controller)
        properties.insert(QStringLiteral("controller"), QVariant::fromValue(screen.controller.get()));
    const int id = m_modals.present(screen.page, properties);
    m_presented.push_back({id, std::move(screen.controller)});
    // The controller outlives its page: the page goes with the next turn of the event loop and the
    // controller a turn later, so the page's bindings never see it vanish.
    m_modals.whenDismissed(id, [this, id] {
        for (Presented& p : m_presented)
            if (p.modalId == id && p.controller) {
                m_closing.emplace_back(p.controller.release());
                QTimer::singleShot(0, m_closing.back(), &QObject::deleteLater);
            }
        std::erase_if(m_closing, [](const QPointer<QObject>& c) { return c.isNull(); });
        std::erase_if(m_presented, [id](const Presented& p) { return p.modalId == id; });
    });
    if (completion)
        completion();
}

void NavigationContainer::dismissScreen(const QObject* controller) {
    for (const Presented& presented : m_presented)
        if (presented.controller.get() == controller) {
            m_modals.dismiss(presented.modalId);
            return;
        }
}

void NavigationContainer::dismissPresented(bool animated, std::function<void()> completion) {
    Q_UNUSED(animated);
    if (m_presented.empty()) {
        if (completion)
            completion();
        return;
    }
    const int id = m_presented.back().modalId;
    m_modals.whenDismissed(id, std::move(completion));
    m_modals.dismiss(id);
}

void NavigationContainer::menuItemSelected(int slot) {
    const auto item = menuItemFromRawValue(slot);
    if (!item || *item == MenuItem::home) {
        LOG_ERROR("Menu item look up failed");
        return;
    }
    LOG_DEBUG("menuButtonTapped: " + std::string(menuItemName(*item)));
    if (*item != m_selectedMenuItem) {
        navigateToMenuItem(*item, std::nullopt, std::nullopt, true);
        updateMessageBarAfterMenuAction();
    } else if (*item == MenuItem::shows && secondLevel()) {
        if (m_entries.size() > 1)
            pop(true);
        else
            navigateToMenuItem(*item, std::nullopt, std::nullopt, true);
        updateMessageBarAfterMenuAction();
    }
}

void NavigationContainer::homeButtonTapped() {
    if (!m_entries.empty() && m_entries.back()->screen.destination == Destination::home)
        return;
    navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, true);
    updateMessageBarAfterMenuAction();
}

void NavigationContainer::backButtonTapped() {
    pop(true);
    updateMessageBarAfterMenuAction();
}

void NavigationContainer::navigateToMenuItem(MenuItem item, std::optional<NavigationOptions> options,
                                             bool animated) {
    navigateToMenuItem(item, std::nullopt, options, animated);
    setGlobalMessageBar(false, m_messageBarAnimated && animated);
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

void NavigationContainer::installStack(MenuItem item, std::vector<Screen> screens,
                                       std::optional<NavigationOptions> options, bool animated) {
    if (screens.empty()) {
        LOG_ERROR("No view controllers provided");
        return;
    }
    std::vector<std::unique_ptr<Entry>> entries;
    for (auto& screen : screens) {
        if (options && options->launchingFromDeepLink && screen.controller)
            screen.controller->setProperty("isLoadedFromDeepLink", true);
        auto entry = makeEntry(std::move(screen));
        if (!entry)
            return;
        entries.push_back(std::move(entry));
    }
    m_selectedMenuItem = item;
    emit menuChanged();
    if (options)
        applyPlayerOptions(*options);
    // Modal screens over the old stack go before the new one shows.
    dismissScreenPresentations();
    for (auto& old : m_entries)
        m_retired.push_back(std::move(old));
    m_entries = std::move(entries);
    if (item == MenuItem::home)
        m_hasPerformedInitialDisplay = true;
    updateChrome();
    if (!m_shownItem && m_entries.size() > 0) {
        // The first stack sets its gradients even when it arrives animated.
        if (auto* last = screenDelegate(m_entries.back()->screen.controller.get()))
            setHeaderGradient(last->navigationGradient());
    }
    if (auto* last = screenDelegate(m_entries.back()->screen.controller.get()))
        setBottomMenuGradient(last->bottomMenuGradient());
    else
        setBottomMenuGradient(std::nullopt);
    showTop(animated);
}

void NavigationContainer::dismissScreenPresentations() {
    // The player follows the navigation options, and the container's own alerts (a forced
    // update, the location prompt) stay over whatever screen comes next.
    std::vector<int> ids;
    for (const auto& presented : m_presented) {
        if (!dynamic_cast<PlayerScreenDelegate*>(presented.controller.get()))
            ids.push_back(presented.modalId);
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        m_modals.dismiss(*it);
    // A sheet the screen left showing goes with it.
    m_modals.dismissScreenSheets();
    // So does a popup a page opened over the window (a peek): it would otherwise stay, and answer
    // taps, over the new screens until the old page is gone. It closes without its fade.
    for (const auto& entry : m_entries) {
        if (!entry->item)
            continue;
        for (QObject* child : entry->item->findChildren<QObject*>()) {
            if (!child->inherits("QQuickPopup") || !child->property("visible").toBool())
                continue;
            const QMetaObject* type = child->metaObject();
            if (const int exit = type->indexOfProperty("exit"); exit >= 0) {
                const QMetaProperty transition = type->property(exit);
                transition.write(child, QVariant(transition.metaType()));
            }
            QMetaObject::invokeMethod(child, "close");
        }
    }
}

void NavigationContainer::applyPlayerOptions(const NavigationOptions& options) {
    // A player that closes dismisses its page, which leaves the presented list: take the players
    // first. Their controllers are deleted later, never within this loop.
    std::vector<PlayerScreenDelegate*> players;
    for (auto& presented : m_presented)
        if (auto* player = dynamic_cast<PlayerScreenDelegate*>(presented.controller.get()))
            players.push_back(player);
    for (PlayerScreenDelegate* player : players) {
        LOG_DEBUG(std::string("playerViewController.googleCastEnabled: ") +
                  (player->isCasting() ? "true" : "false"));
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

void NavigationContainer::goHomeClosingPlayer() {
    navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
}

} // namespace ostrel
