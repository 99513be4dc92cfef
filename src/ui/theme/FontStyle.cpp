/*
 * Reads a font style with one size per size class and finds the installed font that matches it.
 * FontStyle::font picks the size and hands it to installedFont, which remembers answers by name
 * and pixel size. That cache is shared by the whole process, guarded by a mutex and tied to the
 * current QGuiApplication. Line height is worked out separately, from a font the caller already
 * has.
 */
#include "ui/theme/FontStyle.h"

#include "ui/theme/ColorSets.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <map>
#include <mutex>

namespace ostrel {

FontStyle FontStyle::parse(const Json& object) {
    themejson::requireObject(object, "a font style");
    FontStyle style;
    style.m_name = QString::fromStdString(themejson::requireString(object, "name"));
    style.m_leading = themejson::optionalNumber(object, "leading");
    style.m_maximumLineHeight = themejson::optionalNumber(object, "maximumLineHeight");
    style.m_minimumLineHeight = themejson::optionalNumber(object, "minimumLineHeight");
    // The enumerator's integer value is the array index, so changing the SizeClass values also
    // changes where sizes are stored.
    style.m_sizes[static_cast<int>(SizeClass::CxC)] =
        static_cast<double>(themejson::requireInteger(object, "sizeForCxC"));
    style.m_sizes[static_cast<int>(SizeClass::CxR)] =
        static_cast<double>(themejson::requireInteger(object, "sizeForCxR"));
    style.m_sizes[static_cast<int>(SizeClass::RxC)] =
        static_cast<double>(themejson::requireInteger(object, "sizeForRxC"));
    style.m_sizes[static_cast<int>(SizeClass::RxR)] =
        static_cast<double>(themejson::requireInteger(object, "sizeForRxR"));
    return style;
}

// Empty for two reasons: no size class was given, or the font is not installed.
std::optional<QFont> FontStyle::font(std::optional<SizeClass> sizeClass) const {
    if (!sizeClass)
        return std::nullopt;
    return installedFont(m_name, size(*sizeClass));
}

std::optional<double> FontStyle::lineHeight(const QFont& font) const {
    // With none of the three settings there is nothing to impose, and the empty result tells the
    // caller so.
    if (!m_leading && !m_maximumLineHeight && !m_minimumLineHeight)
        return std::nullopt;
    double height = QFontMetricsF(font).height() + m_leading.value_or(0);
    if (m_minimumLineHeight)
        height = std::max(height, *m_minimumLineHeight);
    // Applied last, so the maximum wins over the minimum. A font height of 20 with leading 4 gives
    // 24; minimum 30 raises it to 30, and maximum 25 brings it down to 25. A maximum of zero or
    // less means no cap.
    if (m_maximumLineHeight && *m_maximumLineHeight > 0)
        height = std::min(height, *m_maximumLineHeight);
    return height;
}

namespace {
QString squeezed(QString text) {
    return text.remove(QLatin1Char(' ')).toLower();
}

std::optional<QFont> lookUpInstalledFont(const QString& name, double pixelSize) {
    // The first dash splits the name: "Family-SemiBold" asks for style "SemiBold", which also
    // matches an installed "Semi Bold". Without a dash the style is Regular. The family, unlike
    // the style, must match exactly.
    const auto dash = name.indexOf(QLatin1Char('-'));
    const QString family = dash < 0 ? name : name.left(dash);
    const QString style = dash < 0 ? QStringLiteral("Regular") : name.mid(dash + 1);
    if (!QFontDatabase::families().contains(family))
        return std::nullopt;
    const auto styles = QFontDatabase::styles(family);
    const auto found = std::find_if(styles.begin(), styles.end(),
                                    [&](const QString& s) { return squeezed(s) == squeezed(style); });
    if (found == styles.end())
        return std::nullopt;
    QFont font = QFontDatabase::font(family, *found, 12);
    // Overrides the 12 points passed above. QFont refuses pixel sizes of zero or less, hence the
    // floor of 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}
} // namespace

std::optional<QFont> installedFont(const QString& name, double pixelSize) {
    // Every label asks for its font as it is made, and listing the installed families costs far
    // more than the rest of a label; answers are kept until the application's fonts change.
    static std::mutex lock;
    static std::map<std::pair<QString, int>, std::optional<QFont>> known;
    static QPointer<QGuiApplication> watched;
    // Rounds exactly as lookUpInstalledFont does, so 15.8 and 16.2 share the entry for 16. The two
    // roundings must stay the same, or an entry could hold a font of another size.
    const std::pair key{name, std::max(1, qRound(pixelSize))};
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return lookUpInstalledFont(name, pixelSize);
    {
        std::scoped_lock guard(lock);
        // True on first use and after the application object has been replaced, since the QPointer
        // clears itself when its object dies. The cache then starts afresh and the signal is
        // connected once for the new object.
        if (watched != application) {
            known.clear();
            watched = application;
            QObject::connect(application, &QGuiApplication::fontDatabaseChanged, [] {
                std::scoped_lock clearing(lock);
                known.clear();
            });
        }
        if (auto it = known.find(key); it != known.end())
            return it->second;
    }
    // The slow lookup runs without the lock, so other threads can still read known fonts. Two
    // threads may look up the same key; emplace keeps the first result.
    auto font = lookUpInstalledFont(name, pixelSize);
    std::scoped_lock guard(lock);
    // Empty results are stored too, so a font that is not installed does not cause a new listing
    // each time.
    known.emplace(key, font);
    return font;
}

} // namespace ostrel
