#pragma once

#include "analytics/Backends.h"

#include <QStringList>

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
    analytics::Properties super;
    std::vector<std::pair<QString, double>> increments;
    analytics::Properties peopleSet;
    QStringList identified;

    QString analyticsId() const override { return QStringLiteral("mixpanel-device"); }
    std::optional<QString> initialDistinctId() const override { return initial; }
    std::optional<QString> initial;
    analytics::Properties superProperties() const override { return super; }
    void updateSuperProperties(const analytics::Properties& p) override { super.insert(p); }
    void updateSuperPropertiesOnce(const analytics::Properties& p) override {
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            if (!super.contains(it.key()))
                super.insert(it.key(), it.value());
    }
    void removeSuperProperty(const QString& name) override { super.remove(name); }
    QVariantList unionSuperProperty(const QString&, const QVariant& value) const override { return {value}; }
    void updatePeople(const std::function<void(analytics::MixpanelPeople&)>& change) override {
        change(*this);
    }
    void createAlias(const QString& alias, const QString& id) override { aliases << alias + "->" + id; }
    QStringList aliases;
    void identify(const QString& id) override { identified << id; }
    void trackAuthFunnelPage(const QString& page, const std::optional<QString>&,
                             const std::optional<QString>&, const analytics::Encodables& e,
                             const std::optional<analytics::Properties>& p) override {
        trackEvent(page, e, p);
    }
    void trackPageView(const QString& page, const analytics::Encodables& e,
                       const std::optional<analytics::Properties>& p) override {
        trackEvent("Page Load:" + page, e, p);
    }
    void trackEvent(const QString& event, const analytics::Encodables& encodables,
                    const std::optional<analytics::Properties>& properties) override {
        analytics::Properties merged = properties.value_or(analytics::Properties{});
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
    void joinExperiments(std::function<void()> done) override { done(); }

    // People.
    void set(const analytics::Properties& p) override { peopleSet.insert(p); }
    void setOnce(const analytics::Properties&) override {}
    void unionValues(const analytics::Properties& p) override { peopleSet.insert(p); }
    void remove(const QString&, const QVariant&) override {}
    void increment(const QString& name, double by) override { increments.emplace_back(name, by); }
    void trackCharge(double) override {}
};

} // namespace ostrel::testing
