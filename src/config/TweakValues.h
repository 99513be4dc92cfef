#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <mutex>
#include <optional>

namespace ostrel {

// The remotely tweakable values: case, name, default.
#define OSTREL_TWEAKS(X)                                                                                     \
    X(autoPlay, "Auto-Play", true)                                                                           \
    X(autoNextTimeSeconds, "Auto-Next-Time-Seconds", 0)                                                      \
    X(idmEnabled, "IDM-Enabled", true)                                                                       \
    X(homeCarouselCollectionName, "Home-Carousel-Collection-Name", "")                                       \
    X(homeCollectionOfCollectionsName, "Home-Collection-Of-Collections-Name", "")                            \
    X(searchDefaultCollectionName, "Search-Default-Collection-Name", "")                                     \
    X(searchFieldDefaultText, "Search-Field-Default-Text", "")                                               \
    X(registrationSuccessLine1, "IDM-Registration-Success-Line1", "")                                        \
    X(registrationSuccessLine2, "IDM-Registration-Success-Line2", "")                                        \
    X(registrationSuccessLine3, "IDM-Registration-Success-Line3", "")                                        \
    X(ssoAlertTitle, "SSO-Re-Encourage-Permission-Alert-Title", "")                                          \
    X(ssoAlertDescription, "SSO-Re-Encourage-Permission-Alert-Description", "")

/// The tweak service: every declared tweak with its built-in default and the current value that
/// the analytics platform set remotely, read by name. Safe from any thread.
class TweakStore {
public:
    /// Knows the twelve declarations from the start.
    TweakStore();

    /// The current value, else the default; none for an undeclared name.
    std::optional<QVariant> value(const QString& name) const;
    std::optional<QVariant> defaultValue(const QString& name) const;
    std::optional<QVariant> currentValue(const QString& name) const;
    /// A remotely set value; an invalid QVariant clears it. Undeclared names are ignored.
    void setCurrentValue(const QString& name, const QVariant& value);
    /// Declares a tweak (or replaces its default).
    void declare(const QString& name, const QVariant& defaultValue);

private:
    struct Tweak {
        QVariant defaultValue;
        QVariant current;
    };
    mutable std::mutex m_mutex;
    std::map<QString, Tweak> m_tweaks;
};

/// The tweaks the screens read. A text tweak that is empty means "not set".
class TweakValues {
public:
    explicit TweakValues(const TweakStore& store);

    bool autoNextEnabled() const;
    qint64 autoNextTimeSeconds() const;
    bool idmEnabled() const;
    std::optional<QString> homeCarouselSlidesCollectionName() const;
    std::optional<QString> homeCollectionOfCollectionsName() const;
    std::optional<QString> searchDefaultCollectionName() const;
    std::optional<QString> searchFieldDefaultText() const;
    std::optional<QString> openIDMRegistrationSuccessMessageLine1() const;
    std::optional<QString> openIDMRegistrationSuccessMessageLine2() const;
    std::optional<QString> openIDMRegistrationSuccessMessageLine3() const;
    /// The tweak's text, or the app's own wording when the tweak is empty.
    QString ssoReEncouragePermissionAlertTitle() const;
    QString ssoReEncouragePermissionAlertDescription() const;

private:
    bool boolean(const char* name) const;
    std::optional<QString> text(const char* name) const;
    QString alertText(const char* name) const;

    const TweakStore& m_store;
};

} // namespace ostrel
