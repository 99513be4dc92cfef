/*
 * Gives each test a tracker whose backends record what they are sent, plus builders for the
 * videos, stations and property maps that the tracker's calls take. SetUp hands the recorders to
 * the tracker and keeps raw pointers, through which tests read the results and can also plant
 * super properties. Time stands still unless a test moves the clock.
 */
#pragma once

#include "RecordingMixpanel.h"

#include "analytics/AnalyticsTracker.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace ostrel::testing {

/// A tracker over recording Mixpanel, Adobe and Answers backends, on a manual clock.
struct TrackerFixture : ::testing::Test {
    ManualClock clock{QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC)};
    FileUserDefaults defaults;
    // Built from clock and defaults, so it must be declared after them: members are constructed in
    // declaration order.
    analytics::AnalyticsTracker tracker{clock, defaults, analytics::DeviceIdentifiers{}};
    // Not owned: the tracker owns the three recorders, and the pointers are valid only while it
    // keeps them.
    RecordingMixpanel* mixpanel = nullptr;
    RecordingOmniture* omniture = nullptr;
    RecordingAnswers* answers = nullptr;

    void SetUp() override {
        analytics::AnalyticsBackends backends;
        auto m = std::make_unique<RecordingMixpanel>();
        auto o = std::make_unique<RecordingOmniture>();
        auto a = std::make_unique<RecordingAnswers>();
        // Taken before the moves below, which leave m, o and a empty.
        mixpanel = m.get();
        omniture = o.get();
        answers = a.get();
        backends.mixpanel = std::move(m);
        backends.omniture = std::move(o);
        backends.answers = std::move(a);
        tracker.setBackends(std::move(backends));
    }

    static analytics::AnalyticsVideo video(const char* guid = "v-1") {
        analytics::AnalyticsVideo v;
        v.guid = guid;
        v.title = "The Lighthouse Keeper";
        v.videoType = "Full Episode";
        v.duration = 3000;
        v.seasonNumber = "2";
        v.showShortTitle = "Harbour Lights";
        // Open to provider customers only, for as long as any test runs.
        v.tveWindows = {AuthWindow{.start = 0, .end = 4e9, .type = "auth"}};
        return v;
    }

    static analytics::AnalyticsStation station(bool onAir = true) {
        analytics::AnalyticsStation s;
        s.callSign = "KVRN";
        if (onAir) {
            s.currentProgramTitle = "Evening News";
            s.currentExternalAdId = "ad-77";
        }
        s.attributes = {{"Station", "KVRN"}};
        return s;
    }

    // The builder's own 3000 is overwritten, so nullopt, zero, negative or NaN durations can be
    // tried; a test that needs an absent property removes its key from the result.
    static analytics::Properties playback(std::optional<double> duration, double currentTime) {
        auto v = video();
        v.duration = duration;
        return {{"video", QVariant::fromValue(v)},
                {"currentTime", currentTime},
                {"playModeOrigin", QVariant::fromValue(analytics::PlayModeOrigin::ShowDetail)},
                {"videoEndType", QVariant::fromValue(analytics::VideoEndType::Complete)},
                {"streamingStatus", QVariant::fromValue(analytics::StreamingStatus{})},
                {"resumeTime", 0.0}};
    }

    static analytics::Properties live(bool withStreaming = true, bool onAir = true) {
        analytics::Properties p{{"localAffiliateDTO", QVariant::fromValue(station(onAir))},
                                {"playModeOrigin", QVariant::fromValue(analytics::PlayModeOrigin::Schedule)}};
        if (withStreaming)
            p.insert("streamingStatus", QVariant::fromValue(analytics::StreamingStatus{}));
        return p;
    }

    // Needs at least one recorded event, since back() on an empty container is undefined.
    const RecordingMixpanel::Sent& last() const { return mixpanel->events.back(); }
};

} // namespace ostrel::testing
