#include "screens/navigation/ScreenStack.h"

#include "foundation/Log.h"
#include "screens/navigation/NavigationChrome.h"
#include "screens/navigation/ScreenTransitionAnimator.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>
#include <utility>

namespace ostrel {

NavigationScreenDelegate* ScreenStack::screenDelegate(QObject* controller) {
    return dynamic_cast<NavigationScreenDelegate*>(controller);
}

ScreenStack::ScreenStack(NavigationChrome& chrome, Clock& animationClock, QObject* parent)
    : QObject(parent)
    , m_chrome(chrome)
    , m_animationClock(animationClock) {}

ScreenStack::~ScreenStack() {
    release();
}

void ScreenStack::release() {
    // The transition goes before the pages it may still refer to.
    m_transition.reset();
    m_finishedTransition.reset();
    m_transitionPending = false;
    m_chrome.setTransitionAnimationRunning(false);
    m_shownItem = nullptr;
    m_retired.clear();
    m_discarded.clear();
    while (!m_entries.empty())
        m_entries.pop_back();
}

void ScreenStack::reportContentInsets(qreal top, qreal bottom) {
    if (qFuzzyCompare(top, m_insetTop) && qFuzzyCompare(bottom, m_insetBottom))
        return;
    m_insetTop = top;
    m_insetBottom = bottom;
    if (!m_stackView)
        return;
    for (QQuickItem* page : m_stackView->childItems())
        layOutPage(page);
}

void ScreenStack::adopt(QQuickItem* item) {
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
void ScreenStack::layOutPage(QQuickItem* item) const {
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

NavigationScreenDelegate* ScreenStack::topDelegate() const {
    return m_entries.empty() ? nullptr : screenDelegate(m_entries.back()->screen.controller.get());
}

std::unique_ptr<ScreenStack::Entry> ScreenStack::makeEntry(Screen screen) {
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
        delegate->setChromeObserver([this] { updateTitle(); });
    return entry;
}

void ScreenStack::push(std::unique_ptr<Entry> entry) {
    m_entries.push_back(std::move(entry));
    updateTitle();
}

bool ScreenStack::pop() {
    if (m_entries.size() < 2)
        return false;
    m_retired.push_back(std::move(m_entries.back()));
    m_entries.pop_back();
    updateTitle();
    return true;
}

void ScreenStack::replace(Entries entries) {
    for (auto& old : m_entries)
        m_retired.push_back(std::move(old));
    m_entries = std::move(entries);
    updateTitle();
}

void ScreenStack::closePopups() {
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

void ScreenStack::updateTitle() {
    const QString before = m_title;
    m_title.clear();
    if (auto* delegate = topDelegate())
        m_title = delegate->screenTitle().value_or(QString());
    // A title that becomes known while its screen shows goes straight to the header.
    if (!m_chrome.transitionAnimationRunning() && m_shownItem && !m_entries.empty() &&
        m_entries.back()->item.get() == m_shownItem && before != m_title && m_entries.size() == 1)
        m_chrome.setHeaderTitle(m_title);
    emit topChanged();
}

void ScreenStack::showTop(bool animated) {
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
    m_transition = std::make_unique<ScreenTransitionAnimator>(
        m_chrome, m_animationClock, m_shownItem, target, screenDelegate(top.screen.controller.get()),
        top.screen.destination == Destination::home, depth());
    m_chrome.setTransitionAnimationRunning(true);
    QPointer<QQuickItem> to(target);
    // The pipelines outlive the stack when it goes mid-transition.
    m_transition->animateTransition(m_lifetime.bind([this, to] {
        m_shownItem = to;
        // Played out: a page shown from now on shows at once. Deleting the animator inside its own
        // last step would pull the floor away, so it goes in a later turn.
        m_finishedTransition = std::move(m_transition);
        QMetaObject::invokeMethod(
            this, [this] { transitionCompleted(); }, Qt::QueuedConnection);
    }));
}

void ScreenStack::transitionCompleted() {
    m_finishedTransition.reset();
    std::erase_if(m_retired,
                  [this](const std::unique_ptr<Entry>& entry) { return entry->item.get() != m_shownItem; });
    if (std::exchange(m_transitionPending, false))
        showTop(std::exchange(m_pendingAnimated, false));
    // Only now is the top page the one shown, unless another transition has just begun: till then
    // a navigation that waits for the transition to end would find the last page still there.
    if (!m_transition)
        m_chrome.setTransitionAnimationRunning(false);
}

void ScreenStack::switchImmediately(QQuickItem* target) {
    // Showing a page runs its code, which may navigate at once (a page that opens another as it
    // appears). Nothing here holds on to the stack while it does: the header is read first, the
    // pages are walked as a copy, and a navigation made meanwhile follows once this one is over.
    auto* last = topDelegate();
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
        m_chrome.setHeaderToInitialDisplayState();
        m_chrome.setHeaderTitle(last ? last->screenTitle() : std::nullopt);
    } else {
        m_chrome.setHeaderToSecondLevel();
    }
    m_chrome.setHeaderGradient(last ? last->navigationGradient() : std::nullopt);
    m_chrome.setMenuAlpha(1, 1);
    if (std::exchange(m_transitionPending, false))
        showTop(std::exchange(m_pendingAnimated, false));
}

} // namespace ostrel
