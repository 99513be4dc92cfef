// A tour of the settings screens for looking at them: the list, the parental gate, a help page
// pushed and one presented, the contact form and the feedback form with its alert, for every
// brand in OSTREL_TOUR_BRANDS (by default ostrel, zintar and mirenda, the brand with the gate),
// as phone and tablet, upright and on its side. `tools/screenshot-tours.sh settings` runs it.
// The pictures land in build/screenshots/settings-<brand>-<device>-<orientation>-<state>.png.

#include "config/Brand.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "support/ProviderPage.h"
#include "support/ScreenshotTour.h"
#include "ui/modal/ModalStack.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

// Evaluated as the globals are set up, ahead of the test body. No assertion can be made there, so
// the result is kept for the tour to check first.
const bool webPagesReady = prepareWebPagesForJourneys();

// The DISABLED_ prefix makes GoogleTest skip this test unless disabled tests are asked for. A
// failed ASSERT inside the lambda returns from that lambda alone, not from the test.
TEST(SettingsTour, DISABLED_ScreenshotTour) {
    ASSERT_TRUE(webPagesReady);
    WebEngineNotesPass notes;
    visitTourStops([&](const TourStop& stop) {
        // Each stop builds its own Journey, which ends with the lambda. The helpers below capture
        // it by reference and must not outlive it.
        Journey journey({stop.device, stop.brand});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        stop.shapeWindow(journey);
        const std::string key(brandRawKey(stop.brand));
        const QString prefix = stop.prefix(journey, "settings");
        // The wait keeps the event loop turning, so animations and loading go on until the picture
        // is taken. The list and the web pages ask for 1500 ms instead of 800.
        const auto picture = [&](const char* state, int settle = 800) {
            QTest::qWait(settle);
            journey.screenshot(prefix + QLatin1String(state));
        };
        // The screen is looked up afresh on each poll because it may not exist yet. A missing
        // screen or controller counts as not ready.
        const auto pageReady = [&] {
            return journey.waitFor(
                [&] {
                    QQuickItem* screen = journey.find(QStringLiteral("webPageScreen"));
                    QObject* controller = screen ? screen->property("controller").value<QObject*>() : nullptr;
                    return controller && controller->property("state").toInt() == 1;
                },
                20'000);
        };
        ASSERT_TRUE(journey.waitUntilLaunched());
        ASSERT_TRUE(
            journey.openFromMenu(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage")));
        ASSERT_TRUE(journey.waitUntilAtRest(QStringLiteral("settingRow_contact")));
        picture("list", 1500);

        ASSERT_TRUE(journey.tap(QStringLiteral("settingRow_faq")));
        // Both branches end with the FAQ page pushed. Without a gate the tap has already opened
        // it, and this wait runs its full three seconds. With one, the gate is pictured and closed
        // unanswered, and the page is opened through navigation instead.
        if (journey.waitUntilVisible(QStringLiteral("parentalGate"), 3000)) {
            picture("gate");
            ASSERT_TRUE(journey.tap(QStringLiteral("parentalGateClose")));
            QTest::qWait(600);
            WebPageRequest faq;
            faq.url = QUrl(QString::fromStdString(journey.sandbox().url("/web/" + key + "/faq")));
            faq.styling = QStringLiteral("faq");
            faq.hidesNavigationBar = true;
            journey.app().navigation().open(faq);
        }
        ASSERT_TRUE(pageReady());
        picture("faq", 1500);
        ASSERT_TRUE(journey.waitFor(
            [&] { return !journey.app().navigation().chrome().transitionAnimationRunning(); }));
        ASSERT_TRUE(journey.tap(QStringLiteral("navigationBackButton")));
        // pageReady looks for the same object name on both web pages, so a FAQ page still in place
        // could answer for the privacy page. This pause gives it time to leave.
        QTest::qWait(1500);

        ModalWebPageRequest privacy;
        privacy.url = QUrl(QString::fromStdString(journey.sandbox().url("/web/" + key + "/privacy")));
        privacy.styling = QStringLiteral("privacyPolicy");
        privacy.title = QStringLiteral("Privacy Policy");
        // This page is presented, not pushed, so it is taken down by dismissPresented and not by
        // the back button.
        journey.app().navigation().open(privacy);
        ASSERT_TRUE(pageReady());
        picture("privacy", 1500);
        journey.app().navigation().dismissPresented(false);
        QTest::qWait(600);

        ASSERT_TRUE(journey.app().navigation().open(Destination::contactUs));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("contactForm")));
        picture("contact");
        ASSERT_TRUE(journey.tap(QStringLiteral("contactTopicField")));
        picture("contact-topics");
        QQuickItem* picker = journey.find(QStringLiteral("contactTopicPicker"));
        // mouseClick takes window coordinates, hence mapToScene. A picker 300 wide and 200 high is
        // clicked at its own point (150, 100), and the lower form has to follow from that choice.
        QTest::mouseClick(journey.window(), Qt::LeftButton, Qt::NoModifier,
                          picker->mapToScene(QPointF(picker->width() / 2, picker->height() / 2)).toPoint());
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("contactLowerForm")));
        // Sent empty, as a tap on SUBMIT would, wherever the button lies on a short window.
        QMetaObject::invokeMethod(
            journey.find(QStringLiteral("contactForm"))->property("controller").value<QObject*>(), "submit",
            Q_ARG(QString, QString()));
        picture("contact-errors");
        journey.app().navigation().dismissPresented(false);
        QTest::qWait(600);

        ASSERT_TRUE(journey.app().navigation().open(Destination::feedback));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("feedbackForm")));
        picture("feedback");
        ASSERT_TRUE(journey.tap(QStringLiteral("feedbackInfo")));
        // The alert can stay up, since the journey ends here and the next stop starts its own.
        picture("feedback-alert");
    });
}

} // namespace
} // namespace ostrel::testing
