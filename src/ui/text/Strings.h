#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ostrel {

/// The app's one string table (English for every key). A key without an entry shows its default
/// value, else the key itself, and is reported, so a missing text is found, not hidden.
class Strings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Strings* create(QQmlEngine*, QJSEngine*) { return new Strings; }

    static QString text(const QString& key, const std::optional<QString>& defaultValue = std::nullopt);
    static bool contains(const QString& key);
    static QStringList keys();

    /// The text of a key for QML.
    Q_INVOKABLE QString get(const QString& key) const { return text(key); }
    /// The text with each "#{name}" placeholder filled from `values` (first occurrence of each).
    Q_INVOKABLE QString format(const QString& key, const QVariantMap& values) const;
};

/// The alert texts that screens all over the app share, each looked up once.
namespace I18Strings {
QString ok();
QString cancel();
QString yes();
QString no();
QString cellularPlaybackError();
QString liveStreamLocationError();
QString settings();
} // namespace I18Strings

} // namespace ostrel
