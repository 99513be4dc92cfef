#include "screens/navigation/NavigationContainer.h"

#include "content/model/Video.h"
#include "foundation/Log.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <utility>

namespace ostrel {
namespace {

NavigationScreenDelegate* screenDelegate(QObject* controller) {
    return dynamic_cast<NavigationScreenDelegate*>(controller);
}

} // namespace

NavigationContainer::NavigationContainer(ScreenRegistry& registry, QObject* parent)
    : QObject(parent)
    , m_registry(registry) {}

NavigationContainer::~NavigationContainer() {
    // The modal stack outlives the container: take the pages it presented down before their
    // controllers go, or the next window would be handed a deleted controller.
    auto presented = std::exchange(m_presented, {});
    for (auto it = presented.rbegin(); it != presented.rend(); ++it)
        ModalStack::instance().dismiss(it->modalId);
}

void NavigationContainer::attachStackView(QQuickItem* stackView) {
    m_stackView = stackView;
}

void NavigationContainer::transitionFinished() {
    m_retired.clear();
}

QVariantList NavigationContainer::menuItems() const {
    QVariantList items;
    for (MenuItem item : kMenuButtonOrder) {
        if (!m_registry.isRegistered(destinationFor(item)))
            continue;
        const QString name = QString::fromLatin1(menuItemName(item));
        items.append(
            QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("titleKey"), "Menu-" + name}});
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
    object.release();
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    auto entry = std::make_unique<Entry>();
    entry->screen = std::move(screen);
    entry->item.reset(item);
    if (auto* delegate = screenDelegate(entry->screen.controller.get()))
        delegate->setChromeObserver([this] { updateChrome(); });
    return entry;
}

void NavigationContainer::updateChrome() {
    m_title.clear();
    if (!m_entries.empty()) {
        if (auto* delegate = screenDelegate(m_entries.back()->screen.controller.get()))
            m_title = delegate->screenTitle().value_or(QString());
    }
    emit chromeChanged();
}

bool NavigationContainer::isAvailable(Destination destination) const {
    return m_registry.isRegistered(destination);
}

bool NavigationContainer::open(Destination destination, const QVariantMap& parameters, bool animated) {
    auto screen = m_registry.make(destination, parameters);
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
    QQuickItem* item = entry->item.get();
    m_entries.push_back(std::move(entry));
    updateChrome();
    emit itemPushed(item, animated);
}

void NavigationContainer::pop(bool animated) {
    if (m_entries.size() < 2)
        return;
    m_retired.push_back(std::move(m_entries.back()));
    m_entries.pop_back();
    updateChrome();
    emit itemPopped(animated);
}

void NavigationContainer::present(Screen screen, bool animated, std::function<void()> completion) {
    Q_UNUSED(animated);
    QVariantMap properties;
    if (screen.controller)
        properties.insert(QStringLiteral("controller"), QVariant::fromValue(screen.controller.get()));
    const int id = ModalStack::instance().present(screen.page, properties);
    m_presented.push_back({id, std::move(screen.controller)});
    // The controller lives as long as its page is shown.
    ModalStack::instance().whenDismissed(
        id, [this, id] { std::erase_if(m_presented, [id](const Presented& p) { return p.modalId == id; }); });
    if (completion)
        completion();
}

void NavigationContainer::dismissPresented(bool animated, std::function<void()> completion) {
    Q_UNUSED(animated);
    if (m_presented.empty()) {
        if (completion)
            completion();
        return;
    }
    const int id = m_presented.back().modalId;
    ModalStack::instance().whenDismissed(id, std::move(completion));
    ModalStack::instance().dismiss(id);
}

void NavigationContainer::menuItemSelected(const QString& name) {
    auto item = menuItemFromName(name.toStdString());
    if (!item)
        return;
    LOG_DEBUG("menuButtonTapped: " + std::string(menuItemName(*item)));
    if (*item != m_selectedMenuItem) {
        navigateToMenuItem(*item, std::nullopt, std::nullopt, true);
    } else if (*item == MenuItem::shows && secondLevel()) {
        pop(true);
    }
}

void NavigationContainer::homeButtonTapped() {
    if (!m_entries.empty() && m_entries.back()->screen.destination == Destination::home)
        return;
    navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, true);
}

