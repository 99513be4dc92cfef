#pragma once

#include "ui/style/ScreenStyleObject.h"
#include "ui/theme/Vocabulary.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;
class QQuickWindow;

namespace ostrel {

class DeviceProfile;
class UiServices;

/// The inherited style of an item: the nearest container up the item tree that names a
/// screen style (`Style.name: "home"`) gives it. Containers without a name, or with a name that
/// is no style, are passed over; with none anywhere the common style answers. Popups hand the
/// style of the item they were opened from to their content. The same attached object answers
/// the item's size class and orientation, from the simulated device and its window's size.
class StyleAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(ostrel::ScreenStyleObject* style READ style NOTIFY styleChanged FINAL)
    Q_PROPERTY(bool defined READ defined NOTIFY styleChanged FINAL)
    Q_PROPERTY(int sizeClass READ sizeClass NOTIFY metricsChanged FINAL)
    Q_PROPERTY(bool compactWidth READ compactWidth NOTIFY metricsChanged FINAL)
    Q_PROPERTY(bool landscape READ landscape NOTIFY metricsChanged FINAL)
    Q_PROPERTY(bool tablet READ tablet NOTIFY metricsChanged FINAL)

public:
    explicit StyleAttached(QObject* owner);

    /// The raw name of this container's own style; empty when none or not a style name.
    QString name() const;
    void setName(const QString& name);
    /// Never null for an object of an engine (or under one); null for one outside every engine.
    ScreenStyleObject* style() const;
    /// True when a container up the tree names the style (not the common fallback).
    bool defined() const { return m_definedBy != nullptr; }
    int sizeClass() const;
    bool compactWidth() const;
    bool landscape() const;
    bool tablet() const;

    /// The nearest attached style above `object`, or none.
    static StyleAttached* nearest(QObject* object);

signals:
    void nameChanged();
    void styleChanged();
    void metricsChanged();

private:
    Q_SLOT void resolve();
    void trackWindow();
    QSizeF windowSize() const;

    QObject* m_owner;
    UiServices* m_ui = nullptr;
    DeviceProfile* m_device = nullptr;
    std::optional<ScreenStyleType> m_own;
    QPointer<StyleAttached> m_parent;
    QPointer<ScreenStyleObject> m_style;
    const StyleAttached* m_definedBy = nullptr;
    QPointer<QQuickWindow> m_window;
};

/// `Style.name`, `Style.style`, `Style.sizeClass`: the attached style of any item or popup.
class Style : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Style is an attached property")
    // Qualified, so that the module's type information names the attached type as it names the class.
    QML_ATTACHED(ostrel::StyleAttached)

public:
    static StyleAttached* qmlAttachedProperties(QObject* object) { return new StyleAttached(object); }
};

} // namespace ostrel
