// A viewer signs in with a TV provider in the running window: the fork, the picker, the
// provider's own page with its form, the confirmation with the provider's logo.

#include "account/AuthenticationManager.h"
#include "account/IdentityService.h"
#include "analytics/AnalyticsTracker.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "content/ContentRuntime.h"
#include "content/user/Favorites.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "support/Journey.h"
#include "support/MixpanelJournal.h"
#include "support/ProviderPage.h"
#include "ui/modal/UiServices.h"
#include "ui/navigation/MessageBanner.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrel::testing {
namespace {

// The web engine must be prepared before the test's application object exists, as main() does
// for the app.
const bool webPagesPrepared = prepareWebPagesForJourneys();

class SignInJourney : public ::testing::TestWithParam<DeviceIdiom> {};

TEST_P(SignInJourney, ForkPickerProviderPageAndConfirmation) {
    ASSERT_TRUE(webPagesPrepared);
    WebEngineNotesPass notes;
    const bool tablet = GetParam() == DeviceIdiom::tablet;
    const QString device = tablet ? QStringLiteral("tablet") : QStringLiteral("phone");
    Journey journey({GetParam(), Brand::Ostrel, QStringLiteral("ostreltve://authfork")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitForItem(QStringLiteral("signInForkProvider")));
    constexpr int ready = 2; // RemoteImageView::Ready
    EXPECT_TRUE(journey.waitFor([&] {
        QQuickItem* picture = journey.find(QStringLiteral("signInForkPicture"));
        return picture && picture->property("status").toInt() == ready;
    })) << "the configured picture arrives";
    const QString title = journey.find(QStringLiteral("signInForkTitle"))->property("text").toString();
    EXPECT_EQ(title.contains(QLatin1Char('\n')), tablet) << title.toStdString();
    journey.screenshot(QStringLiteral("signin-") + device + QStringLiteral("-fork"));

    ASSERT_TRUE(journey.tap(QStringLiteral("signInForkProvider")));
    ASSERT_TRUE(journey.waitFor([&] {
        QQuickItem* tile = journey.find(QStringLiteral("providerTile_lumencable"));
        return tile && tile->isVisible() && !journey.find(QStringLiteral("signInForkPage"));
    }));
    journey.screenshot(QStringLiteral("signin-") + device + QStringLiteral("-picker"));

    ASSERT_TRUE(journey.tap(QStringLiteral("providerTile_lumencable")));
    QQuickItem* page = waitForProviderLoginPage(journey);
    ASSERT_TRUE(page);
    journey.screenshot(QStringLiteral("signin-") + device + QStringLiteral("-provider-page"));

    // A wrong password is the provider's own answer, on its page, with the form to type again.
    ASSERT_TRUE(
        typeProviderCredentials(journey, page, QStringLiteral("viewer@lumen.test"), QStringLiteral("wrong")));
    // The page is looked up afresh each time: one that failed would have gone.
    QPointer<QQuickItem> shown;
    EXPECT_TRUE(journey.waitFor(
        [&] {
            shown = journey.find(QStringLiteral("providerLoginWeb"));
            return shown && !shown->property("loading").toBool() &&
                   runInPage(journey, shown, QStringLiteral("document.body.innerText"))
                       .toString()
                       .contains(QStringLiteral("That e-mail and password do not match an account."));
        },
        20'000))
        << "the provider's answer is not shown";
    ASSERT_TRUE(shown) << "the provider's answer reads as its page being unavailable";
    EXPECT_FALSE(shown->property("failed").toBool());
    page = shown;
    journey.screenshot(QStringLiteral("signin-") + device + QStringLiteral("-wrong-password"));

    // Types the credentials into the provider's form as a viewer would, then sends it.
    ASSERT_TRUE(typeProviderCredentials(journey, page, QStringLiteral("viewer@lumen.test"),
                                        QStringLiteral("ostrel")));

    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("signInDone"), 20'000));
    ASSERT_TRUE(journey.waitFor([&] {
        QQuickItem* logo = journey.find(QStringLiteral("signInProviderLogo"));
        return logo && logo->property("status").toInt() == ready;
    }));
    journey.screenshot(QStringLiteral("signin-") + device + QStringLiteral("-confirmation"));
    ASSERT_TRUE(journey.tap(QStringLiteral("signInDone")));
    EXPECT_TRUE(journey.waitFor([&] {
        return journey.app().ui().banners().shown() &&
               journey.app().ui().banners().textKey() == QStringLiteral("MessageView-Title-Label-Linked");
    })) << "the linked banner confirms the sign-in";
    EXPECT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("signInPage")); }));

    // Still signed in after a restart: the picker link goes straight to the confirmation.
    ASSERT_TRUE(journey.relaunch());
    ASSERT_TRUE(journey.waitUntilLaunched());
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://mvpd-picker")));
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("signInDone"), 20'000));
    EXPECT_TRUE(journey.tap(QStringLiteral("signInDone")));
    EXPECT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("signInPage")); }));
}