void NavigationContainer::backButtonTapped() {
    pop(true);
}

void NavigationContainer::navigateToMenuItem(MenuItem item, std::optional<NavigationOptions> options,
                                             bool animated) {
    navigateToMenuItem(item, std::nullopt, options, animated);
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
    auto screen = m_registry.make(Destination::settings, {{QStringLiteral("setting"), setting}});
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
    ModalStack::instance().dismissAll();
    for (auto& old : m_entries)
        m_retired.push_back(std::move(old));
    m_entries = std::move(entries);
    if (item == MenuItem::home)
        m_hasPerformedInitialDisplay = true;
    QVariantList items;
    for (const auto& entry : m_entries)
        items.append(QVariant::fromValue(entry->item.get()));
    updateChrome();
    emit stackReplaced(items, animated);
}

void NavigationContainer::applyPlayerOptions(const NavigationOptions& options) {
    for (auto& presented : m_presented) {
        auto* player = dynamic_cast<PlayerScreenDelegate*>(presented.controller.get());
        if (!player)
            continue;
        if (options.minimizePlayerIfOpenAndPossible && player->isCasting()) {
            LOG_DEBUG("NavigationViewController minimizing player");
            player->minimize();
        } else if (options.closePlayerIfOpen) {
            LOG_DEBUG("NavigationViewController closing player");
            player->close(false, true, true);
        }
    }
}

void NavigationContainer::resetUIStateToHomeAndPresent(Screen screen, bool animated,
                                                       std::function<void()> completion) {
    if (!m_hasPerformedInitialDisplay)
        navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    else
        goHomeClosingPlayer();
    m_hasPerformedInitialDisplay = true;
    present(std::move(screen), animated, std::move(completion));
}

bool NavigationContainer::presentInitialScreenIfNeeded() {
    if (m_hasPerformedInitialDisplay)
        return false;
    navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    return m_hasPerformedInitialDisplay;
}

void NavigationContainer::goHomeClosingPlayer() {
    navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
}

bool NavigationContainer::openPlayer(Destination destination, const QVariantMap& parameters, bool animated,
                                     bool handlesExit) {
    auto screen = m_registry.make(destination, parameters);
    // An open player closes before the new one opens, always over home.
    goHomeClosingPlayer();
    if (!screen) {
        LOG_ERROR("Failed to init PlayerViewController");
        return false;
    }
    if (auto* player = dynamic_cast<PlayerScreenDelegate*>(screen->controller.get()); player && handlesExit) {
        QPointer<NavigationContainer> self(this);
        player->willClose = [self, animated](const PlayerExit& exit) {
            if (self)
                self->playerWillClose(exit, animated);
        };
    }
    present(std::move(*screen), animated);
    return true;
}

void NavigationContainer::playerWillClose(const PlayerExit& exit, bool animated) {
    if (!exit.success) {
        goHomeClosingPlayer();
        return;
    }
    if (!exit.showName || exit.showName->isEmpty()) {
        LOG_ERROR("Show name missing from show");
        return;
    }
    auto page = m_registry.make(Destination::showDetail, {{QStringLiteral("show-title"), *exit.showName}});
    if (!page) {
        goHomeClosingPlayer();
        return;
    }
    navigateToShowsMenuItem(std::move(*page), std::nullopt, animated);
}

void NavigationContainer::navigateToVODPlayer(const QString& videoGuid, const QString& origin,
                                              bool suppressTrialUsePrompt, bool animated) {
    openPlayer(Destination::vodPlayer,
               {{QStringLiteral("videoGuid"), videoGuid},
                {QStringLiteral("origin"), origin},
                {QStringLiteral("suppressTrialUsePrompt"), suppressTrialUsePrompt}},
               animated, true);
}

void NavigationContainer::navigateToVODPlayerWithResume(const QString& videoGuid, const QString& origin,
                                                        bool suppressTrialUsePrompt,
                                                        std::optional<int> resumeFrom, bool animated) {
    if (!resumeFrom) {
        LOG_ERROR("Failed to init PlayerViewController");
        goHomeClosingPlayer();
        return;
    }
    openPlayer(Destination::vodPlayer,
               {{QStringLiteral("videoGuid"), videoGuid},
                {QStringLiteral("origin"), origin},
                {QStringLiteral("suppressTrialUsePrompt"), suppressTrialUsePrompt},
                {QStringLiteral("resumeFrom"), *resumeFrom}},
               animated, true);
}

