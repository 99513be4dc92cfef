/*
 * Lends one long-lived view to whichever place asks for it and keeps the library's hold on it in
 * step. Assigning lays the view into the place and then hands it to the library; taking back has
 * the library let go first and then lifts the view out of the scene.
 */
#include "nimbrel/playback/PlayerContainerViewManager.h"

#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"

#include <QQuickItem>

namespace ostrel {

namespace {
std::string flagText(bool assigned) {
    return std::string("viewWasAssignedToNimbrel=") + (assigned ? "true" : "false");
}
} // namespace

PlayerContainerViewManager::PlayerContainerViewManager(Nimbrel& nimbrel, QObject* parent)
    : QObject(parent)
    , m_nimbrel(nimbrel)
    , m_view(std::make_unique<QQuickItem>()) {
    m_view->setObjectName(QStringLiteral("playerContainerView"));
}

PlayerContainerViewManager::~PlayerContainerViewManager() {
    LOG_DEBUG("#### PlayerContainerViewManager.deinit called");
    // The body runs before the members are destroyed, so the library drops the view while it still
    // exists. The facade must therefore outlive this object.
    if (m_assigned)
        m_nimbrel.assignContainerView(nullptr);
}

void PlayerContainerViewManager::fill(QQuickItem* place) {
    if (place == m_place) {
        m_view->setSize(place->size()); // the picture keeps its place in the scene
        return;
    }
    // Drops the old place's size connections; otherwise that place would go on resizing the view
    // from afar.
    leave();
    m_place = place;
    // This sets the visual parent, not the owner: the view outlives a place that is deleted.
    m_view->setParentItem(place);
    m_view->setPosition({0, 0});
    m_view->setSize(place->size());
    QQuickItem* view = m_view.get();
    m_width =
        connect(place, &QQuickItem::widthChanged, view, [view, place] { view->setWidth(place->width()); });
    m_height =
        connect(place, &QQuickItem::heightChanged, view, [view, place] { view->setHeight(place->height()); });
}

void PlayerContainerViewManager::leave() {
    disconnect(m_width);
    disconnect(m_height);
    m_place.clear();
    m_view->setParentItem(nullptr);
}

void PlayerContainerViewManager::assignContainerView(QQuickItem* place) {
    if (!place)
        return;
    fill(place);
    m_nimbrel.assignContainerView(m_view.get());
    m_assigned = true;
    LOG_VERBOSE(flagText(m_assigned));
}

// While the library holds the view, a different place is ignored too; moving the view takes
// assignContainerView() or a takeBack() first.
void PlayerContainerViewManager::assignContainerViewAsNeeded(QQuickItem* place) {
    LOG_VERBOSE(flagText(m_assigned));
    if (m_assigned)
        return;
    assignContainerView(place);
}

// If screen B was given the view before screen A takes back its own place, A's late call returns
// early and B keeps the picture.
void PlayerContainerViewManager::takeBack(QQuickItem* place) {
    // A place that has gone meanwhile has taken nothing of the view's with it.
    if (m_place && m_place != place)
        return;
    if (m_assigned)
        m_nimbrel.assignContainerView(nullptr);
    m_assigned = false;
    leave();
}

} // namespace ostrel
