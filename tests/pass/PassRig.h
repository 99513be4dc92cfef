/*
 * Builds a PassActions whose callbacks record what a pass screen asks for instead of doing it.
 * Simple requests become short strings in one ordered log, while registrations, alerts and
 * provider sign-ins wait in their own lists until the test answers them. Episode requests are
 * answered at once from a field. The callbacks capture the rig's address, so the rig must outlive
 * the actions and must not be copied or moved in their place.
 */
#pragma once

#include "screens/pass/PassActions.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// The pass screens' world, recorded: registrations held until answered, alerts, what opened.
struct PassRig {
    struct Registration {
        QString email;
        std::optional<QString> guid;
        PassActions::Registered ok;
        PassActions::Failed failed;
    };
    std::deque<Registration> registrations;
    std::vector<Alert> alerts;
    std::vector<std::string> events;
    // Read at the time of the call, so a test may change it after the actions were handed out.
    std::int64_t credits = 3;
    // Answers both episode requests whatever guid was asked for; set it to nullopt to stage a
    // search that finds nothing.
    std::optional<PassEpisode> episode = PassEpisode{"guid-9", "Harbour Lights", "S1 E2 The Tide", "", {}};
    /// The provider sign-ins opened, each waiting for its answer.
    std::deque<std::function<void(bool)>> signIns;

    PassActions actions() {
        PassActions a;
        a.registerForTrial = [this](const QString& email, const std::optional<QString>& guid,
                                    PassActions::Registered ok, PassActions::Failed failed) {
            registrations.push_back({email, guid, std::move(ok), std::move(failed)});
        };
        // The address of the latest registration, answered or not, and empty before the first.
        a.trialEmail = [this] { return registrations.empty() ? QString() : registrations.back().email; };
        a.trialCredits = [this] { return credits; };
        a.storeAuthType = [this](const QString& type) { events.push_back("stored " + type.toStdString()); };
        a.showAlert = [this](Alert alert) { alerts.push_back(std::move(alert)); };
        a.reportError = [this](const AppError&) { events.push_back("reported"); };
        a.showSent = [this] { events.push_back("sent"); };
        a.openProviderHelp = [this] { events.push_back("help"); };
        a.play = [this](const QString& guid) { events.push_back("play " + guid.toStdString()); };
        a.replay = [this](const QString& guid) { events.push_back("replay " + guid.toStdString()); };
        a.openProviderSignIn = [this](std::function<void(bool)> done) {
            events.push_back("sign in");
            signIns.push_back(std::move(done));
        };
        a.openWebPage = [this](PassWebPage page) { events.push_back("page " + std::to_string(int(page))); };
        a.goHome = [this] { events.push_back("home"); };
        a.browseAllShows = [this] { events.push_back("all shows"); };
        a.close = [this] { events.push_back("close"); };
        a.loadEpisode = [this](const QString&, std::function<void(std::optional<PassEpisode>)> done) {
            done(episode);
        };
        a.findFeaturedEpisode = [this](std::function<void(std::optional<PassEpisode>)> done) {
            done(episode);
        };
        a.creditsLeft = [this](std::int64_t left) { events.push_back("left " + std::to_string(left)); };
        a.termsAccepted = [this](const QString& email) { events.push_back("agreed " + email.toStdString()); };
        a.confirmationShown = [this] { events.push_back("confirmation"); };
        return a;
    }
    /// Taps the alert's button with that title.
    void answer(const QString& title) {
        ASSERT_FALSE(alerts.empty());
        // Copied and removed before the handler runs, because a handler may show another alert:
        // that would push into the same vector, and a later pop would remove the new alert instead
        // of this one.
        const Alert alert = alerts.back();
        alerts.pop_back();
        for (const auto& action : alert.actions)
            if (action.title == title) {
                // A button without a handler only dismisses the alert.
                if (action.handler)
                    action.handler();
                return;
            }
        FAIL() << "no button " << title.toStdString();
    }
};

} // namespace ostrel
