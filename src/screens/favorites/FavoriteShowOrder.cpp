#include "screens/favorites/FavoriteShowOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace ostrel {
namespace {

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The root collation order. Qt takes the root and C locales for plain code point order, and
// English adds nothing to the root order, so it stands for it.
const QCollator& rootCollator() {
    static const QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    return collator;
}

} // namespace

bool sortTitleBefore(const QString& a, const QString& b) {
    if (isAscii(a) && isAscii(b))
        return a.toLatin1() < b.toLatin1();
    return rootCollator().compare(a, b) < 0;
}

std::vector<int> orderedBySortTitle(const std::vector<QString>& titles) {
    std::vector<int> order;
    order.reserve(titles.size());
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        // After every title it does not go before, so equal titles keep their order.
        auto place = order.end();
        while (place != order.begin() && sortTitleBefore(titles[i], titles[*(place - 1)]))
            --place;
        order.insert(place, i);
    }
    return order;
}

} // namespace ostrel