/// The properties of the last Mixpanel event of that name that the sandbox accepted.
nlohmann::json mixpanelEvent(Journey& journey, const std::string& name) {
    nlohmann::json found = nlohmann::json::object();
    for (const auto& event : mixpanelEvents(journey.sandbox()))
        if (event.value("event", "") == name && event.contains("properties"))
            found = event["properties"];
    return found;
}

std::optional<UserIdState> currentUser(Journey& journey) {
    return journey.app().context().content().userIds().currentUserIDState();
}

/// The shows (their store rows) that the store holds as one user's favourites.
std::vector<RowId> favouritesOf(Journey& journey, const std::string& userId) {
    std::vector<RowId> shows;
    for (const Favorite& f : journey.app().context().content().environment().records().read<Favorite>(
             Filter::of<Favorite>().eq("userID", userId)))
        if (!f.requiresDeletion.value_or(false) && f.show)
            shows.push_back(*f.show);
    return shows;
}

TEST(ProfileJourney, TheUserIdFollowsTheProfileAndTakesTheViewersFavouritesAlong) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitFor([&] { return currentUser(journey).has_value(); }));
    const std::string anonymous = currentUser(journey)->currentID;

    // A favourite kept before any profile exists.
    ContentRuntime& content = journey.app().context().content();
    std::vector<Show> shows;
    ASSERT_TRUE(journey.waitFor([&] {
        shows = content.environment().records().read<Show>(Filter::of<Show>().notNull("shortTitle"));
        return shows.size() >= 2;
    }));
    auto addFavourite = [&](const Show& show) {
        int stored = 0;
        content.favorites().addFavorite(
            currentUser(journey), show, [&](const Favorite&) { ++stored; },
            [](const AppError& error) { ADD_FAILURE() << error.description(); });
        return journey.waitFor([&] { return stored == 2; }); // stored, then uploaded
    };
    ASSERT_TRUE(addFavourite(shows[0]));

    // The viewer signs in to the demonstration profile: a known user, who takes the favourite along.
    SignInServices& signIn = journey.app().signIn();
    std::optional<IdentityResult<ProfileUser>> result;
    signIn.identity().signIn("viewer@ostrel.test", "ostrel-demo",
                             [&](IdentityResult<ProfileUser> r) { result.emplace(std::move(r)); });
    ASSERT_TRUE(journey.waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok()) << result->error().describe();
    signIn.authentication().loginToIDM(result->value());
    ASSERT_TRUE(journey.waitFor([&] {
        const auto state = currentUser(journey);
        return state && state->changeType == UserIdChangeType::UnknownToKnown;
    }));
    const std::string profile = currentUser(journey)->currentID;
    EXPECT_NE(profile, anonymous);
    EXPECT_TRUE(journey.waitFor([&] {
        return favouritesOf(journey, profile) == std::vector<RowId>{shows[0].row};
    })) << "the favourite went over to the profile";
    ASSERT_TRUE(addFavourite(shows[1]));

    // After signing out, what the profile added stays with the profile.
    signIn.authentication().logoutOfIDM(true);
    ASSERT_TRUE(journey.waitFor([&] {
        const auto state = currentUser(journey);
        return state && state->changeType == UserIdChangeType::KnownToUnknown;
    }));
    EXPECT_FALSE(signIn.authentication().idmUser());
    EXPECT_TRUE(journey.waitFor([&] {
        journey.app().tracker().flushMixpanel();
        return mixpanelEvent(journey, "Ostrel Sign Out").value("Ostrel Sign In Type", "") == "Email";
    })) << "the sign-out is reported with how the profile signed in";
    const std::string after = currentUser(journey)->currentID;
    EXPECT_NE(after, profile);
    journey.advance(2000);
    const auto left = favouritesOf(journey, after);
    EXPECT_EQ(std::count(left.begin(), left.end(), shows[1].row), 0);

    // The session token and the password lived in the keychain layer only: no log, crash report,
    // user default or store file holds them.
    const std::string token = result->value().token;
    ASSERT_FALSE(token.empty());
    journey.app().platform().logService().flushLogs();
    QDirIterator files(journey.dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/keychain/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        ++read;
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(token))) << path.toStdString();
        EXPECT_FALSE(bytes.contains("ostrel-demo")) << path.toStdString();
    }
    EXPECT_GT(read, 3);
}

INSTANTIATE_TEST_SUITE_P(Devices, SignInJourney, ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet),
                         [](const auto& info) {
                             return std::string(info.param == DeviceIdiom::tablet ? "tablet" : "phone");
                         });

} // namespace
} // namespace ostrel::testing
