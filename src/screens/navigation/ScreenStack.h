#pragma once

#include "foundation/LifetimeGuard.h"
#include "ui/navigation/Screen.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <memory>
#include <vector>

namespace ostrel {

class Clock;
class NavigationChrome;
class NavigationScreenDelegate;
class ScreenTransitionAnimator;

/// The stack of screens of the container's child area and the pages that draw them: makes each
/// screen's page in the stack's area, lays it out between the bars, and switches the shown page
/// at once or through a transition. A stack that replaces another keeps the old pages until
/// the transition has drawn the new one.
class ScreenStack : public QObject {
    Q_OBJECT

public:
    struct Entry {
        Screen screen;
        std::unique_ptr<QQuickItem> item;
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

    ScreenStack(NavigationChrome& chrome, Clock& animationClock, QObject* parent = nullptr);
    ~ScreenStack() override;
    /// Takes down the transition and every page.
    void release();

    /// The area that shows the stack.
    void attach(QQuickItem* stackView) { m_stackView = stackView; }
    /// How far the bars reach into the stack's area.
    void reportContentInsets(qreal top, qreal bottom);
    /// The page of `screen`, made hidden in the stack's area; none, logged, when it cannot load.
    std::unique_ptr<Entry> makeEntry(Screen screen);

    void push(std::unique_ptr<Entry> entry);
    /// Takes off the top screen (never the last); false when there is one or none.
    bool pop();
    /// The old screens stay until the new top is drawn.
    void replace(Entries entries);
    /// Closes, without their fade, the popups the pages opened over the window (a peek): they
    /// would otherwise stay, and answer taps, over the screens that replace them.
    void closePopups();
    /// Draws the top screen: at once, or through a transition; one arriving while another plays
    /// hurries that one and follows it.
    void showTop(bool animated);

    bool empty() const { return m_entries.empty(); }
    int depth() const { return static_cast<int>(m_entries.size()); }
    /// The top screen; the stack must not be empty.
    const Screen& top() const { return m_entries.back()->screen; }
    /// The top screen's controller as the chrome sees it, if it is one.
    NavigationScreenDelegate* topDelegate() const;
    /// The page now drawn in the child area.
    QQuickItem* shownItem() const { return m_shownItem; }
    /// The top screen's title as it says.
    QString title() const { return m_title; }

    static NavigationScreenDelegate* screenDelegate(QObject* controller);

signals:
    /// The top screen or its title changed.
    void topChanged();

private:
    void updateTitle();
    void layOutPage(QQuickItem* item) const;
    void adopt(QQuickItem* item);
    void switchImmediately(QQuickItem* target);
    void transitionCompleted();

    NavigationChrome& m_chrome;
    Clock& m_animationClock;
    QPointer<QQuickItem> m_stackView;
    qreal m_insetTop = 0;
    qreal m_insetBottom = 0;
    QPointer<QQuickItem> m_shownItem;
    std::unique_ptr<ScreenTransitionAnimator> m_transition;
    /// The transition that has just played out, kept until its last step is over.
    std::unique_ptr<ScreenTransitionAnimator> m_finishedTransition;
    bool m_transitionPending = false;
    bool m_pendingAnimated = false;
    /// The pages are being shown or hidden without a transition (their own code may run).
    bool m_switching = false;
    QString m_title;
    Entries m_entries;
    Entries m_retired;
    /// Retired screens dropped without a transition, destroyed once the event that dropped them
    /// is over: it may be a handler of the very page going (a tile's tap that opens the player).
    Entries m_discarded;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
