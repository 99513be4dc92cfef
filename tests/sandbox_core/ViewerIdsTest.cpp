#include "support/SandboxProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string mpid(const ostrel::testing::SandboxProcess& sandbox, const std::string& path,
                 const nlohmann::json& body) {
    httplib::Client client(sandbox.origin());
    auto answer = client.Post(path, body.dump(), "application/json");
    if (!answer || answer->status != 200)
        return "no answer";
    return nlohmann::json::parse(answer->body).value("mpid", "none");
}

std::string device(const ostrel::testing::SandboxProcess& sandbox, const std::string& id) {
    return mpid(sandbox, "/analytics/mparticle/identify", {{"key", "k"}, {"device_id", id}});
}

std::string customer(const ostrel::testing::SandboxProcess& sandbox, const std::string& id) {
    return mpid(sandbox, "/analytics/mparticle/login",
                {{"key", "k"}, {"device_id", "d"}, {"identities", {{"customerid", id}}}});
}

// The users' watches are kept in the data folder across restarts; were the ids counted afresh at
// each start, a new install's anonymous viewer would be given an earlier viewer's id, and with it
// that viewer's Continue Watching.
TEST(ViewerIds, AreNeverHandedOutTwiceAcrossRestarts) {
    ostrel::testing::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.ok());
    const std::string earlierDevice = device(sandbox, "device-one");
    const std::string earlierCustomer = customer(sandbox, "customer-one");
    ASSERT_NE(earlierDevice, earlierCustomer);

    ASSERT_TRUE(sandbox.restart());
    const std::string freshInstall = device(sandbox, "device-two");
    EXPECT_NE(freshInstall, earlierDevice);
    EXPECT_NE(freshInstall, earlierCustomer);
    EXPECT_NE(customer(sandbox, "customer-two"), earlierCustomer);
    // Those seen before keep theirs.
    EXPECT_EQ(device(sandbox, "device-one"), earlierDevice);
    EXPECT_EQ(customer(sandbox, "customer-one"), earlierCustomer);
}

// An identify that names a signed-in profile (the app's start with a profile kept) is that
// customer's user, as its login is; one naming nobody is the device's.
TEST(ViewerIds, AnIdentifyNamingACustomerIsThatCustomersUser) {
    ostrel::testing::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.ok());
    const std::string known = customer(sandbox, "customer-three");
    EXPECT_EQ(mpid(sandbox, "/analytics/mparticle/identify",
                   {{"key", "k"},
                    {"device_id", "device-three"},
                    {"identities", {{"customerid", "customer-three"}, {"email", "three@example.test"}}}}),
              known);
    EXPECT_EQ(mpid(sandbox, "/analytics/mparticle/identify",
                   {{"key", "k"}, {"device_id", "device-three"}, {"identities", nlohmann::json::object()}}),
              device(sandbox, "device-three"));
    EXPECT_NE(device(sandbox, "device-three"), known);
}

} // namespace
