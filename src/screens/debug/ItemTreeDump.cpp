#include "screens/debug/ItemTreeDump.h"

#include <QQuickItem>

#include <cstdio>

namespace ostrel {

namespace {
QString truth(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void visit(const QQuickItem& item, int depth, int maxDepth,
           const std::function<QString(const QQuickItem&)>& describe, QString& out) {
    QString className = QString::fromLatin1(item.metaObject()->className());
    className = className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
    out += QStringLiteral("   | ").repeated(depth) + QLatin1Char('<') + className + QStringLiteral(": 0x") +
           QStringLiteral("%1").arg(reinterpret_cast<quintptr>(&item), 16, 16, QLatin1Char('0')) +
           QStringLiteral("; ") + describe(item) + QStringLiteral(">\n");
    if (depth + 1 >= maxDepth)
        return;
    for (const QQuickItem* child : item.childItems())
        visit(*child, depth + 1, maxDepth, describe, out);
}
} // namespace

QString itemSummary(const QQuickItem& item) {
    const auto number = [](qreal value) { return QString::number(value, 'g', 15); };
    const QObject* anchors = item.property("anchors").value<QObject*>();
    const bool anchored = anchors && anchors->property("fill").value<QObject*>();
    return QStringLiteral("frame = {{%1, %2}, {%3, %4}}; ")
               .arg(number(item.x()), number(item.y()), number(item.width()), number(item.height())) +
           QStringLiteral("visible: ") + truth(item.isVisible() && item.opacity() > 0) +
           QStringLiteral(" interactable: ") +
           truth(item.isEnabled() && item.acceptedMouseButtons() != Qt::NoButton) +
           QStringLiteral(" autolayout: ") + truth(anchored);
}

QString itemTreeDump(const QQuickItem& root, int maxDepth,
                     const std::function<QString(const QQuickItem&)>& describe) {
    QString out;
    visit(root, 0, maxDepth, describe, out);
    return out;
}

void printItemTree(const QQuickItem& root, int maxDepth) {
    std::fputs(itemTreeDump(root, maxDepth).toUtf8().constData(), stdout);
}

} // namespace ostrel
