#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

class ModalStack;
class ProfileScreen;

/// The screens of one profile flow, shown over one another in one modal page: each screen was
/// presented by the one beneath it, covering it (an opaque layer) or drawn over it (a
/// see-through one, such as an error screen's or the Facebook sign-up's dimmed backdrop).
/// Dismissing a screen takes it and everything above it away; the page closes once no screen is
/// left after the dismissal's completion has run, so a completion may present the next one.
class ProfileFlow : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile destinations")
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged FINAL)
    Q_PROPERTY(int modalId READ modalId WRITE setModalId NOTIFY modalIdChanged FINAL)
public:
    enum Role { PageRole = Qt::UserRole + 1, ControllerRole, SeeThroughRole, CoveredRole };

    /// `close` takes the whole page away and runs its completion once it has gone; without one
    /// the flow dismisses its modal page by its id.
    explicit ProfileFlow(std::function<void(std::function<void()>)> close = {}, ModalStack* modals = nullptr,
                         QObject* parent = nullptr);
    ~ProfileFlow() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int depth() const { return static_cast<int>(m_layers.size()); }
    int modalId() const { return m_modalId; }
    void setModalId(int id);
    ProfileScreen* top() const;
    ProfileScreen* at(int index) const;
    /// The screen that presented this one; none for the first.
    ProfileScreen* presenterOf(const ProfileScreen* screen) const;
    /// The first screen of the layer group this one belongs to (see `present`).
    bool contains(const ProfileScreen* screen) const;

    /// Shows the screen over the top one: loads it, then tells it it is about to appear. An
    /// opaque screen first tells the one it covers that it disappears.
    void present(std::unique_ptr<ProfileScreen> screen, const QUrl& page, bool seeThrough);
    /// Takes the screen and every screen above it away (top first, each told it disappears),
    /// tells the new top screen it is about to appear, then runs the completion on the next turn.
    void dismiss(const ProfileScreen* screen, std::function<void()> completion = {});
    /// Takes every screen away and closes the page; the completion runs once it has gone.
    void dismissAll(std::function<void()> completion = {});

signals:
    void depthChanged();
    void modalIdChanged();

private:
    struct Layer {
        std::unique_ptr<ProfileScreen> screen;
        QUrl page;
        bool seeThrough = false;
    };
    int indexOf(const ProfileScreen* screen) const;
    void removeFrom(int index);
    void closeIfEmpty();
    void refreshCovered();

    std::function<void(std::function<void()>)> m_close;
    ModalStack* m_modals;
    std::vector<Layer> m_layers;
    /// Screens taken away, deleted a turn after their pages.
    std::vector<QPointer<QObject>> m_retired;
    int m_modalId = 0;
    int m_pendingDismissals = 0;
    bool m_closing = false;
};

} // namespace ostrel
