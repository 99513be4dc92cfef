/*
 * Maps filters to names through one table, and to positions in a configured list of names. The
 * segment functions match names exactly; only requestedShowFilter ignores case. Nothing is kept
 * between calls.
 */
#include "screens/shows/ShowFilter.h"

namespace ostrel {

// A filter without a row here would get an empty name from rawValue and could not be found by
// name.
static constexpr std::pair<ShowFilter, const char*> kFilters[] = {
    {ShowFilter::shows, "Shows"},     {ShowFilter::novelas, "Novelas"},   {ShowFilter::current, "Current"},
    {ShowFilter::classic, "Classic"}, {ShowFilter::upcoming, "Upcoming"}, {ShowFilter::all, "All"},
};

QString rawValue(ShowFilter filter) {
    for (auto [value, raw] : kFilters)
        if (value == filter)
            return QString::fromLatin1(raw);
    return {};
}

std::optional<ShowFilter> showFilterFromRaw(const QString& raw) {
    for (auto [value, text] : kFilters)
        if (raw == QLatin1String(text))
            return value;
    return std::nullopt;
}

std::optional<ShowFilter> requestedShowFilter(const QString& name) {
    for (auto [value, text] : kFilters)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

ShowFilter filterForSegment(const std::optional<std::vector<QString>>& configured, int index) {
    QString name = QStringLiteral("All");
    // A negative index is ruled out before the cast size is compared, so it keeps "All" too.
    if (configured && index >= 0 && index < static_cast<int>(configured->size()))
        name = (*configured)[index];
    return showFilterFromRaw(name).value_or(ShowFilter::all);
}

ShowFilter initialFilter(const std::optional<std::vector<QString>>& configured) {
    if (!configured || configured->empty())
        return ShowFilter::all;
    return showFilterFromRaw(configured->front()).value_or(ShowFilter::all);
}

int segmentForFilter(const std::optional<std::vector<QString>>& configured, ShowFilter filter) {
    if (!configured || configured->empty())
        return 0;
    const QString name = rawValue(filter);
    for (size_t i = 0; i < configured->size(); ++i)
        if ((*configured)[i] == name)
            return static_cast<int>(i);
    // The round trip can change the filter: with "Shows" and "Classic" configured, novelas gives
    // segment 1, which filterForSegment reads back as classic.
    return static_cast<int>(configured->size()) - 1;
}

} // namespace ostrel
