// A seeded monkey: random taps, drags, wheel turns, keys, typing, links to every screen and window
// sizes on the running app. It must not crash, warn or leave a spinner turning, and the app still
// answers a link after.

#include "app/LinkIntake.h"
#include "faults/Road.h"
#include "support/ProviderPage.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace ostrel::testing {
namespace {

// strtoul() reads the leading digits and nothing more: "12" gives seed 12, and a value without
// digits gives 0. With the variable unset the seed is 4711, so an ordinary run draws the same
// numbers every time.
unsigned monkeySeed() {
    const char* given = std::getenv("OSTREL_MONKEY_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 4711u;
}

// The monkey picks a link by its index here, so adding, removing or moving an entry changes what a
// given seed replays. Links the app cannot serve belong in the list as much as the good ones: it
// has to survive both.
std::vector<QString> links(const Catalogue& catalogue) {
    std::vector<QString> all{
        QStringLiteral("ostreltve://home"),
        QStringLiteral("ostreltve://shows-all"),
        QStringLiteral("ostreltve://shows-classics"),
        QStringLiteral("ostreltve://live"),
        QStringLiteral("ostreltve://authfork"),
        QStringLiteral("ostreltve://mvpd-picker"),
        QStringLiteral("ostreltve://mvpd-help"),
        QStringLiteral("ostreltve://schedule"),
        QStringLiteral("ostreltve://search"),
        QStringLiteral("ostreltve://favorites"),
        // The other brands' links to favourites, settings and the help pages, which this one
        // does not serve.
        QStringLiteral("ostreltve://watchlist"),
        QStringLiteral("ostreltve://settings"),
        QStringLiteral("ostreltve://faq"),
        QStringLiteral("ostreltve://privacy"),
        QStringLiteral("ostreltve://terms"),
        QStringLiteral("ostreltve://sign-in"),
        QStringLiteral("ostreltve://sign-up"),
        QStringLiteral("ostreltve://profile-landing"),
        QStringLiteral("ostreltve://trialsignup"),
        QStringLiteral("ostreltve://activate?email=viewer%40ostrel.test&sig=1.forged"),
        QStringLiteral("ostreltve://activate?email=&sig="),
        QStringLiteral("ostreltve://video/") + QString::fromStdString(catalogue.freeEpisode),
        QStringLiteral("ostreltve://video/") + QString::fromStdString(catalogue.entitledEpisode),
        QStringLiteral("ostreltve://video/OST0-0-0000?resumeTime=-5"),
        QStringLiteral("ostreltve://shows/%2e%2e/1"),
        QStringLiteral("ostreltve://shows/no-such-show/99/clips"),
        QStringLiteral("https://www.ostrel.test/video/x"),
        QStringLiteral("ostreltve://%zz"),
        QStringLiteral("mailto:someone@example.test"),
    };
    // At most four shows, and fewer when the catalogue is shorter: with two shows this adds two
    // links and the list ends there.
    for (size_t i = 0; i < 4 && i < catalogue.shows.size(); ++i)
        all.push_back(QStringLiteral("ostreltve://shows/") +
                      QString::fromStdString(catalogue.shows[i].first) + QStringLiteral("/2"));
    return all;
}

TEST(Monkey, RandomInputLinksAndSizesLeaveTheAppWorking) {
    // It reaches the help pages too, whose web engine writes notes of its own.
    const WebEngineNotesPass notes;
    // The seed is printed, and flushed by std::endl, before the app starts, so a run that crashes
    // still leaves the number needed to repeat its draws.
    const unsigned seed = monkeySeed();
    std::cout << "monkey seed " << seed << " (OSTREL_MONKEY_SEED)" << std::endl;
    std::mt19937 random(seed);
    RoadStart start(DeviceIdiom::tablet);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    const std::vector<QString> targets = links(catalogue);
    const QSize sizes[] = {{390, 844}, {844, 390}, {820, 1180}, {1180, 820}, {320, 480}, {1024, 600}};
    const QString typed[] = {QStringLiteral("harbo"), QStringLiteral("viewer@ostrel.test"),
                             QStringLiteral("'; DROP TABLE shows; --"),
                             QStringLiteral("\u00e9\u6f22\U0001F600 "), QString(600, QLatin1Char('x'))};
    // Gives 0 to n - 1. n has to be above zero, because it divides; hence the std::max(1, ...)
    // around the window's sizes just below.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    constexpr int kActions = 160;
    for (int action = 0; action < kActions; ++action) {
        QQuickWindow* window = journey.window();
        const QPoint at(pick(std::max(1, window->width())), pick(std::max(1, window->height())));
        // The number of labels sets the weights: of eleven draws, four are taps and two are links,
        // while drag, wheel, key, resize and typing get one each. A new kind of input needs its
        // own label and a larger number here.
        switch (pick(11)) {
        case 0:
        case 1:
        case 2:
        case 3:
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
            break;
        case 4: { // a drag, as a swipe through a list
            const QPoint to(pick(window->width()), pick(window->height()));
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
            // Four moves of equal length, so the window sees a path and not a jump: from (100,
            // 100) to (300, 200) they pass (150, 125), (200, 150) and (250, 175) and end on the
            // release point.
            for (int step = 1; step <= 4; ++step)
                QTest::mouseMove(window, at + (to - at) * step / 4, 16);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
            break;
        }
        case 5: {
            // A wheel turn of 120 is one notch of an ordinary mouse, up or down with equal chance.
            // The pixel delta stays null, as with a wheel that reports angles only.
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, pick(2) ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
            break;
        }
        case 6: {
            const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Back};
            QTest::keyClick(window, keys[pick(static_cast<int>(std::size(keys)))]);
            break;
        }
        case 7:
        case 8:
            journey.app().links().enqueueOrRoute(
                QUrl(targets[static_cast<size_t>(pick(static_cast<int>(targets.size())))]));
            break;
        case 9:
            window->resize(sizes[pick(static_cast<int>(std::size(sizes)))]);
            break;
        case 10: // typing into whatever has the focus: a search, an address, a form
            // Going by code points keeps an emoji whole: U+1F600 is two UTF-16 units but goes out
            // as one key press with both in its text. The key code is 0, so only the text says
            // what was typed.
            for (const char32_t code : typed[pick(static_cast<int>(std::size(typed)))].toUcs4()) {
                const QString character = QString::fromUcs4(&code, 1);
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
                QCoreApplication::sendEvent(window, &press);
                QCoreApplication::sendEvent(window, &release);
            }
            break;
        }
        // Waits 40 to 159 ms with the event loop running, so the app can begin to react, yet often
        // gets the next input in the middle of a transition. Over 160 actions that is about 16 s.
        QTest::qWait(40 + pick(120));
    }

    // Whatever it left open, the app still takes the viewer home and settles there.
    journey.resize(QSize(1180, 820));
    // These steps return an empty string when they went well and otherwise say what held them up.
    // They are expectations rather than assertions, so the checks of streams and logs below still
    // run after a failure.
    EXPECT_EQ(road.home(), "");
    EXPECT_EQ(road.show(0), "");
    EXPECT_THAT(road.unauthorisedStreams(), ::testing::IsEmpty());
    EXPECT_THAT(road.secretsInLogs(output), ::testing::IsEmpty());
}

} // namespace
} // namespace ostrel::testing
