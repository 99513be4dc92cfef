// The permissions the launch asks for, and the settings page that shows and changes them.

#include "app/PermissionPrompts.h"

#include "context/NimbrelLoadQueue.h"
#include "platform/Device.h"
#include "platform/UserDefaults.h"
#include "station/FakeLocationSource.h"
#include "station/LocationService.h"
#include "station/LocationServiceSlot.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/SystemSettings.h"

#include <QCoreApplication>

#include <memory>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Checks how PermissionPrompts ties together the settings page, the device's location permission
// and the stored notification answer, and what it asks after the splash. While a PermissionPrompts
// lives, a change on the page reaches the device or the store, and a change on the device reaches
// the page. After the splash the notification question comes at once, while location waits until
// the library queue reports a finished load. Prompts appear as entries of the modal stack, so the
// tests count or read those. Work posted to the event loop is delivered by hand before a result is
// checked.
constexpr const char* kNotifications = PermissionPrompts::kNotificationPermissionKey;

class PermissionPromptsTest : public ::testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override {
        modals.dismissAll();
        forget();
    }
    /// The settings page is one for the whole process: each test starts with nothing decided.
    void forget() {
        settings.setState(SystemSettings::Location, SystemSettings::NotDetermined);
        settings.setState(SystemSettings::Notifications, SystemSettings::NotDetermined);
    }
    // Reads each open alert's title from the stack's model, starting at row 0, so one comparison
    // checks both the number of alerts and their text.
    QStringList alertTitles() const {
        QStringList titles;
        for (int row = 0; row < modals.depth(); ++row)
            titles << modals.data(modals.index(row), ModalStack::EntryRole)
                          .toMap()
                          .value(QStringLiteral("title"))
                          .toString();
        return titles;
    }

    /// The location service of a viewer who said yes once and has since turned location off
    /// for the app: its start asks for the prompt.
    LocationServiceSlot& locationTurnedOff() {
        source.status = LocationAuthorization::denied;
        locationDefaults.setBoolean(LocationService::kInitialLocationPermissionPromptResponseKey, true);
        // The service is made only now, after the status and the stored yes are in place, so it
        // starts out with both.
        location = std::make_unique<LocationServiceSlot>(
            std::make_unique<LocationService>(source, locationDefaults));
        return *location;
    }

    ModalStack modals{nullptr};
    SystemSettings settings{modals};
    Device device;
    // The notification answer is kept in this store and the location service's own answers in
    // locationDefaults, so presetting one does not touch the other.
    FileUserDefaults defaults;
    testing::FakeLocationSource source;
    FileUserDefaults locationDefaults;
    std::unique_ptr<LocationServiceSlot> location;
};

TEST_F(PermissionPromptsTest, TheSettingsPageAndTheDeviceHoldTheSameAnswers) {
    {
        PermissionPrompts prompts(settings, modals, device, defaults, /*simulated=*/false);
        // The page started out undecided, so Allowed can only have been copied from the device
        // when the prompts were made.
        EXPECT_EQ(settings.state(SystemSettings::Location), SystemSettings::Allowed);
        EXPECT_EQ(settings.state(SystemSettings::Notifications), SystemSettings::NotDetermined)
            << "a real device has not been asked yet";

        // The next lines try both directions: a denial on the device shows on the page, and
        // allowing it on the page changes the device back.
        device.setLocationPermission(LocationPermission::denied);
        EXPECT_EQ(settings.state(SystemSettings::Location), SystemSettings::Denied);
        settings.setState(SystemSettings::Location, SystemSettings::Allowed);
        EXPECT_EQ(device.locationPermission(), LocationPermission::authorized);
        settings.setState(SystemSettings::Notifications, SystemSettings::Denied);
        EXPECT_EQ(defaults.integer(kNotifications), SystemSettings::Denied);
    }
    // Gone, the prompts leave the device and the page to themselves.
    device.setLocationPermission(LocationPermission::denied);
    // The device was denied only after the prompts were destroyed, so the page keeps its last
    // answer, Allowed. This would fail if the connection outlived them.
    EXPECT_EQ(settings.state(SystemSettings::Location), SystemSettings::Allowed);

    // The stored answer comes back at the next launch; without one, a simulated device has
    // answered the notification question.
    struct Case {
        const char* name;
        bool stored;
        bool simulated;
        SystemSettings::State expected;
    };
    const Case cases[] = {{"stored, real", true, false, SystemSettings::Denied},
                          {"stored, simulated", true, true, SystemSettings::Denied},
                          {"nothing stored, simulated", false, true, SystemSettings::Allowed}};
    for (const Case& c : cases) {
        // Puts the page back to undecided, so the states checked below come from the new prompts
        // and not from the pass before. No prompts exist at this point to pass the reset on to the
        // device or a store.
        forget();
        FileUserDefaults fresh;
        if (c.stored)
            fresh.setInteger(kNotifications, SystemSettings::Denied);
        PermissionPrompts prompts(settings, modals, device, fresh, c.simulated);
        EXPECT_EQ(settings.state(SystemSettings::Notifications), c.expected) << c.name;
        // The device still holds the denial set above, so location comes out the same in all three
        // cases, whatever the notification answer.
        EXPECT_EQ(settings.state(SystemSettings::Location), SystemSettings::Denied) << c.name;
    }
}

TEST_F(PermissionPromptsTest, AfterTheSplashLocationWaitsForTheLibraryAndNotificationsAskOnce) {
    LocationServiceSlot& location = locationTurnedOff();
    PermissionPrompts prompts(settings, modals, device, defaults, /*simulated=*/false);
    NimbrelLoadQueue library;
    QObject screen;

    prompts.askAfterSplash(library, location, screen);
    ASSERT_EQ(modals.depth(), 1) << "the notification question, at once";
    // Answering stores the choice and closes the question, as the next two checks show.
    settings.answerPrompt(SystemSettings::Notifications, true);
    EXPECT_EQ(defaults.integer(kNotifications), SystemSettings::Allowed);
    EXPECT_EQ(modals.depth(), 0);

    // Delivers what is already posted, so that the check below means location is really held back
    // and not merely waiting in the event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(location.current().serviceRunning()) << "location waits for the video library";
    library.loadDidFinish();
    // The location prompt comes through posted events, so without this call the stack could still
    // be empty.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Location Needed")});
    modals.dismissAll();

    // The next launch asks nothing: the notification answer is kept, and the location service
    // remembers the prompt.
    location.current().stopService();
    prompts.askAfterSplash(library, location, screen);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(modals.depth(), 0);
}

TEST_F(PermissionPromptsTest, AScreenGoneBeforeTheLibraryLoadedGetsNoLocationPrompt) {
    LocationServiceSlot& location = locationTurnedOff();
    // With the notification question already answered, an entry on the stack could only be the
    // location prompt.
    defaults.setInteger(kNotifications, SystemSettings::Allowed);
    PermissionPrompts prompts(settings, modals, device, defaults, /*simulated=*/false);
    NimbrelLoadQueue library;

    auto screen = std::make_unique<QObject>();
    prompts.askAfterSplash(library, location, *screen);
    // The screen goes while the location work is still waiting in the queue. The finished load
    // must then neither show the prompt nor start the service.
    screen.reset();
    library.loadDidFinish();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(modals.depth(), 0);
    EXPECT_FALSE(location.current().serviceRunning());
}

} // namespace
} // namespace ostrel
