#include "ui/style/Style.h"

#include "ui/modal/UiServices.h"
#include "ui/style/DeviceProfile.h"
#include "ui/style/ThemeObject.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace ostrel {
namespace {

// The next object up the tree an item's style comes from. A popup's content is reparented to
// the window's overlay, so it continues from the item the popup belongs to.
QObject* up(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (QObject* owner = item->parent(); owner && owner->inherits("QQuickPopup"))
            return owner;
        if (item->parentItem())
            return item->parentItem();
        if (item->window() && item == item->window()->contentItem())
            return item->window();
        return item->parent();
    }
    if (object->inherits("QQuickPopup")) {
        if (auto* item = object->property("parent").value<QQuickItem*>())
            return item;
    }
    return object->parent();
}

// The engine that made the object, or the one that made the nearest object above it.
QQmlEngine* engineOf(QObject* object) {
    for (QObject* o = object; o; o = up(o)) {
        if (QQmlEngine* engine = qmlEngine(o))
            return engine;
    }
    return nullptr;
}

ThemeObject* themeOf(QObject* object) {
    QQmlEngine* engine = engineOf(object);
    if (!engine)
        return nullptr;
    return engine->singletonInstance<ThemeObject*>(qmlTypeId("Ostrel.Ui", 1, 0, "Theme"));
}

} // namespace

StyleAttached::StyleAttached(QObject* owner)
    : QObject(owner)
    , m_owner(owner) {
    // The device, and the names other items give their styles, are those of the owner's engine.
    if (QQmlEngine* engine = engineOf(owner)) {
        m_ui = &UiServices::of(*engine);
        m_device = &m_ui->device();
        connect(m_ui, &UiServices::styleNamesChanged, this, &StyleAttached::resolve);
        connect(m_device, &DeviceProfile::changed, this, &StyleAttached::metricsChanged);
    }
    if (auto* item = qobject_cast<QQuickItem*>(owner)) {
        connect(item, &QQuickItem::parentChanged, this, &StyleAttached::resolve);
        connect(item, &QQuickItem::windowChanged, this, &StyleAttached::trackWindow);
    } else if (owner->inherits("QQuickPopup")) {
        connect(owner, SIGNAL(parentChanged()), this, SLOT(resolve()));
    }
    trackWindow();
    resolve();
}

StyleAttached* StyleAttached::nearest(QObject* object) {
    for (QObject* o = object ? up(object) : nullptr; o; o = up(o)) {
        if (auto* attached = qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(o, false)))
            return attached;
    }
    return nullptr;
}

QString StyleAttached::name() const {
    return m_own ? QString::fromUtf8(screenStyleTypeName(*m_own).data()) : QString();
}

void StyleAttached::setName(const QString& name) {
    const auto type = screenStyleTypeFromName(name.toStdString());
    if (type == m_own)
        return;
    m_own = type;
    emit nameChanged();
    if (m_ui)
        emit m_ui->styleNamesChanged();
}

ScreenStyleObject* StyleAttached::style() const {
    if (m_style)
        return m_style;
    ThemeObject* theme = themeOf(m_owner);
    return theme ? theme->common() : nullptr;
}

void StyleAttached::resolve() {
    StyleAttached* parent = nearest(m_owner);
    if (parent != m_parent) {
        if (m_parent)
            disconnect(m_parent, &StyleAttached::styleChanged, this, &StyleAttached::resolve);
        m_parent = parent;
        if (m_parent)
            connect(m_parent, &StyleAttached::styleChanged, this, &StyleAttached::resolve);
    }
    ThemeObject* theme = themeOf(m_owner);
    ScreenStyleObject* style = nullptr;
    const StyleAttached* definedBy = nullptr;
    if (m_own) {
        style = theme ? theme->style(*m_own) : nullptr;
        definedBy = this;
    } else if (m_parent) {
        style = m_parent->style();
        definedBy = m_parent->m_definedBy;
    }
    if (style == m_style && definedBy == m_definedBy)
        return;
    m_style = style;
    m_definedBy = definedBy;
    emit styleChanged();
}

void StyleAttached::trackWindow() {
    QQuickWindow* window = nullptr;
    if (auto* item = qobject_cast<QQuickItem*>(m_owner))
        window = item->window();
    else if (auto* w = qobject_cast<QQuickWindow*>(m_owner))
        window = w;
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    // An item taken out of the window is not drawn, and a list's rows leave it by the dozen as
    // they are recycled or deleted: their metrics are told again when they are next shown.
    if (!m_window)
        return;
    connect(m_window, &QWindow::widthChanged, this, &StyleAttached::metricsChanged);
    connect(m_window, &QWindow::heightChanged, this, &StyleAttached::metricsChanged);
    emit metricsChanged();
}

QSizeF StyleAttached::windowSize() const {
    return m_window ? QSizeF(m_window->size()) : QSizeF();
}

int StyleAttached::sizeClass() const {
    const auto sizeClass = sizeClassForWindow(m_device ? m_device->kind() : DeviceKind::phone, windowSize());
    return static_cast<int>(sizeClass.value_or(SizeClass::CxR));
}

bool StyleAttached::compactWidth() const {
    const int c = sizeClass();
    return c == static_cast<int>(SizeClass::CxC) || c == static_cast<int>(SizeClass::CxR);
}

bool StyleAttached::landscape() const {
    const QSizeF size = windowSize();
    return size.width() > size.height();
}

bool StyleAttached::tablet() const {
    return m_device && m_device->isTablet();
}

} // namespace ostrel
