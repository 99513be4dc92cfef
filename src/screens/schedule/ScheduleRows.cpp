/*
 * Turns stored airings into the rows the schedule table shows. sanitizedListings repairs a list
 * sorted by start time, and ScheduleRow::listing makes a row of one airing with its texts already
 * formatted. updateLiveState and rowHeight then answer from the row alone, without going back to
 * the listing.
 */
#include "screens/schedule/ScheduleRows.h"

#include "foundation/Log.h"
#include "ui/text/Strings.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace ostrel {

QString hyphenatedRating(const QString& rating) {
    // The lookahead matches "TV" only where no hyphen follows, so "TV-PG" does not become
    // "TV--PG".
    static const QRegularExpression bare(QStringLiteral("TV(?!-)"));
    QString out = rating;
    return out.replace(bare, QStringLiteral("TV-"));
}

QString listingTime(const QDateTime& start, const QTimeZone& zone) {
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A fixed US locale keeps the am/pm mark independent of the system's language. 21:30 becomes
    // "09:30PM", then "09:30pm", and loses its zero below; 00:05 reads "12:05am".
    QString text = english.toString(start.toTimeZone(zone).time(), QStringLiteral("hh:mmAP")).toLower();
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

QString sectionHeaderText(ScheduleDayPart part) {
    if (part == ScheduleDayPart::latenight) {
        // Looked up on the first call and kept for the run.
        static const QString text = Strings::text(QStringLiteral("LATE-NIGHT"), QStringLiteral("LATE-NIGHT"));
        return text;
    }
    if (part == ScheduleDayPart::primetime) {
        static const QString text = Strings::text(QStringLiteral("PRIMETIME"), QStringLiteral("PRIMETIME"));
        return text;
    }
    return QStringLiteral("INVALID SECTION");
}

ScheduleRow ScheduleRow::listing(ScheduleDayPart part, const ScheduleListing& listing, const QTimeZone& zone,
                                 bool liveEnabled) {
    // The index path and expanded height stay unset and the live tile stays off here;
    // updateLiveState has to run before the tile can show.
    ScheduleRow row;
    row.dayPart = part;
    row.startDate = listing.startDate;
    row.endDate = listing.endDate;
    row.title = listing.programTitle;
    row.scheduleID = listing.id;
    row.showTitle = listing.seriesTitle;
    row.videoTitle = listing.programmeTitle;
    row.rating = listing.rating ? hyphenatedRating(*listing.rating) : QString();
    row.isAudioDescriptionAvailable = listing.audioDescription;
    row.description =
        !listing.programmeDescription.isEmpty() ? listing.programmeDescription : listing.seriesDescription;
    row.time = listingTime(listing.startDate, zone);
    row.liveEnabledInAppConfig = liveEnabled;
    return row;
}

ScheduleRow ScheduleRow::daySeparator(const QDateTime& start) {
    ScheduleRow row;
    row.kind = Kind::daySeparator;
    row.dayPart = ScheduleDayPart::latenight;
    // The scroll coordinator reads this date when the bar is the table's top row.
    row.startDate = start;
    return row;
}

bool ScheduleRow::updateLiveState(bool liveVideoAvailable, const QDateTime& now) {
    const bool old = shouldDisplayLiveTile;
    // Strict at both ends: an airing from 20:00 to 20:30 is live neither at 20:00 sharp nor at
    // 20:30, so two back-to-back airings are never live together.
    shouldDisplayLiveTile =
        isListing() && liveVideoAvailable && liveEnabledInAppConfig && startDate < now && now < endDate;
    return old != shouldDisplayLiveTile;
}

std::optional<double> ScheduleRow::rowHeight(const std::optional<IndexPath>& expanded,
                                             bool collapsable) const {
    if (!isListing())
        return ScheduleMetrics::daySeparatorHeight;
    if (!collapsable)
        return std::nullopt;
    // Two empty optionals compare equal, so a row needs its index path set to count as collapsed
    // while nothing is expanded.
    if (indexPath != expanded)
        return ScheduleMetrics::collapsableHeight;
    // Unset means that the table has to measure the row.
    return expandedHeight;
}

namespace {

QString clipped(const QString& text, const QString& id, const char* what) {
    if (text.size() <= ScheduleMetrics::longestText)
        return text;
    LOG_ERROR("Cutting the " + std::string(what) + " of schedule " + id.toStdString() + " from " +
              std::to_string(text.size()) + " characters");
    // 399 characters and the ellipsis make exactly the 400 allowed.
    return text.left(ScheduleMetrics::longestText - 1) + QChar(0x2026);
}

} // namespace

std::vector<ScheduleListing> sanitizedListings(std::vector<ScheduleListing> listings) {
    std::vector<ScheduleListing> kept;
    kept.reserve(listings.size());
    // Each listing is compared only with the last one kept, which is why the input must be in
    // ascending order of start.
    for (auto& l : listings) {
        const std::string id = l.id.toStdString();
        if (!l.startDate.isValid() || !l.endDate.isValid()) {
            LOG_ERROR("Dropping schedule " + id + ": it has no start or end time");
            continue;
        }
        if (l.endDate <= l.startDate) {
            LOG_ERROR("Dropping schedule " + id + ": it ends before it starts");
            continue;
        }
        // With 20:00 to 21:00 kept and a new airing at 20:30, the kept one now ends at 20:30. The
        // cut is made only when the new start is later, so the shortened listing still has a
        // positive length.
        if (!kept.empty() && l.startDate < kept.back().endDate) {
            ScheduleListing& before = kept.back();
            if (l.startDate <= before.startDate) {
                // Two airings at one time: the later in the list is the newer.
                LOG_ERROR("Dropping schedule " + before.id.toStdString() + ": " + id + " airs at its time");
                kept.pop_back();
            } else {
                LOG_ERROR("Cutting schedule " + before.id.toStdString() + " short where " + id + " starts");
                before.endDate = l.startDate;
            }
        }
        l.programTitle = clipped(l.programTitle, l.id, "title");
        if (l.seriesTitle)
            l.seriesTitle = clipped(*l.seriesTitle, l.id, "series title");
        if (l.programmeTitle)
            l.programmeTitle = clipped(*l.programmeTitle, l.id, "programme title");
        l.programmeDescription = clipped(l.programmeDescription, l.id, "description");
        l.seriesDescription = clipped(l.seriesDescription, l.id, "series description");
        kept.push_back(std::move(l));
    }
    return kept;
}

} // namespace ostrel
