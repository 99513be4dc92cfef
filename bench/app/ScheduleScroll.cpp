/*
 * Scrolls the app's schedule page through made-up listings and measures the GUI thread's work per
 * frame. The app starts in this process against the sandbox, and once home is up, a schedule
 * screen fed by a local source is pushed onto its navigation. When its rows are laid out, one
 * timed pass fills `frameMsec`; four untimed rounds follow, with memory read before and after
 * them. A step that fails ends the run early with `ok` still false.
 */
#include "ScheduleScroll.h"

#include "FrameTiming.h"
#include "InProcessApp.h"
#include "Programs.h"

#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/schedule/ScheduleController.h"
#include "ui/navigation/Screen.h"

#include <QQuickWindow>

#include <algorithm>

namespace bench {

namespace {

// Halved in the settings below and matched by the 7 days written out in `fortnight`: change them
// together.
constexpr int kDays = 14;
/// Points a frame: a quick flick at sixty frames a second.
constexpr double kStep = 90;

/// A fortnight of half hours around now, each with a title, an episode and a description.
std::vector<ostrel::ScheduleListing> fortnight(const QDateTime& now) {
    std::vector<ostrel::ScheduleListing> out;
    // Integer division drops to the half hour, then seven days come off: 1,000,000 s becomes
    // 999,000, then 394,200.
    const QDateTime first = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 1800 * 1800 - 7 * 86400);
    for (int i = 0; i < kDays * 48; ++i) {
        ostrel::ScheduleListing l;
        l.id = QStringLiteral("bench-%1").arg(i);
        l.startDate = first.addSecs(1800LL * i);
        l.endDate = l.startDate.addSecs(1800);
        l.seriesTitle = QStringLiteral("Harbour Lights");
        l.programmeTitle = QStringLiteral("The Long Tide, Part %1").arg(i % 7 + 1);
        l.programTitle = *l.programmeTitle;
        l.rating = i % 3 ? QStringLiteral("TVPG") : QStringLiteral("TV-14");
        l.audioDescription = i % 4 == 0;
        l.programmeDescription = QStringLiteral("A storm cuts the town off from the coast road, and the "
                                                "lighthouse keeper finds a stranger on the rocks.");
        out.push_back(std::move(l));
    }
    return out;
}

// Depth first; null while nothing visible has the name, so callers can poll it until the page
// loads.
QQuickItem* findNamed(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

} // namespace

ScheduleScroll runScheduleScroll(const char* origin, const char* dataDir, double (*threadSeconds)()) {
    ScheduleScroll result;
    InProcessApp app(QString::fromLatin1(origin), QString::fromLatin1(dataDir));
    if (!app.ok() || !app.waitFor([&] { return app.find(QStringLiteral("homeShelves")) != nullptr; }))
        return result;
    ostrel::Clock& clock = app.shell().context().platform().clock();
    ostrel::ScheduleZone zone(QTimeZone::systemTimeZone(), QStringLiteral("ET"));
    ostrel::ScheduleSource source;
    source.clock = &clock;
    source.zone = &zone;
    source.settings = [] { return ostrel::ScheduleSettings{kDays / 2, kDays / 2, 30, true, {}, true}; };
    source.refreshStation = [](auto done) { done(ostrel::ScheduleStation{"WVLN", true}); };
    const auto listings = fortnight(clock.now());
    // Answers at once with the whole fortnight, whatever range is asked. `listings` is held by
    // reference and must outlive the calls.
    source.lookup = [&listings](const std::string&, const QDateTime&, const QDateTime&, const QTimeZone&,
                                auto answer, auto) {
        answer({{}, listings, true, true, 1});
    };
    ostrel::ScheduleViewModel model(source);
    app.shell().navigation().push(
        ostrel::Screen{ostrel::Destination::schedule,
                       QUrl(QStringLiteral("qrc:/Ostrel/Schedule/SchedulePage.qml")),
                       std::make_unique<ostrel::ScheduleController>(model, clock, ostrel::ScheduleActions{})},
        false);
    QQuickItem* rows = nullptr;
    // Finding the item is not enough: the height shows that listings have filled it, and leaves
    // over 100 steps to scroll.
    if (!app.waitFor([&] {
            rows = findNamed(app.window()->contentItem(), QStringLiteral("scheduleRows"));
            return rows && rows->property("contentHeight").toDouble() > 10000;
        }))
        return result;
    idle(1500);
    // One pass from the top to the end, or back, a step each frame; `timed` keeps each frame's work.
    auto pass = [&](bool down, bool timed) {
        rows->setProperty("contentY", down ? listStart(rows) : listEnd(rows));
        double last = threadSeconds();
        bool done = false;
        const auto connection = QObject::connect(app.window(), &QQuickWindow::afterAnimating, rows, [&] {
            // Processor time since the last signal, so a step's work counts in the frame after it:
            // 1.250 s to 1.258 s gives 8 ms.
            const double now = threadSeconds();
            if (timed)
                result.frameMsec.push_back((now - last) * 1000.0);
            last = now;
            const double y = rows->property("contentY").toDouble();
            if (down ? atListEnd(rows) : y <= listStart(rows) + 0.5) {
                done = true;
                return;
            }
            // Clamped to land on the end: from 9,950 with the end at 10,000 it goes to 10,000, not
            // 10,040.
            rows->setProperty("contentY", down ? std::min(listEnd(rows), y + kStep)
                                               : std::max(listStart(rows), y - kStep));
        });
        // Asks for the first frame: where the list already stands at its start, setting `contentY`
        // changes nothing and would bring none.
        app.window()->update();
        const bool ended = app.waitFor([&] { return done; }, 120'000);
        // The handler refers to this call's locals, so it must go before they do, after a timeout
        // too.
        QObject::disconnect(connection);
        return ended;
    };
    if (!pass(true, true))
        return result;
    result.firstPassMB = static_cast<double>(ownResidentBytes()) / 1e6;
    // Up first, since the timed pass ended at the bottom.
    for (int round = 0; round < 4; ++round)
        if (!pass(false, false) || !pass(true, false))
            return result;
    result.lastPassMB = static_cast<double>(ownResidentBytes()) / 1e6;
    result.ok = true;
    return result;
}

} // namespace bench
