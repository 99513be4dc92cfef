/*
 * Holds named tweaks, each with a default and an optional current value, and turns them into the
 * typed answers the screens ask for. TweakStore guards its map with one mutex and returns copies,
 * so no caller keeps a reference into it. TweakValues holds no values itself: each getter reads
 * the store anew, so a remote change shows at the next call, and the store must outlive it.
 */
#include "config/TweakValues.h"

#include <QCoreApplication>

namespace ostrel {

TweakStore::TweakStore() {
// Each row of the list becomes one call; the first becomes declare(QStringLiteral("Auto-Play"),
// QVariant(true)). The row's first column is not used here.
#define OSTREL_DECLARE_TWEAK(name, text, fallback) declare(QStringLiteral(text), QVariant(fallback));
    OSTREL_TWEAKS(OSTREL_DECLARE_TWEAK)
#undef OSTREL_DECLARE_TWEAK
}

std::optional<QVariant> TweakStore::value(const QString& name) const {
    // The mutex is not recursive, so a method holding it must not call another locking method of
    // the store.
    std::lock_guard lock(m_mutex);
    auto it = m_tweaks.find(name);
    if (it == m_tweaks.end())
        return std::nullopt;
    // An invalid current value means none was set. With default 0 and current 15 the answer is 15;
    // once the current value is cleared it is 0 again.
    const QVariant& v = it->second.current.isValid() ? it->second.current : it->second.defaultValue;
    return v.isValid() ? std::optional<QVariant>(v) : std::nullopt;
}

std::optional<QVariant> TweakStore::defaultValue(const QString& name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_tweaks.find(name);
    return it == m_tweaks.end() ? std::nullopt : std::optional<QVariant>(it->second.defaultValue);
}

std::optional<QVariant> TweakStore::currentValue(const QString& name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_tweaks.find(name);
    if (it == m_tweaks.end() || !it->second.current.isValid())
        return std::nullopt;
    return it->second.current;
}

void TweakStore::setCurrentValue(const QString& name, const QVariant& value) {
    std::lock_guard lock(m_mutex);
    // Uses find rather than the index operator, which would create an entry for an undeclared
    // name.
    if (auto it = m_tweaks.find(name); it != m_tweaks.end())
        it->second.current = value;
}

void TweakStore::declare(const QString& name, const QVariant& defaultValue) {
    std::lock_guard lock(m_mutex);
    // Creates the entry if needed; on a repeated declaration only the default changes and a
    // current value already set survives.
    m_tweaks[name].defaultValue = defaultValue;
}

TweakValues::TweakValues(const TweakStore& store)
    : m_store(store) {}

// An undeclared name reads as false.
bool TweakValues::boolean(const char* name) const {
    auto v = m_store.value(QString::fromLatin1(name));
    return v && v->toBool();
}

// Only a value that really is a QString counts: a remotely set number such as 5 gives none instead
// of "5".
std::optional<QString> TweakValues::text(const char* name) const {
    auto v = m_store.value(QString::fromLatin1(name));
    if (!v || v->metaType().id() != QMetaType::QString)
        return std::nullopt;
    QString s = v->toString();
    if (s.isEmpty())
        return std::nullopt;
    return s;
}

// Three outcomes: an undeclared name gives an empty string, a non-empty text is used as it is, and
// anything else falls back to the built-in wording. Any name other than the title's gets the
// description wording, so another alert text would need its own branch.
QString TweakValues::alertText(const char* name) const {
    if (!m_store.value(QString::fromLatin1(name)))
        return {};
    if (auto s = text(name))
        return *s;
    // The app's own wording, kept under the tweak's name.
    if (qstrcmp(name, "SSO-Re-Encourage-Permission-Alert-Title") == 0)
        return QCoreApplication::translate("Localizable", "Sign in with your TV provider");
    return QCoreApplication::translate(
        "Localizable", "Allow access to your TV provider account in Settings to sign in without a password.");
}

bool TweakValues::autoNextEnabled() const {
    return boolean("Auto-Play");
}

qint64 TweakValues::autoNextTimeSeconds() const {
    auto v = m_store.value(QStringLiteral("Auto-Next-Time-Seconds"));
    // toInt gives 0 for what it cannot convert, so "15" yields 15 while "soon" yields 0, the same
    // as an undeclared tweak.
    return v ? qint64(qint32(v->toInt())) : 0;
}

bool TweakValues::idmEnabled() const {
    return boolean("IDM-Enabled");
}

std::optional<QString> TweakValues::homeCarouselSlidesCollectionName() const {
    return text("Home-Carousel-Collection-Name");
}
std::optional<QString> TweakValues::homeCollectionOfCollectionsName() const {
    return text("Home-Collection-Of-Collections-Name");
}
std::optional<QString> TweakValues::searchDefaultCollectionName() const {
    return text("Search-Default-Collection-Name");
}
std::optional<QString> TweakValues::searchFieldDefaultText() const {
    return text("Search-Field-Default-Text");
}
std::optional<QString> TweakValues::openIDMRegistrationSuccessMessageLine1() const {
    return text("IDM-Registration-Success-Line1");
}
std::optional<QString> TweakValues::openIDMRegistrationSuccessMessageLine2() const {
    return text("IDM-Registration-Success-Line2");
}
std::optional<QString> TweakValues::openIDMRegistrationSuccessMessageLine3() const {
    return text("IDM-Registration-Success-Line3");
}
QString TweakValues::ssoReEncouragePermissionAlertTitle() const {
    return alertText("SSO-Re-Encourage-Permission-Alert-Title");
}
QString TweakValues::ssoReEncouragePermissionAlertDescription() const {
    return alertText("SSO-Re-Encourage-Permission-Alert-Description");
}

} // namespace ostrel
