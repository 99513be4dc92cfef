/*
 * Serves the app's texts from a JSON resource that is parsed on the first lookup and then kept for
 * the life of the process. Lookup, membership test and key listing all read that one table, and
 * format passes a looked-up text through replacePlaceholders. The shared alert functions add a
 * second cache, each keeping its own resolved text from its first call on.
 */
#include "ui/text/Strings.h"

#include "foundation/Log.h"
#include "ui/text/TextHelpers.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace ostrel {
namespace {

const QHash<QString, QString>& table() {
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> map;
        QFile file(QStringLiteral(":/strings/en.json"));
        // A failed open leaves an empty table that is kept and not retried, so lookups then log
        // and fall back.
        if (!file.open(QIODevice::ReadOnly))
            return map;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // Entries have the form {"key": {"text": "..."}}. One without a string "text" is stored as
        // an empty string and still counts as contained.
        for (auto it = root.begin(); it != root.end(); ++it)
            map.insert(it.key(), it.value().toObject().value(QStringLiteral("text")).toString());
        return map;
    }();
    return texts;
}

} // namespace

QString Strings::text(const QString& key, const std::optional<QString>& defaultValue) {
    const auto& texts = table();
    if (auto found = texts.find(key); found != texts.end())
        return *found;
    LOG_ERROR("No text for the key " + key.toStdString());
    // An empty default is still a default; the key is returned only when none was given.
    return defaultValue.value_or(key);
}

bool Strings::contains(const QString& key) {
    return table().contains(key);
}

QStringList Strings::keys() {
    // The order is the hash's own, so a caller that needs a stable order must sort.
    return table().keys();
}

QString Strings::format(const QString& key, const QVariantMap& values) const {
    return replacePlaceholders(text(key), values);
}

namespace I18Strings {
// Each expansion has its own static, so the fallback is evaluated once and a missing text is
// logged once per function, not on every call. The key must be a string literal because
// QStringLiteral needs one.
#define OSTREL_SHARED_TEXT(function, key, fallback)                                                          \
    QString function() {                                                                                     \
        static const QString value = Strings::text(QStringLiteral(key), fallback);                           \
        return value;                                                                                        \
    }
OSTREL_SHARED_TEXT(ok, "OK", std::nullopt)
OSTREL_SHARED_TEXT(cancel, "Core-Alert-Cancel-Button-Title", std::nullopt)
OSTREL_SHARED_TEXT(yes, "Yes", std::nullopt)
OSTREL_SHARED_TEXT(no, "No", std::nullopt)
OSTREL_SHARED_TEXT(
    cellularPlaybackError, "CellularPlayback-Error-Alert-Text",
    QStringLiteral("Sorry, under your current settings, you can only play back video when connected to "
                   "a WiFi network. If you'd like to use the cellular data from your data plan for "
                   "playback, toggle the \"Allow Video over Cellular\" preference in your app "
                   "Settings."))
OSTREL_SHARED_TEXT(liveStreamLocationError,
                   "Sorry, the live stream is not available in your current location.", std::nullopt)
OSTREL_SHARED_TEXT(settings, "Core-Alert-Settings-Button-Title", std::nullopt)
#undef OSTREL_SHARED_TEXT
} // namespace I18Strings

} // namespace ostrel
