/*
 * Takes the video library through its launch and sign-in against the sandbox, turning its
 * callbacks into waits so that a test can go step by step. The configuration must be loaded first,
 * because signing in relies on the requestor set there. A failed ASSERT leaves only the helper,
 * not the test that called it.
 */
#include "support/SandboxLibrary.h"

#include "nimbrel/AdobePass.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "support/ProviderLoginForm.h"
#include "support/Wait.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace ostrel::testing {

void loadLibrary(Nimbrel& nim) {
    bool loaded = false;
    nim.loadConfiguration("ostrel-app-key", "ostrel-app-secret", 0, "session-1", 5,
                          [&](std::optional<NimbrelAnyError> e) {
                              EXPECT_FALSE(e);
                              loaded = true;
                          });
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    ASSERT_TRUE(
        waitUntil([&] { return nim.auth().pass().requestorState() == AdobePass::RequestorState::Set; }));
}

void signInOnProviderPage(Nimbrel& nim, const std::string& origin, const std::string& mvpd,
                          const std::string& user) {
    ASSERT_TRUE(waitUntil([&] { return nim.auth().pass().checkState() != AdobePass::CheckState::Idle; }));
    int answers = 0;
    std::optional<NimbrelMVPD> record;
    nim.authenticationStatus([&](bool ok, std::optional<NimbrelMVPD> m, auto) {
        ++answers;
        if (ok)
            record = m;
    });
    // The first answer must be in before a provider is chosen. The same callback is then expected
    // to bring the provider's record once the sign-in completes.
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    std::optional<std::string> loginUrl;
    nim.setSelectedMVPD(mvpd, [&](std::string url) { loginUrl = url; });
    ASSERT_TRUE(waitUntil([&] { return loginUrl.has_value(); }));
    // The provider answers accepted credentials with a redirect; any other status stops the
    // sign-in here.
    ASSERT_EQ(postProviderLogin(origin, QUrl(QString::fromStdString(*loginUrl)), user, "ostrel").status, 302);
    nim.completeAuthentication();
    ASSERT_TRUE(waitUntil([&] { return record.has_value(); }));
}

} // namespace ostrel::testing