void NavigationContainer::navigateToVODPlayerWithResume(const Video& video, const QString& origin,
                                                        bool animated) {
    if (!video.guid) {
        LOG_ERROR("Failed to init PlayerViewController or show name nil");
        goHomeClosingPlayer();
        return;
    }
    openPlayer(Destination::vodPlayer,
               {{QStringLiteral("videoGuid"), QString::fromStdString(*video.guid)},
                {QStringLiteral("origin"), origin}},
               animated, true);
}

void NavigationContainer::navigateToLivePlayer(const QString& origin, bool animated) {
    openPlayer(Destination::livePlayer, {{QStringLiteral("origin"), origin}}, animated, false);
}

void NavigationContainer::splashPresented() {
    if (m_didPresentSplash)
        return;
    m_didPresentSplash = true;
    emit splashChanged();
}

void NavigationContainer::splashScreenCompleted() {
    if (m_didDismissSplash)
        return;
    m_didDismissSplash = true;
    const bool queued = m_hooks.hasQueuedLink && m_hooks.hasQueuedLink();
    if (m_hooks.postSplashTasks)
        m_hooks.postSplashTasks();
    if (queued && m_hooks.serviceQueuedLink) {
        m_hooks.serviceQueuedLink();
        // A link whose endpoint installed no screen must not leave the frame empty.
        if (m_entries.empty())
            presentInitialScreenIfNeeded();
    } else if (!m_hasPerformedInitialDisplay) {
        navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, true);
        m_hasPerformedInitialDisplay = true;
        emit initialLaunchAnimationRequested();
    }
    m_splashRemoved = true;
    emit splashChanged();
}

void NavigationContainer::showCastControls(bool show) {
    m_castControlsShown = show;
    emit alphasChanged();
}

void NavigationContainer::setStatusBarVisible(bool visible) {
    m_statusBarHidden = !visible;
    emit alphasChanged();
}

void NavigationContainer::setMenuAlpha(qreal menuAlpha, qreal otherIconsAlpha) {
    m_menuAlpha = menuAlpha;
    m_otherIconsAlpha = otherIconsAlpha;
    emit alphasChanged();
}

void NavigationContainer::setHomeAndBackButtonsAlpha(qreal homeAlpha, qreal backAlpha) {
    m_homeAlpha = homeAlpha;
    m_backAlpha = backAlpha;
    emit alphasChanged();
}

void NavigationContainer::setHeaderSecondaryButtonsAlpha(qreal alpha) {
    m_headerSecondaryAlpha = alpha;
    emit alphasChanged();
}

void NavigationContainer::reportChromeGeometry(bool bottomMenu, qreal homeBottom, qreal headerBottom,
                                               qreal menuTop, qreal menuBottom, qreal menuTrailing,
                                               qreal bottomMenuTop, qreal bottomMenuHeight) {
    m_menuPosition = bottomMenu ? MenuPosition::bottomHorizontal : MenuPosition::leftVertical;
    m_geometry = {homeBottom,   headerBottom,  menuTop,         menuBottom,
                  menuTrailing, bottomMenuTop, bottomMenuHeight};
}

qreal NavigationContainer::homeButtonVisibleBottomY() const {
    return m_geometry.homeButtonVisibleBottomY;
}
qreal NavigationContainer::headerBottomY() const {
    return m_geometry.headerBottomY;
}
qreal NavigationContainer::leftVerticalMenuBottomY() const {
    return m_geometry.leftVerticalMenuBottomY;
}
qreal NavigationContainer::leftVerticalMenuTrailingX() const {
    return m_geometry.leftVerticalMenuTrailingX;
}
qreal NavigationContainer::bottomHorizontalMenuTopY() const {
    return m_geometry.bottomHorizontalMenuTopY;
}
qreal NavigationContainer::bottomHorizontalMenuHeight() const {
    return m_geometry.bottomHorizontalMenuHeight;
}
qreal NavigationContainer::leftVerticalMenuTopY() const {
    return m_geometry.leftVerticalMenuTopY;
}

} // namespace ostrel
