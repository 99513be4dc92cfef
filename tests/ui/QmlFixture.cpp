/*
 * Compiles QML text inside a test: create() builds the object on the fixture's engine, and show()
 * also puts it in a window and runs events so that pending updates are handled. show() sets `root`
 * and `window`, which the two lookups read, so they return null before it has run.
 */
#include "QmlFixture.h"

#include <QCoreApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)

namespace ostrel::testing {

QmlFixture::QmlFixture() {
    engine.addImportPath(QStringLiteral("qrc:/"));
}

QmlFixture::~QmlFixture() {
    // The window shows the root item but does not own it. The root goes first, then the window,
    // and the engine last, as a member destroyed after this body.
    delete root;
    window.reset();
}

QObject* QmlFixture::create(const QByteArray& qml) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Inline.qml")));
    QObject* object = component.create();
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

QQuickItem* QmlFixture::show(const QByteArray& qml, QSize size) {
    window = std::make_unique<QQuickWindow>();
    window->resize(size);
    root = create(qml);
    auto* item = qobject_cast<QQuickItem*>(root);
    if (!item)
        return nullptr;
    item->setParentItem(window->contentItem());
    item->setSize(QSizeF(size));
    window->show();
    processEvents();
    return item;
}

QQuickItem* QmlFixture::find(const char* objectName) const {
    return root ? root->findChild<QQuickItem*>(QString::fromLatin1(objectName)) : nullptr;
}

namespace {
QQuickItem* searchByText(QQuickItem* item, const QString& text) {
    // Only buttons match, so a label with the same text is passed over.
    if (item->property("text").toString() == text && item->inherits("QQuickAbstractButton"))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = searchByText(child, text))
            return found;
    }
    return nullptr;
}
} // namespace

QQuickItem* QmlFixture::findByText(const QString& text) const {
    return window ? searchByText(window->contentItem(), text) : nullptr;
}

void QmlFixture::processEvents(int times) {
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

} // namespace ostrel::testing
