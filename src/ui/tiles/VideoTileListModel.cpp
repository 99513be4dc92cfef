/*
 * Presents video view models as list rows whose drawn state is filled on first read and then kept.
 * m_videos and m_states run in parallel, one state slot per video, so each change of the list must
 * alter both. An empty slot means "not filled yet", and stateAt() is where it gets filled, from
 * the environment and the optional relabel function. Replacing videos, changing the environment or
 * refreshing empties the slots concerned and then signals the views, which read the rows again
 * through data().
 */
#include "ui/tiles/VideoTileListModel.h"

#include "ui/text/Strings.h"

namespace ostrel {

QString badgeText(TileBadge badge) {
    switch (badge) {
    case TileBadge::none:
        return {};
    case TileBadge::expiring:
        return Strings::text(QStringLiteral("VideoCell-Badge-Text-Expiring")).toUpper();
    case TileBadge::isNew:
        return Strings::text(QStringLiteral("VideoCell-Badge-Text-New")).toUpper();
    case TileBadge::premiere:
        return Strings::text(QStringLiteral("VideoCell-Badge-Text-Premiere")).toUpper();
    }
    return {};
}

VideoTileListModel::VideoTileListModel(QObject* parent)
    : ReplacingListModel(parent)
    , m_environment(std::make_shared<TileEnvironment>()) {}

// A null environment is replaced by a default one, since stateAt() dereferences it unchecked.
// Filled states came from the previous environment, so they are all dropped here.
void VideoTileListModel::setEnvironment(std::shared_ptr<const TileEnvironment> environment) {
    m_environment = environment ? std::move(environment) : std::make_shared<TileEnvironment>();
    refreshItems();
}

// Hands the base class three steps: cut both vectors to a length, replace one row and say whether
// it changed, and append the rest. With 3 old and 5 new videos, the append step copies videos 3
// and 4 and adds two empty states. It reads from oldCount onwards, so it is valid only for a list
// that grows.
void VideoTileListModel::setVideos(std::vector<std::shared_ptr<VideoViewModel>> videos) {
    const int oldCount = count();
    const int newCount = static_cast<int>(videos.size());
    replaceRows({0, oldCount, newCount,
                 [this](int n) {
                     m_videos.resize(n);
                     m_states.resize(n);
                 },
                 [this, &videos](int row) {
                     // Must be compared before the new pointer is stored. A different view model
                     // with an equal video and display type counts as unchanged: its pointer is
                     // taken over, but the filled state stays and the row is reported as the same.
                     const bool same = m_videos[row] == videos[row] ||
                                       (m_videos[row]->video() == videos[row]->video() &&
                                        m_videos[row]->displayType() == videos[row]->displayType());
                     m_videos[row] = videos[row];
                     if (!same)
                         m_states[row].reset();
                     return !same;
                 },
                 [this, &videos, oldCount, newCount] {
                     m_videos.insert(m_videos.end(), videos.begin() + oldCount, videos.end());
                     m_states.resize(newCount);
                 }});
    if (newCount != oldCount)
        emit countChanged();
    // Sent even when the count is equal, because replaced rows may carry other titles.
    emit textsChanged();
}

// A row out of range is ignored without a signal. Both vectors are cut between the begin and end
// calls, as Qt requires, and the property signals follow once the model is consistent again.
void VideoTileListModel::removeVideo(int row) {
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_videos.erase(m_videos.begin() + row);
    m_states.erase(m_states.begin() + row);
    endRemoveRows();
    emit countChanged();
    emit textsChanged();
}

void VideoTileListModel::refreshItems() {
    for (auto& state : m_states)
        state.reset();
    // An empty list has no first or last index to name, so dataChanged is skipped; the texts
    // signal still goes out.
    if (!m_videos.empty())
        emit dataChanged(index(0), index(count() - 1));
    emit textsChanged();
}

// Reads each row through stateAt(), so one call fills every state that is still empty.
QVariantMap VideoTileListModel::tallestTexts() const {
    // A line outweighs any length of text; a longer text may wrap where a shorter one does not.
    const auto weight = [](const QString& text) { return text.isEmpty() ? 0 : 1000 + text.size(); };
    // Starting below zero lets a tile with no lines at all, weight 0, still be chosen. Two lines
    // of 10 and 5 characters weigh 2015 and beat a single line of 200, which weighs 1200. On equal
    // weight the earlier row stays.
    int best = -1;
    qsizetype bestWeight = -1;
    // The title takes a line of its own in every tile, and where it may wrap (a tablet's) the
    // widest one wraps first, whichever tile has the most lines below it. Only the drawn font
    // tells widths, so every title goes to the room that measures them.
    QStringList titles;
    for (int row = 0; row < count(); ++row) {
        const VideoTileState& state = stateAt(row);
        const qsizetype w =
            weight(state.subtitle) + (state.showsOptionalSubtitle ? weight(state.optionalSubtitle) : 0);
        if (w > bestWeight) {
            best = row;
            bestWeight = w;
        }
        titles.append(state.title);
    }
    if (best < 0)
        return {};
    const VideoTileState& state = stateAt(best);
    return {{QStringLiteral("titles"), titles},
            {QStringLiteral("subtitle"), state.subtitle},
            {QStringLiteral("optionalSubtitle"),
             state.showsOptionalSubtitle ? state.optionalSubtitle : QString()}};
}

std::shared_ptr<VideoViewModel> VideoTileListModel::at(int row) const {
    return row >= 0 && row < count() ? m_videos[row] : nullptr;
}

int VideoTileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

// Const to callers, yet it fills the mutable cache. The row must be in range, and the reference
// holds only until the states are reset or resized. The relabel function runs once per filling, so
// a newly set one does not reach states already filled.
const VideoTileState& VideoTileListModel::stateAt(int row) const {
    auto& state = m_states[row];
    if (!state) {
        state = videoTileState(*m_videos[row], *m_environment);
        if (m_relabel)
            m_relabel(*m_videos[row], *state);
    }
    return *state;
}

QVariant VideoTileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto& state = stateAt(index.row());
    switch (role) {
    case TitleRole:
        return state.title;
    case SubtitleRole:
        return state.subtitle;
    case OptionalSubtitleRole:
        return state.optionalSubtitle;
    case ShowsOptionalSubtitleRole:
        return state.showsOptionalSubtitle;
    case ImageRole:
        return state.image;
    case BadgeRole:
        return badgeText(state.badge);
    case ClipRole:
        return state.clip ? Strings::text(QStringLiteral("VideoCell-Badge-Text-Clip")) : QString();
    case SignInLabelRole:
        return state.signInLabel;
    case SignInFlagRole:
        return state.signInFlag;
    case ProgressRole:
        // -1 tells the view that there is no progress to draw, since 0 is a possible fraction.
        return state.progress.value_or(-1.0);
    case WatchedRole:
        return state.watched;
    case GuidRole:
        return QString::fromStdString(m_videos[index.row()]->video().guid);
    // Joins the texts the tile shows, leaving out empty ones so that no stray comma remains; a
    // hidden optional subtitle is left out too.
    case AccessibleNameRole: {
        QString name = state.title;
        if (!state.subtitle.isEmpty())
            name += QStringLiteral(", ") + state.subtitle;
        if (state.showsOptionalSubtitle && !state.optionalSubtitle.isEmpty())
            name += QStringLiteral(", ") + state.optionalSubtitle;
        return name;
    }
    default:
        return {};
    }
}

// QML delegates bind to these names, so renaming one breaks the delegates that read it.
QHash<int, QByteArray> VideoTileListModel::roleNames() const {
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {OptionalSubtitleRole, "optionalSubtitle"},
            {ShowsOptionalSubtitleRole, "showsOptionalSubtitle"},
            {ImageRole, "imageUrl"},
            {BadgeRole, "badge"},
            {ClipRole, "clipBadge"},
            {SignInLabelRole, "signInLabel"},
            {SignInFlagRole, "signInFlag"},
            {ProgressRole, "progress"},
            {WatchedRole, "watched"},
            {GuidRole, "guid"},
            {AccessibleNameRole, "accessibleName"}};
}

} // namespace ostrel
