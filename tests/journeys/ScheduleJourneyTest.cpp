// The schedule as a viewer meets it: the menu's entry opens the local station's listings with the
// programme on air at the top, the date strip moves the table to another day, a row expands, and
// a live row's play button opens the live player, whose schedule button lays the schedule over it.

#include "config/Brand.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/PlayerController.h"
#include "screens/schedule/LiveScheduleController.h"
#include "screens/schedule/ScheduleController.h"
#include "screens/schedule/ScheduleTable.h"
#include "station/LocalAffiliateManager.h"
#include "support/DeviceProviderAccount.h"
#include "support/Journey.h"
#include "ui/kit/ContentState.h"
#include "ui/text/Strings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>

#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

class ScheduleJourney : public ::testing::TestWithParam<DeviceIdiom> {
protected:
    void SetUp() override {
        journey = std::make_unique<Journey>(Journey::Options{GetParam()});
        ASSERT_TRUE(journey->ok()) << journey->error().toStdString();
        ASSERT_TRUE(journey->waitUntilLaunched());
        // A viewer signed in through the device, so that the live stream plays at once.
        allowDeviceProviderAccount(journey->dataDir());
        ASSERT_TRUE(journey->relaunch()) << journey->error().toStdString();
        ASSERT_TRUE(journey->waitUntilLaunched());
    }
    void TearDown() override { journey.reset(); }
    std::string name(const char* what) const {
        return std::string(GetParam() == DeviceIdiom::tablet ? "schedule-tablet-" : "schedule-phone-") + what;
    }
    void openSchedule() {
        NavigationContainer& navigation = journey->app().navigation();
        ASSERT_TRUE(journey->waitUntilVisible("homeShelves"));
        ASSERT_TRUE(journey->waitFor([&] {
            return navigation.chrome().menuAlpha() == 1.0 &&
                   !navigation.chrome().transitionAnimationRunning();
        }));
        ASSERT_TRUE(journey->waitUntilVisible("menuButton_schedule"));
        ASSERT_TRUE(journey->tap("menuButton_schedule"));
        ASSERT_TRUE(journey->waitUntilVisible("schedulePage"));
        ASSERT_TRUE(journey->waitFor([&] { return schedule() && schedule()->table()->shown(); }, 20'000));
        ASSERT_TRUE(journey->waitFor([&] { return schedule()->table()->rowCount() > 3; }));
        ASSERT_TRUE(journey->waitFor([&] { return !navigation.chrome().transitionAnimationRunning(); }));
    }
    /// The listing at the top of the schedule table.
    const ScheduleRow* topRow() {
        ScheduleTable* table = schedule()->table();
        auto path = table->rowAt(table->contentY());
        const ScheduleRow* row = path ? schedule()->scheduleTableViewModel().rowViewModel(*path) : nullptr;
        // A day separator stands for the listing after it.
        if (row && !row->isListing())
            row = schedule()->scheduleTableViewModel().rowViewModel(IndexPath{path->section, path->item + 1});
        return row;
    }
    PlayerController* player() {
        QQuickItem* page = journey->find(QStringLiteral("playerPage"));
        if (!page || !page->isVisible())
            return nullptr;
        return qobject_cast<PlayerController*>(page->property("controller").value<QObject*>());
    }
    ScheduleController* schedule() {
        QQuickItem* page = journey->find(QStringLiteral("schedulePage"));
        return page ? qobject_cast<ScheduleController*>(page->property("controller").value<QObject*>())
                    : nullptr;
    }
    std::unique_ptr<Journey> journey;
};

TEST_P(ScheduleJourney, OpensFromTheMenuWithTheProgrammeOnAirAtTheTop) {
    const Clock& clock = journey->app().context().platform().clock();
    const QDateTime opened = clock.now();
    openSchedule();
    journey->screenshot(QString::fromStdString(name("day")));
    // The row at the top airs now, with its live marker and play button: the programme on air as
    // the table was placed, which may have ended since.
    const ScheduleRow* top = topRow();
    ASSERT_NE(top, nullptr);
    const QDateTime now = clock.now();
    EXPECT_TRUE(top->startDate <= now && opened < top->endDate)
        << top->startDate.toString(Qt::ISODate).toStdString() << " to "
        << top->endDate.toString(Qt::ISODate).toStdString() << " from "
        << opened.toString(Qt::ISODate).toStdString() << " to " << now.toString(Qt::ISODate).toStdString()
        << ": " << top->title.toStdString();
    if (now < top->endDate) {
        EXPECT_TRUE(top->shouldDisplayLiveTile);
    }
    ASSERT_TRUE(journey->waitUntilVisible("schedulePlayLiveButton"));
    // The play button stands centred under the live marker.
    const QQuickItem* play = journey->find("schedulePlayLiveButton");
    const QQuickItem* marker = journey->find("scheduleLiveMarker");
    ASSERT_NE(marker, nullptr);
    const qreal playCentre = play->mapToScene({play->width() / 2, 0}).x();
    const qreal markerCentre = marker->mapToScene({marker->width() / 2, 0}).x();
    EXPECT_NEAR(playCentre, markerCentre, 1.0);
    // It stands whole and clear of the divider along the row's foot, by more than a hairline
    // also in a phone's collapsed row, and below the marker's glyph.
    const QQuickItem* onAir = journey->find("scheduleRowOnAir");
    ASSERT_NE(onAir, nullptr);
    EXPECT_LE(play->mapToScene({0, play->height()}).y(), onAir->mapToScene({0, onAir->height()}).y() - 6);
    EXPECT_GE(play->mapToScene({0, 0}).y(), marker->mapToScene({0, marker->height()}).y() - 2);

    // Today under the loupe leaves no empty room before the strip's first day.
    const QQuickItem* strip = journey->find("scheduleDateStrip");
    const QQuickItem* firstDay = journey->find("scheduleDay_0");
    ASSERT_TRUE(strip && firstDay);
    EXPECT_LE(firstDay->mapToScene({0, 0}).x(), strip->mapToScene({0, 0}).x() + 1);

    // The next day's cell moves the table to the same time on that day, and the strip with it.
    const int today = schedule()->coordinator()->dateCellIndex(
        journey->find("scheduleDays")->property("contentX").toReal());
    ASSERT_TRUE(journey->tap(QStringLiteral("scheduleDay_%1").arg(today + 1)));
    const QTimeZone zone = schedule()->scheduleTableViewModel().source().zone->deviceZone();
    const QDate tomorrow = now.toTimeZone(zone).date().addDays(1);
    ASSERT_TRUE(journey->waitFor([&] {
        const ScheduleRow* row = topRow();
        return row && row->endDate.toTimeZone(zone).date() >= tomorrow &&
               !schedule()->coordinator()->shouldIgnoreScheduleTableOffsetChange();
    })) << "the table stays on "
        << (topRow() ? topRow()->startDate.toString().toStdString() : "nothing");
    EXPECT_TRUE(journey->waitFor([&] {
        return schedule()->coordinator()->dateCellIndex(
                   journey->find("scheduleDays")->property("contentX").toReal()) == today + 1;
    }));
    journey->screenshot(QString::fromStdString(name("next-day")));

    // A row opens to show its description; at regular width and height every row shows it.
    ScheduleTable* table = schedule()->table();
    if (schedule()->cellsAreCollapsable()) {
        // Back to today, at the time of day the top programme started on the other day: that can be
        // a programme that has ended, so the table is then brought to the one on air, which opens.
        // In the day's last hour the strip begins with today, whose cell then lies off its left
        // edge: the viewer goes back a day as the strip's left key does.
        const QString todayCell = QStringLiteral("scheduleDay_%1").arg(today);
        const QQuickItem* cell = journey->find(todayCell);
        ASSERT_NE(cell, nullptr);
        if (cell->mapToScene({cell->width() / 2, 0}).x() < 0)
            QMetaObject::invokeMethod(schedule(), "selectDay", Q_ARG(int, today));
        else
            ASSERT_TRUE(journey->tap(todayCell));
        const QDate day = now.toTimeZone(zone).date();
        ASSERT_TRUE(journey->waitFor([&] {
            const ScheduleRow* row = topRow();
            return row && !schedule()->coordinator()->shouldIgnoreScheduleTableOffsetChange() &&
                   row->startDate.toTimeZone(zone).date() <= day &&
                   row->endDate.toTimeZone(zone).date() >= day;
        })) << "the table stays on "
            << (topRow() ? topRow()->startDate.toString().toStdString() : "nothing");
        if (!topRow()->shouldDisplayLiveTile)
            QMetaObject::invokeMethod(table, "scrollToCurrentListing");
        // The table looks at the time every half minute: across a programme's end the marker
        // comes to the next one within that.
        ASSERT_TRUE(journey->waitFor([&] { return topRow() && topRow()->shouldDisplayLiveTile; }, 40'000));
        ASSERT_TRUE(journey->waitUntilVisible("scheduleRowOnAir"));
        // From three to four in the station's morning it airs paid programming, for which the
        // guide carries no text: such a row has nothing to open to and stays closed.
        const bool hasText = !topRow()->description.isEmpty();
        // A tap on a table still scrolling to it only stops the scroll.
        ASSERT_TRUE(journey->waitUntilAtRest(QStringLiteral("scheduleRowOnAir")));
        ASSERT_TRUE(journey->tap(QStringLiteral("scheduleRowOnAir")));
        if (!hasText) {
            EXPECT_FALSE(journey->waitFor([&] { return table->expandedIndexPath().has_value(); }, 1'000));
            return;
        }
        ASSERT_TRUE(journey->waitFor([&] { return table->expandedIndexPath().has_value(); }));
        EXPECT_TRUE(journey->waitUntilVisible("scheduleDescription"));
        // The open row is taller than a closed one and holds its whole description, however short.
        const QQuickItem* description = journey->find("scheduleDescription");
        const auto* content = journey->find("scheduleRows")->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(description && content);
        EXPECT_TRUE(journey->waitFor([&] {
            const auto rect = table->rectForRow(*table->expandedIndexPath());
            const double bottom = description->mapToItem(content, {0, description->height()}).y();
            return rect && rect->second > ScheduleMetrics::collapsableHeight &&
                   bottom <= rect->first + rect->second + 0.5;
        })) << "the open row is "
            << table->rectForRow(*table->expandedIndexPath())->second << " tall";
        journey->screenshot(QString::fromStdString(name("expanded")));
    } else {
        EXPECT_TRUE(journey->waitUntilVisible("scheduleDescription"));
    }
}

// On its side the strip has room for more cells than the schedule has days; the days share it
// out, from its left edge to its right, where the table's rows end too.
TEST_P(ScheduleJourney, OnItsSideTheDaysFillTheDateStrip) {
    const QSize upright = journey->window()->size();
    journey->resize(upright.width() < upright.height() ? upright.transposed() : upright);
    openSchedule();
    const QQuickItem* strip = journey->find("scheduleDateStrip");
    ASSERT_NE(strip, nullptr);
    const int last = static_cast<int>(schedule()->scheduleTableViewModel().dateCells().size()) - 1;
    ASSERT_GT(last, 0);
    const auto edges = [&] {
        const QQuickItem* first = journey->find("scheduleDay_0");
        const QQuickItem* end = journey->find(QStringLiteral("scheduleDay_%1").arg(last));
        if (!first || !end)
            return QVariant();
        return QVariant(
            QList<QVariant>{first->mapToScene({0, 0}).x(), end->mapToScene({end->width(), 0}).x()});
    };
    ASSERT_TRUE(journey->waitUntilSteady(edges));
    const QList<QVariant> at = edges().toList();
    ASSERT_EQ(at.size(), 2);
    const qreal left = strip->mapToScene({0, 0}).x(), right = strip->mapToScene({strip->width(), 0}).x();
    EXPECT_NEAR(at[0].toReal(), left, 1.0);
    EXPECT_NEAR(at[1].toReal(), right, 1.0) << "the last day ends short of the strip's right edge";
}

TEST_P(ScheduleJourney, AnOnAirRowPlaysTheLiveStreamWhoseScheduleButtonLaysTheScheduleOverIt) {
    openSchedule();
    ASSERT_TRUE(journey->waitUntilVisible("schedulePlayLiveButton"));
    ASSERT_TRUE(journey->tap("schedulePlayLiveButton"));
    ASSERT_TRUE(journey->waitUntilVisible("playerPage"));
    ASSERT_TRUE(journey->waitFor([&] { return player() && player()->isLive(); }));
    ASSERT_TRUE(journey->waitUntilPlayerControlShows(QStringLiteral("playerScheduleButton")));
    journey->screenshot(QString::fromStdString(name("live-player")));
    ASSERT_TRUE(journey->tap("playerScheduleButton"));
    ASSERT_TRUE(journey->waitUntilVisible("playerSchedulePage"));
    ASSERT_TRUE(journey->waitFor(
        [&] {
            QQuickItem* panel = journey->find("playerSchedulePage");
            auto* live =
                panel ? qobject_cast<LiveScheduleController*>(panel->property("controller").value<QObject*>())
                      : nullptr;
            return live && live->table()->shown() && live->table()->rowCount() > 0;
        },
        20'000));
    // Beside the player the live row has its marker and no play button.
    QQuickItem* panel = journey->find("playerSchedulePage");
    auto* live = qobject_cast<LiveScheduleController*>(panel->property("controller").value<QObject*>());
    ScheduleTable* panelTable = live->table();
    EXPECT_TRUE(journey->waitFor([&] {
        for (int slot = 0; slot < panelTable->rowCount(); ++slot)
            if (panelTable->data(panelTable->index(slot), ScheduleTable::LiveRole).toBool())
                return !panelTable->data(panelTable->index(slot), ScheduleTable::PlayButtonRole).toBool();
        return false;
    }));
    journey->screenshot(QString::fromStdString(name("panel")));
    // With a late-night or primetime row at the top, the band over the panel's table names its
    // day part on one colour from end to end, so that its label reads.
    ScheduleViewModel& panelModel = live->model();
    std::optional<IndexPath> underHeader;
    for (const auto& [section, text] : panelModel.sectionHeaders()) {
        const auto* rows = panelModel.rowViewModels(section);
        if (rows && rows->size() > 1) {
            underHeader = IndexPath{section, 1};
            break;
        }
    }
    ASSERT_TRUE(underHeader) << "the panel has no late-night or primetime rows";
    const auto rowRect = panelTable->rectForRow(*underHeader);
    ASSERT_TRUE(rowRect);
    emit panelTable->scrollRequested(rowRect->first, false);
    ASSERT_TRUE(journey->waitFor([&] { return !panelTable->topHeaderText().isEmpty(); }));
    QQuickItem* band = nullptr;
    ASSERT_TRUE(journey->waitFor([&] {
        // The schedule screen under the player has a band of its own: the panel's is taken.
        band = panel->findChild<QQuickItem*>(QStringLiteral("scheduleTopHeader"));
        return band && band->isVisible();
    }));
    // The picture comes a frame after the band: the ends are compared until they agree or time is up.
    QColor left, right;
    const bool even = journey->waitFor([&] {
        const QImage window = journey->window()->grabWindow();
        const double scale = window.width() / static_cast<double>(journey->window()->width());
        auto pixelAt = [&](double x) {
            const QPointF at = band->mapToScene(QPointF(x, band->height() / 2));
            return window.pixelColor(static_cast<int>(at.x() * scale), static_cast<int>(at.y() * scale));
        };
        left = pixelAt(2);
        right = pixelAt(band->width() - 3);
        return std::abs(left.red() - right.red()) + std::abs(left.green() - right.green()) +
                   std::abs(left.blue() - right.blue()) <=
               12;
    });
    EXPECT_TRUE(even) << "the band's left end " << left.name().toStdString() << ", its right end "
                      << right.name().toStdString();
    ASSERT_TRUE(journey->tap("playerScheduleCloseButton"));
    ASSERT_TRUE(journey->waitFor([&] {
        QQuickItem* panel = journey->find("playerSchedulePage");
        return !panel || !panel->isVisible();
    }));
    EXPECT_NE(player(), nullptr) << "closing the schedule leaves the player playing";

    // Escape closes the panel too, and the player has the keys again.
    ASSERT_TRUE(journey->waitUntilPlayerControlShows(QStringLiteral("playerScheduleButton")));
    ASSERT_TRUE(journey->tap("playerScheduleButton"));
    ASSERT_TRUE(journey->waitUntilVisible("playerSchedulePage"));
    ASSERT_TRUE(journey->waitFor([&] {
        QQuickItem* focused = journey->window()->activeFocusItem();
        return focused && (focused == journey->find("playerSchedulePage") ||
                           journey->find("playerSchedulePage")->isAncestorOf(focused));
    })) << "the panel takes the keys";
    QTest::keyClick(journey->window(), Qt::Key_Escape);
    ASSERT_TRUE(journey->waitFor([&] {
        QQuickItem* panel = journey->find("playerSchedulePage");
        return !panel || !panel->isVisible();
    }));
    EXPECT_TRUE(journey->waitFor([&] {
        QQuickItem* focused = journey->window()->activeFocusItem();
        QQuickItem* page = journey->find("playerPage");
        return page && focused && (focused == page || page->isAncestorOf(focused));
    }));
    EXPECT_NE(player(), nullptr) << "Escape closed the panel, not the player";
}

/// The schedule page's controller, once the page shows.
ScheduleController* schedulePage(Journey& journey) {
    QQuickItem* page = journey.find(QStringLiteral("schedulePage"));
    return page && page->isVisible()
               ? qobject_cast<ScheduleController*>(page->property("controller").value<QObject*>())
               : nullptr;
}

bool openFromMenu(Journey& journey, const char* item) {
    NavigationContainer& navigation = journey.app().navigation();
    const QString button = QStringLiteral("menuButton_") + QLatin1String(item);
    // A tap during the chrome's entrance can go unheard: the entry is tapped until it answers.
    return journey.waitFor([&] {
        return navigation.chrome().menuAlpha() == 1.0 && !navigation.chrome().transitionAnimationRunning();
    }) && journey.waitUntilVisible(button) &&
           journey.tap(button);
}

TEST(ScheduleLinkJourney, ALinkOpensTheScheduleWhichLoadsOnItsOwnAndShowsAChange) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://schedule")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    // Opened by the link, the screen loads on its own, whether or not the station is news.
    ASSERT_TRUE(journey.waitFor(
        [&] { return schedulePage(journey) && schedulePage(journey)->table()->shown(); }, 30'000));
    EXPECT_EQ(schedulePage(journey)->state(), ContentState::Ready);
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("scheduleRow"), 20'000));
    journey.screenshot(QStringLiteral("schedule-phone-link"));

    // The station's schedule changes: a special takes the place of an airing three hours on.
    const auto& station = journey.app().context().localAffiliateManager().currentLocalAffiliate();
    ASSERT_TRUE(station);
    ScheduleViewModel& model = schedulePage(journey)->scheduleTableViewModel();
    const auto later = model.indexPath(journey.app().context().platform().clock().now().addSecs(3 * 3600));
    ASSERT_TRUE(later);
    const QString replaced = model.rowViewModel(*later)->scheduleID;
    const QDateTime start = model.rowViewModel(*later)->startDate;
    const QString special = QStringLiteral("Storm Watch Special");
    const QJsonObject insertion{{"station", QString::fromStdString(station->callsign)},
                                {"start", start.toSecsSinceEpoch()},
                                {"title", special},
                                {"minutes", 30}};
    ASSERT_TRUE(journey.sandbox().control("POST", "/schedule/insertions",
                                          QJsonDocument(insertion).toJson().toStdString()));
    // Looked up again with nothing stored, the schedule has the special in that airing's place,
    // and every listing once and in order.
    ASSERT_TRUE(journey.relaunchAfresh());
    ASSERT_TRUE(journey.waitFor(
        [&] { return schedulePage(journey) && schedulePage(journey)->state() == ContentState::Ready; },
        30'000));
    const ScheduleViewModel& changed = schedulePage(journey)->scheduleTableViewModel();
    const ScheduleRow* at = changed.rowViewModel(*changed.indexPath(start.addSecs(60)));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->title, special);
    EXPECT_EQ(at->startDate, start);
    QDateTime previousEnd;
    for (const auto& rows : changed.tableRows())
        for (const auto& row : rows)
            if (row.isListing()) {
                EXPECT_NE(row.scheduleID, replaced);
                if (previousEnd.isValid()) {
                    EXPECT_GE(row.startDate, previousEnd) << row.title.toStdString();
                }
                previousEnd = row.endDate;
            }
    journey.sandbox().control("DELETE", "/schedule/insertions");
}

TEST(ScheduleStatesJourney, FailedWithRetryThenEmptyForADayWithoutListingsOrWithoutAStation) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    const auto stateIs = [&](int state) {
        return journey.waitFor(
            [&] { return schedulePage(journey) && schedulePage(journey)->state() == state; }, 30'000);
    };

    // The listings cannot be had: the failed state, whose retry loads them once they can.
    ASSERT_TRUE(
        journey.relaunchAfresh(R"({"path": "^/api/v4\\.0\\.0/schedules", "action": "fail", "status": 503})"));
    ASSERT_TRUE(openFromMenu(journey, "schedule"));
    ASSERT_TRUE(stateIs(ContentState::Failed));
    journey.screenshot(QStringLiteral("schedule-phone-failed"));
    journey.sandbox().control("DELETE", "/sandbox/faults");
    QMetaObject::invokeMethod(schedulePage(journey), "retry");
    ASSERT_TRUE(stateIs(ContentState::Ready));
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("scheduleRow"), 20'000));

    // Empty, and saying why: the station has published nothing for these days, or no local
    // station can be known.
    struct Empty {
        const char* fault;
        const char* title;
        const char* picture;
    };
    const Empty empties[] = {
        {R"({"path": "^/api/v4\\.0\\.0/schedules", "action": "replace", "status": 200, "contentType": "application/vnd.api+json", "body": "{\"data\": []}"})",
         "Schedule-Empty-NoListings-Title", "schedule-phone-empty"},
        {R"({"path": "^/platform/ruv/", "action": "fail", "status": 503})", "Schedule-Empty-NoStation-Title",
         "schedule-phone-no-station"}};
    for (const auto& empty : empties) {
        ASSERT_TRUE(journey.relaunchAfresh(empty.fault)) << empty.picture;
        ASSERT_TRUE(openFromMenu(journey, "schedule")) << empty.picture;
        ASSERT_TRUE(stateIs(ContentState::Empty)) << empty.picture;
        EXPECT_EQ(schedulePage(journey)->emptyTitle(), Strings::text(QLatin1String(empty.title)));
        journey.screenshot(QLatin1String(empty.picture));
        journey.sandbox().control("DELETE", "/sandbox/faults");
    }
}

class ScheduleZintarJourney : public ::testing::TestWithParam<DeviceIdiom> {};

TEST_P(ScheduleZintarJourney, TheMenuEntryOpensTheLivePlayerWithItsSchedule) {
    const bool tablet = GetParam() == DeviceIdiom::tablet;
    Journey journey({GetParam(), Brand::Zintar});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    allowDeviceProviderAccount(journey.dataDir());
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeShelves"), 20'000));
    ASSERT_TRUE(openFromMenu(journey, "schedule"));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerPage"), 20'000));
    EXPECT_EQ(schedulePage(journey), nullptr) << "zintar has no schedule screen of its own";
    // On a phone held upright, the schedule stands under the picture and fades in with its first
    // answer; a tablet's picture takes the screen, and the schedule comes over it.
    if (!tablet) {
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("liveSchedule"), 20'000));
        EXPECT_TRUE(journey.waitFor(
            [&] {
                QQuickItem* container = journey.find(QStringLiteral("scheduleContainer"));
                return container && container->opacity() > 0.1;
            },
            30'000));
        journey.screenshot(QStringLiteral("schedule-phone-zintar-live"));
        return;
    }
    QQuickItem* page = journey.find(QStringLiteral("playerPage"));
    auto* player = qobject_cast<PlayerController*>(page->property("controller").value<QObject*>());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(journey.waitUntilPlayerControlShows(QStringLiteral("playerScheduleButton")));
    ASSERT_TRUE(journey.tap(QStringLiteral("playerScheduleButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerSchedulePage"), 20'000));
    // Zintar lists the programme on air alone: the panel ends under what it lists, with the dimmed
    // picture below it, rather than an empty black down to the window's foot.
    QQuickItem* panelPage = journey.find(QStringLiteral("playerSchedulePage"));
    auto* live = qobject_cast<LiveScheduleController*>(panelPage->property("controller").value<QObject*>());
    ASSERT_TRUE(live);
    ASSERT_TRUE(
        journey.waitFor([&] { return live->table()->shown() && live->table()->rowCount() > 0; }, 20'000));
    QQuickItem* panel = journey.find(QStringLiteral("playerSchedulePanel"));
    QQuickItem* title = journey.find(QStringLiteral("playerScheduleTitle"));
    ASSERT_TRUE(panel && title);
    EXPECT_TRUE(journey.waitFor([&] {
        return panel->height() < panelPage->height() / 2 &&
               panel->height() >= title->parentItem()->height() + live->table()->contentHeight();
    })) << "the panel is "
        << panel->height() << " of " << panelPage->height() << " tall over rows "
        << live->table()->contentHeight() << " tall";
    journey.screenshot(QStringLiteral("schedule-tablet-zintar-panel"));
}

INSTANTIATE_TEST_SUITE_P(Devices, ScheduleZintarJourney,
                         ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet));

INSTANTIATE_TEST_SUITE_P(Devices, ScheduleJourney,
                         ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet));

} // namespace
} // namespace ostrel::testing
