#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QQuickItem;

namespace ostrel {

class Nimbrel;

/// The one view the video library draws its player into, kept for the whole run, so that every
/// screen showing the library's picture reuses it. A screen lends the view a place: the view
/// fills that item and is handed to the library. When the screen takes it back, the library lets
/// go of it and drops what it drew there, and the view waits, outside any scene, for the next.
class PlayerContainerViewManager : public QObject {
public:
    explicit PlayerContainerViewManager(Nimbrel& nimbrel, QObject* parent = nullptr);
    ~PlayerContainerViewManager() override;

    QQuickItem* containerView() const { return m_view.get(); }
    /// The library holds the view now.
    bool viewWasAssignedToNimbrel() const { return m_assigned; }

    /// Lays the view over `place`, filling it, and hands it to the library, again if it has it.
    void assignContainerView(QQuickItem* place);
    /// The hand-over, only while the library does not hold the view yet.
    void assignContainerViewAsNeeded(QQuickItem* place);
    /// The screen that lent `place` is done with the picture. Nothing happens when the view lies
    /// in another place by now.
    void takeBack(QQuickItem* place);

private:
    void fill(QQuickItem* place);
    void leave();

    Nimbrel& m_nimbrel;
    std::unique_ptr<QQuickItem> m_view;
    QPointer<QQuickItem> m_place;
    // The view follows its place's size while it lies there.
    QMetaObject::Connection m_width;
    QMetaObject::Connection m_height;
    bool m_assigned = false;
};

} // namespace ostrel
