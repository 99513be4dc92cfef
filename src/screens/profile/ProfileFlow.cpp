#include "ProfileFlow.h"

#include "ProfileScreen.h"
#include "ui/modal/ModalStack.h"

#include <QCoreApplication>
#include <QTimer>

namespace ostrel {

ProfileFlow::ProfileFlow(std::function<void(std::function<void()>)> close, ModalStack* modals,
                         QObject* parent)
    : QAbstractListModel(parent)
    , m_close(std::move(close))
    , m_modals(modals) {}

ProfileFlow::~ProfileFlow() {
    // The page has gone with the flow: a screen still waiting on something is told it disappears,
    // and nothing it sets off may change the flow any more.
    m_closing = true;
    auto layers = std::move(m_layers);
    m_layers.clear();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        (*it).screen->willDisappear();
}

int ProfileFlow::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : depth();
}

QVariant ProfileFlow::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= depth())
        return {};
    const Layer& layer = m_layers[static_cast<size_t>(index.row())];
    switch (role) {
    case PageRole:
        return layer.page;
    case ControllerRole:
        return QVariant::fromValue(static_cast<QObject*>(layer.screen.get()));
    case SeeThroughRole:
        return layer.seeThrough;
    case CoveredRole: {
        // An opaque screen above hides this one; the page need not draw it.
        for (size_t i = static_cast<size_t>(index.row()) + 1; i < m_layers.size(); ++i)
            if (!m_layers[i].seeThrough)
                return true;
        return false;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileFlow::roleNames() const {
    return {{PageRole, "page"},
            {ControllerRole, "controller"},
            {SeeThroughRole, "seeThrough"},
            {CoveredRole, "covered"}};
}

void ProfileFlow::setModalId(int id) {
    if (m_modalId == id)
        return;
    m_modalId = id;
    emit modalIdChanged();
}

ProfileScreen* ProfileFlow::top() const {
    return m_layers.empty() ? nullptr : m_layers.back().screen.get();
}

ProfileScreen* ProfileFlow::at(int index) const {
    return index >= 0 && index < depth() ? m_layers[static_cast<size_t>(index)].screen.get() : nullptr;
}

int ProfileFlow::indexOf(const ProfileScreen* screen) const {
    for (int i = 0; i < depth(); ++i)
        if (m_layers[static_cast<size_t>(i)].screen.get() == screen)
            return i;
    return -1;
}

bool ProfileFlow::contains(const ProfileScreen* screen) const {
    return indexOf(screen) >= 0;
}

ProfileScreen* ProfileFlow::presenterOf(const ProfileScreen* screen) const {
    return at(indexOf(screen) - 1);
}

void ProfileFlow::refreshCovered() {
    if (!m_layers.empty())
        emit dataChanged(index(0), index(depth() - 1), {CoveredRole});
}

void ProfileFlow::present(std::unique_ptr<ProfileScreen> screen, const QUrl& page, bool seeThrough) {
    if (!screen || m_closing)
        return;
    if (ProfileScreen* covered = top(); covered && !seeThrough)
        covered->willDisappear();
    ProfileScreen* shown = screen.get();
    shown->attach(this);
    beginInsertRows({}, depth(), depth());
    m_layers.push_back({std::move(screen), page, seeThrough});
    endInsertRows();
    refreshCovered();
    emit depthChanged();
    shown->load();
    shown->willAppear();
}

void ProfileFlow::removeFrom(int index) {
    while (depth() > index) {
        const int last = depth() - 1;
        beginRemoveRows({}, last, last);
        // The page goes with this turn and its screen with the next, so the page's bindings
        // never see the screen vanish.
        ProfileScreen* retired = m_layers.back().screen.release();
        m_layers.pop_back();
        endRemoveRows();
        m_retired.emplace_back(retired);
        QTimer::singleShot(0, retired, [retired] { retired->deleteLater(); });
        // Told once it is out of the flow, so that what it sets off (a cancelled log-in's answer)
        // finds it gone and the flow unchanged beneath it.
        retired->willDisappear();
    }
    std::erase_if(m_retired, [](const QPointer<QObject>& r) { return r.isNull(); });
    refreshCovered();
    emit depthChanged();
}

void ProfileFlow::dismiss(const ProfileScreen* screen, std::function<void()> completion) {
    const int index = indexOf(screen);
    if (index < 0 || m_closing) {
        if (completion)
            QTimer::singleShot(0, this, std::move(completion));
        return;
    }
    ProfileScreen* before = top();
    removeFrom(index);
    // The screen uncovered takes its part back, also when a see-through screen had only lain over it.
    if (ProfileScreen* uncovered = top(); uncovered && uncovered != before)
        uncovered->willAppear();
    // The page closes only once no dismissal's completion is still to run, since any of them may
    // show the next screen.
    ++m_pendingDismissals;
    QTimer::singleShot(0, this, [this, completion = std::move(completion)] {
        if (completion)
            completion();
        --m_pendingDismissals;
        closeIfEmpty();
    });
}

void ProfileFlow::closeIfEmpty() {
    if (m_layers.empty() && !m_closing && m_pendingDismissals == 0)
        dismissAll();
}

void ProfileFlow::dismissAll(std::function<void()> completion) {
    if (!completion)
        completion = [] {};
    if (m_closing) {
        // The caller's completion, run whatever becomes of the flow.
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(completion));
        return;
    }
    removeFrom(0);
    m_closing = true;
    if (m_close) {
        m_close(std::move(completion));
    } else if (m_modals && m_modalId > 0) {
        // The page is a modal screen: it goes, and the completion follows once it has.
        const int id = m_modalId;
        m_modals->whenDismissed(id, std::move(completion));
        m_modals->dismiss(id);
    } else {
        // The caller's completion, run whatever becomes of the flow.
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(completion));
    }
}

} // namespace ostrel
