#pragma once

#include "screens/schedule/ScheduleScrollCoordinator.h"
#include "screens/schedule/ScheduleViewModel.h"
#include "ui/navigation/ViewAnimator.h"

#include <QAbstractListModel>
#include <QFont>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

class TimerHandle;

/// What the screen that hosts a schedule table answers it.
class ScheduleTableOwner {
public:
    virtual ~ScheduleTableOwner() = default;
    virtual ScheduleViewModel& scheduleTableViewModel() = 0;
    virtual bool liveVideoAvailable() const = 0;
    virtual bool cellsAreCollapsable() const = 0;
    /// A live row offers its play button.
    virtual bool shouldDisplayPlayButton() const = 0;
    virtual void didInteractWithTableView() {}
};

/// The schedule as a table: day-part headers, day separators and programme rows, one of which
/// may be expanded. It keeps every row's exact place and height, and shows the rows near the
/// viewport as its list (the QML view positions them by their `y`): a fixed set of slots that
/// take new elements as the window moves, so scrolling makes no views, and only the slots whose
/// element changed are told. It brings the programme on air to the top until the viewer
/// scrolls, keeps a spinner above and below the rows while they still arrive, and opens the live
/// player from a live row's play button.
class ScheduleTable : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged FINAL)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString topHeaderText READ topHeaderText NOTIFY topHeaderChanged FINAL)
    Q_PROPERTY(bool animatesAppearance READ animatesAppearance CONSTANT FINAL)
    Q_PROPERTY(ostrel::ViewAnimator* appearance READ appearance CONSTANT FINAL)
    Q_PROPERTY(bool gradientHeaders READ gradientHeaders CONSTANT FINAL)

public:
    enum Kind { Spinner, Header, Listing, Separator, Unused };
    Q_ENUM(Kind)
    enum Role {
        KindRole = Qt::UserRole + 1,
        YRole,
        HeightRole,
        TimeRole,
        TitleRole,
        VideoNameRole,
        ShowsVideoNameRole,
        RatingRole,
        DescriptionRole,
        AudioDescriptionRole,
        LiveRole,
        PlayButtonRole,
        CollapsableRole,
        CollapsedRole,
        SeparatorRole,
        HeaderTextRole,
        MeasuredRole,
        RowsCollapseRole,
        RowIdRole,
    };

    struct Actions {
        /// Plays the live stream from a live row (the playback checks are the opener's).
        std::function<void()> openLive;
        /// Starts the first-load appearance; none for a table whose owner never runs it.
        ViewAnimator* appearance = nullptr;
        bool gradientHeaders = false;
        /// The style shows the programme's title alone, without its series.
        bool hidesShowName = true;
    };

    ScheduleTable(ScheduleTableOwner& owner, Clock& clock, Actions actions, QObject* parent = nullptr);
    ~ScheduleTable() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    double contentHeight() const { return m_contentHeight; }
    bool shown() const { return m_shown; }
    QString topHeaderText() const { return m_topHeader; }
    bool animatesAppearance() const { return m_actions.appearance != nullptr; }
    ViewAnimator* appearance() const { return m_actions.appearance; }
    bool gradientHeaders() const { return m_actions.gradientHeaders; }
    std::optional<IndexPath> expandedIndexPath() const { return m_expanded; }
    bool userDidScroll() const { return m_userDidScroll; }
    void setScrollCoordinator(ScheduleScrollCoordinator* coordinator) { m_coordinator = coordinator; }

    /// Applies a change of the model: a full reload, or the given sections again.
    void updateTable(const std::vector<int>& sections, bool fullReload, bool animated);
    /// Where the rows are now: the view's offset and height.
    Q_INVOKABLE void setViewport(double contentY, double height);
    Q_INVOKABLE void willBeginDragging();
    Q_INVOKABLE void didEndMoving();
    Q_INVOKABLE void scrollAnimationEnded();
    /// A tap on the row at `row` of the list: expands or collapses it.
    Q_INVOKABLE void select(int row);
    /// The expanded row's height as laid out.
    Q_INVOKABLE void reportHeight(int row, double height);
    Q_INVOKABLE void playLive();
    /// Brings the programme on air to the top.
    Q_INVOKABLE void scrollToCurrentListing();
    /// Lays the rows out again (after a change of size or of collapsing).
    Q_INVOKABLE void redisplayCells();
    /// How a row's texts are set: their width, the title's and the body's fonts and line heights,
    /// and the rating's line height. Rows that never collapse are as tall as their texts need.
    Q_INVOKABLE void setTextLayout(double width, const QFont& titleFont, double titleLine,
                                   const QFont& bodyFont, double bodyLine, double ratingLine);

    // Geometry, in the table's content coordinates.
    std::optional<IndexPath> rowAt(double y) const;
    std::optional<std::pair<double, double>> rectForRow(const IndexPath& path) const;
    double contentY() const { return m_contentY; }
    double viewportHeight() const { return m_viewportHeight; }
    /// The height of the spinner above the rows while it shows.
    double topSpinnerHeight() const;

signals:
    /// The rows were laid out again (not the model's own layoutChanged, which a view acts on).
    void contentHeightChanged();
    void shownChanged();
    void topHeaderChanged();
    /// The view is asked to move its content to `y`.
    void scrollRequested(double y, bool animated);

private:
    struct Item {
        Kind kind = Listing;
        int section = -1;
        int item = -1;
        double y = 0;
        double height = 0;
    };
    void relayout();
    void refreshWindow(bool reset);
    /// The element a slot of the list shows now; -1 for a slot the window leaves unused.
    int layoutIndexOfSlot(int slot) const;
    int slotOf(int layoutIndex) const;
    double heightOf(const ScheduleRow& row, const IndexPath& path) const;
    const ScheduleRow* rowOf(const Item& item) const;
    ScheduleRow* rowOf(const Item& item);
    int layoutIndexOf(const IndexPath& path) const;
    void keepVisible(const IndexPath& path);
    void removeLoadingIndicators(bool all);
    void refreshLiveStates();
    void updateTopHeader();
    void moveTo(double y, bool animated);

    ScheduleTableOwner& m_owner;
    Clock& m_clock;
    Actions m_actions;
    QPointer<ScheduleScrollCoordinator> m_coordinator;
    std::unique_ptr<TimerHandle> m_liveTimer;
    std::vector<Item> m_layout;
    double m_contentHeight = 0;
    int m_first = 0, m_last = 0;
    int m_slots = 0;
    double m_contentY = 0, m_viewportHeight = 0;
    bool m_topSpinner = true, m_bottomSpinner = true;
    bool m_shown = false;
    bool m_userDidScroll = false;
    bool m_dragging = false;
    bool m_shouldUpdateBackgroundOnScroll = false;
    std::optional<IndexPath> m_expanded;
    std::optional<IndexPath> m_keepVisibleAfterMeasure;
    QString m_topHeader;
    /// Each expanded row's measured height by its listing, for rows the model builds again.
    std::map<QString, double> m_measuredHeights;
    struct TextLayout {
        double width = 0;
        QFont titleFont, bodyFont;
        double titleLine = 0, bodyLine = 0, ratingLine = 0;
        bool operator==(const TextLayout&) const = default;
    };
    QString shownTitle(const ScheduleRow& row) const;
    /// The height of a row laid out whole at the current text layout.
    double wholeHeight(const ScheduleRow& row) const;
    int linesOf(const QString& text, const QFont& font, std::map<QString, int>& counted) const;
    TextLayout m_text;
    /// Lines of each title and description at the current layout, counted once.
    mutable std::map<QString, int> m_titleLines, m_descriptionLines;
};

} // namespace ostrel
