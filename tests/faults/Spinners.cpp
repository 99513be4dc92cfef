#include "faults/Spinners.h"

#include "support/ItemSearch.h"

#include <QMetaObject>
#include <QQuickItem>

namespace ostrel::testing {
namespace {

// A QML type's class is named for its file, and a type made from it, or an instance that declares
// properties of its own, gets a class of its own named otherwise: its ancestry still leads to it.
// The ancestry is read here rather than through QObject::inherits, which is compiled into the test
// program without this function's exemption and would make the virtual call on a web page's item.
OSTREL_WALKS_WEB_ITEMS bool isSpinner(const QQuickItem* item) {
    for (const QMetaObject* type = item->metaObject(); type; type = type->superClass()) {
        const QLatin1String name(type->className());
        if (name.startsWith(QLatin1String("Spinner_QMLTYPE")) || name == QLatin1String("QQuickBusyIndicator"))
            return true;
    }
    return false;
}

OSTREL_WALKS_WEB_ITEMS void collect(QQuickItem* item, const QString& path, double opacity,
                                    std::vector<QString>& found) {
    opacity *= item->opacity();
    if (!item->isVisible() || opacity <= 0)
        return;
    const QString here = path + QLatin1Char('/') +
                         (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                       : item->objectName());
    if (isSpinner(item) && item->property("running").toBool())
        found.push_back(here);
    for (QQuickItem* child : item->childItems())
        collect(child, here, opacity, found);
}

} // namespace

std::vector<QString> turningSpinners(QQuickItem* root) {
    std::vector<QString> found;
    if (root)
        collect(root, QString(), 1.0, found);
    return found;
}

} // namespace ostrel::testing
