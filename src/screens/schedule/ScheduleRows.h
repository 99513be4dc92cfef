#pragma once

#include "screens/schedule/ScheduleDayPart.h"
#include "ui/kit/IndexPath.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace ostrel {

/// One airing as the schedule receives it, read from the stored record.
struct ScheduleListing {
    QString id;
    QDateTime startDate, endDate;
    /// The programme's title, else the series', else the placeholder.
    QString programTitle;
    std::optional<QString> seriesTitle, programmeTitle;
    std::optional<QString> rating;
    bool audioDescription = false;
    /// Each empty when the record has no programme or series, or it has no description.
    QString programmeDescription, seriesDescription;
};

/// Fixed measures of the table's elements, in points.
namespace ScheduleMetrics {
constexpr double collapsableHeight = 75.0;
constexpr double nonCollapsableHeight = 165.0;
/// A row laid out whole: the room above its texts, between them and below them, and the height
/// of the audio-description mark beside the rating.
constexpr double textTop = 8.0;
constexpr double textGap = 2.0;
constexpr double textBottom = 10.0;
constexpr double markHeight = 16.0;
/// The airing on now shows the live marker near the texts' top with the play button, a round
/// touch target, under it, from `playButtonTop` down; its row keeps room for both and the gap
/// below. A collapsed row of 75 points leaves the button 7 points above its foot.
constexpr double playButtonTop = 24.0;
constexpr double playButtonHeight = 44.0;
/// A title shows on at most this many lines.
constexpr int titleLines = 2;
constexpr double daySeparatorHeight = 5.0;
constexpr double headerHeight = 15.0;
/// The longest title or description a row keeps; longer ones are cut there.
constexpr int longestText = 400;
} // namespace ScheduleMetrics

/// One row of a section: an airing, or the thin bar where a new day starts.
struct ScheduleRow {
    enum class Kind { listing, daySeparator };
    Kind kind = Kind::listing;
    std::optional<IndexPath> indexPath;
    ScheduleDayPart dayPart = ScheduleDayPart::day;
    QDateTime startDate, endDate;
    QString scheduleID;
    /// "9:30pm", in the schedule's zone.
    QString time;
    QString title;
    /// "TV-PG"; empty without a rating.
    QString rating;
    std::optional<QString> showTitle, videoTitle;
    bool isAudioDescriptionAvailable = false;
    QString description;
    std::optional<double> expandedHeight;
    bool liveEnabledInAppConfig = true;
    bool shouldDisplayLiveTile = false;
    bool shouldDisplaySeparator = true;

    bool isListing() const { return kind == Kind::listing; }
    static ScheduleRow listing(ScheduleDayPart part, const ScheduleListing& listing, const QTimeZone& zone,
                               bool liveEnabled);
    static ScheduleRow daySeparator(const QDateTime& start);
    /// The airing is on now (both ends excluded) and live video can be watched; answers whether
    /// that changed.
    bool updateLiveState(bool liveVideoAvailable, const QDateTime& now);
    /// The row's height given the expanded row; none for a row the table measures.
    std::optional<double> rowHeight(const std::optional<IndexPath>& expanded, bool collapsable) const;
};

/// "TV-PG" from "TVPG"; a rating already hyphenated stays as it is.
QString hyphenatedRating(const QString& rating);
/// "9:30pm", "12:05am": twelve-hour, lower case, without a leading zero.
QString listingTime(const QDateTime& start, const QTimeZone& zone);
/// The header over a late-night or primetime section; "INVALID SECTION" for the others.
QString sectionHeaderText(ScheduleDayPart part);

/// Drops listings without times or ending before they start, cuts short a listing that the next
/// one starts inside, keeps the later of two at one time, and cuts overlong texts, logging each.
/// Keeps the order (ascending start) of what it keeps.
std::vector<ScheduleListing> sanitizedListings(std::vector<ScheduleListing> listings);

} // namespace ostrel
