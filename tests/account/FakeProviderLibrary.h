/*
 * Stands in for the provider library so that a test decides when, and in what order, its answers
 * arrive. Authentication, station and home station completions queue up in call order, and a test
 * answers by calling a stored one.
 */
#pragma once

#include "account/ProviderLibrary.h"

#include <vector>

namespace ostrel {

/// Holds every completion it is given until the test answers it.
struct FakeLibrary final : ProviderLibrary {
    std::vector<NimbrelAuthenticationCompletion> pending;
    std::vector<NimbrelStationCompletion> stations;
    std::vector<NimbrelHomeStationCompletion> homeStations;
    std::vector<std::string> played;
    // Shares one list with authenticationStatus, so a test tells the two apart by call order.
    void checkAuthentication(NimbrelAuthenticationCompletion c) override { pending.push_back(std::move(c)); }
    void authenticationStatus(NimbrelAuthenticationCompletion c) override { pending.push_back(std::move(c)); }
    void checkEstimatedStation(const std::string&, NimbrelStationCompletion c) override {
        stations.push_back(std::move(c));
    }
    void checkHomeStation(const std::string&, NimbrelHomeStationCompletion c) override {
        homeStations.push_back(std::move(c));
    }
    void playVideo(const std::string& assetId, const std::string&, const Json&,
                   NimbrelAuthenticationCompletion) override {
        // Keeps the asset id alone; the completion is dropped, so a play gets no answer.
        played.push_back(assetId);
    }
    std::vector<NimbrelMVPD> providers() const override { return {}; }
    void selectProvider(std::optional<std::string>, NimbrelLoginUrlCompletion) override {}
    void completeAuthentication() override {}
    // Answers before returning, unlike the queued calls.
    void logout(NimbrelLogoutCompletion c) override { c(); }
};

} // namespace ostrel
