/*
 * Records in memory what the tracker sends to its Mixpanel, Adobe and Answers backends, so that
 * tests can read it back from public containers. The Mixpanel class is also its own people object:
 * updatePeople passes the object itself to the callback, and profile changes land beside the
 * events. Mixpanel events and Answers custom events have their two sources of properties merged
 * into one map before they are stored. The lists grow until a test clears them, so counts cover
 * everything since the start or the last clear.
 */
#pragma once

#include "analytics/Backends.h"

#include <QStringList>

#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::testing {

/// A Mixpanel backend that keeps what it is handed, for tests of the tracker's events.
class RecordingMixpanel final : public analytics::MixpanelBackend, public analytics::MixpanelPeople {
public:
    struct Sent {
        QString event;
        analytics::Properties properties;
    };
    std::vector<Sent> events;
    // Updates write here and superProperties returns it, so a running total written by one call
    // can be read by the next.
    analytics::Properties super;
    // Every increment is its own entry, in call order; incremented adds them up.
    std::vector<std::pair<QString, double>> increments;
    analytics::Properties peopleSet;
    analytics::Properties peopleSetOnce;
    analytics::Properties peopleUnions;
    std::vector<std::pair<QString, QVariant>> peopleRemoved;
    std::vector<double> charges;
    QStringList identified;

    QString analyticsId() const override { return QStringLiteral("mixpanel-device"); }
    std::optional<QString> initialDistinctId() const override { return initial; }
    // Empty unless a test sets it, in which case initialDistinctId reports that value.
    std::optional<QString> initial;
    analytics::Properties superProperties() const override { return super; }
    void updateSuperProperties(const analytics::Properties& p) override { super.insert(p); }
    // A name already held keeps its value: with A at 1, passing A as 5 and B as 2 leaves A at 1
    // and adds B.
    void updateSuperPropertiesOnce(const analytics::Properties& p) override {
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            if (!super.contains(it.key()))
                super.insert(it.key(), it.value());
    }
    void removeSuperProperty(const QString& name) override { super.remove(name); }
    // The result holds just the new value. Stored super properties are neither consulted nor
    // changed.
    QVariantList unionSuperProperty(const QString&, const QVariant& value) const override { return {value}; }
    // The callback runs before this returns, so its profile changes can be checked straight
    // afterwards.
    void updatePeople(const std::function<void(analytics::MixpanelPeople&)>& change) override {
        change(*this);
    }
    void createAlias(const QString& alias, const QString& id) override { aliases << alias + "->" + id; }
    QStringList aliases;
    void identify(const QString& id) override { identified << id; }
    // Funnel pages join the ordinary events under the bare page name. The two optional strings are
    // not kept.
    void trackAuthFunnelPage(const QString& page, const std::optional<QString>&,
                             const std::optional<QString>&, const analytics::Encodables& e,
                             const std::optional<analytics::Properties>& p) override {
        trackEvent(page, e, p);
    }
    // The prefix tells page views from other events and has no space after its colon: page Home is
    // stored as Page Load:Home.
    void trackPageView(const QString& page, const analytics::Encodables& e,
                       const std::optional<analytics::Properties>& p) override {
        trackEvent("Page Load:" + page, e, p);
    }
    void trackEvent(const QString& event, const analytics::Encodables& encodables,
                    const std::optional<analytics::Properties>& properties) override {
        analytics::Properties merged = properties.value_or(analytics::Properties{});
        // Encodables go in after the properties, so they win where both use the same name.
        for (const auto& e : encodables)
            merged.insert(e);
        events.push_back({event, merged});
    }
    void trackPushDeviceToken(const QByteArray&) override {}
    void trackPushNotificationReceipt(const analytics::Properties&) override {}
    void trackPushPermissionsChange(bool) override {}
    void startTimedEvent(const QString&) override {}
    void showNotificationIfNeeded() override {}
    void flush() override {}
    // Calling done at once lets code that waits for experiments go on without an event loop. An
    // empty function would throw here.
    void joinExperiments(std::function<void()> done) override { done(); }

    // People.
    void set(const analytics::Properties& p) override { peopleSet.insert(p); }
    void setOnce(const analytics::Properties& p) override {
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            if (!peopleSetOnce.contains(it.key()))
                peopleSetOnce.insert(it.key(), it.value());
    }
    // The values are stored as given, replacing earlier ones under the same name instead of
    // joining them. They go into both maps, so peopleSet shows unions too.
    void unionValues(const analytics::Properties& p) override {
        peopleSet.insert(p);
        peopleUnions.insert(p);
    }
    void remove(const QString& name, const QVariant& value) override {
        peopleRemoved.emplace_back(name, value);
    }
    void increment(const QString& name, double by) override { increments.emplace_back(name, by); }
    void trackCharge(double amount) override { charges.push_back(amount); }

    /// How often a people property was incremented.
    int incremented(const QString& name) const {
        // This is a sum of amounts, not a number of calls: increments of 1 and 2 give 3. Each
        // amount is cut to an int first, so 0.5 adds nothing.
        int n = 0;
        for (const auto& [property, by] : increments)
            n += property == name ? int(by) : 0;
        return n;
    }
    /// The one event sent, or a failure.
    const Sent& only() const {
        // No events fails just as several do, so front is never called on an empty list. The
        // returned reference lasts only until events changes.
        if (events.size() != 1)
            throw std::runtime_error("expected one event, got " + std::to_string(events.size()));
        return events.front();
    }
};

/// An Adobe backend that keeps its calls.
class RecordingOmniture final : public analytics::OmnitureBackend {
public:
    // The type is state or action, after the method called. Options and data stay apart here,
    // unlike the merged Mixpanel events.
    struct Call {
        QString type, name;
        analytics::OmnitureContextData options;
        analytics::Properties data;
    };
    std::vector<Call> calls;
    QString distinctId() const override { return QStringLiteral("adobe-device"); }
    void trackState(const QString& name, analytics::OmnitureContextData options,
                    const analytics::Properties& data) override {
        calls.push_back({"state", name, options, data});
    }
    void trackAction(const QString& name, analytics::OmnitureContextData options,
                     const analytics::Properties& data) override {
        calls.push_back({"action", name, options, data});
    }
};

/// An Answers backend that keeps its calls.
class RecordingAnswers final : public analytics::AnswersBackend {
public:
    std::vector<analytics::AnalyticsContent> views;
    std::vector<std::pair<QString, analytics::Properties>> custom;
    // The content alone is kept; the properties passed with it are dropped.
    void trackContentView(const analytics::AnalyticsContent& content, const analytics::Properties&) override {
        views.push_back(content);
    }
    void trackCustomEvent(const QString& name, const analytics::Encodables& encodables,
                          const analytics::Properties& attributes) override {
        // The attributes are copied first, so an encodable with the same name replaces the
        // attribute.
        analytics::Properties merged = attributes;
        for (const auto& e : encodables)
            merged.insert(e);
        custom.emplace_back(name, merged);
    }
};

} // namespace ostrel::testing
