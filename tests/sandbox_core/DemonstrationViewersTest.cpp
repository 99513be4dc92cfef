#include "platform/Device.h"
#include "providers/ProviderDirectory.h"
#include "stations/StationTable.h"

#include <gtest/gtest.h>

namespace {

// The live player names the station of the programme and shows the logo of the station of the
// viewer's last entitlement check, which may be the home station (the service ZIP's). For a viewer
// at home they are one station; a demonstration viewer who lived elsewhere would see one station's
// name under another's logo.
TEST(DemonstrationViewers, LiveWhereTheSimulatedDeviceStarts) {
    const ostrel::Device device;
    ASSERT_TRUE(device.position());
    const auto& place =
        sandbox::stations::nearestStation(device.position()->latitude, device.position()->longitude);
    int viewers = 0;
    for (const auto& account : sandbox::providers::ProviderDirectory::accounts()) {
        if (account.providerId == "skylark" || account.providerId == "blockedtv")
            continue; // viewers of refused markets
        const auto* home = sandbox::stations::stationByZip(account.zip);
        ASSERT_NE(home, nullptr) << account.username;
        EXPECT_EQ(home->callSign, place.callSign) << account.username;
        ++viewers;
    }
    EXPECT_GE(viewers, 3);
}

} // namespace
