#include "ui/style/ThemeObject.h"

#include "ui/images/IconProvider.h"
#include "ui/images/ImageAsset.h"
#include "ui/modal/UiServices.h"
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeError.h"

#include <QFontMetricsF>
#include <QSvgRenderer>

namespace ostrel {

ThemeObject::ThemeObject(UiServices& ui, QObject* parent)
    : QObject(parent)
    , m_ui(ui) {}

ThemeObject* ThemeObject::create(QQmlEngine* engine, QJSEngine*) {
    UiServices& ui = UiServices::of(*engine);
    if (!engine->imageProvider(IconProvider::kName))
        engine->addImageProvider(IconProvider::kName, new IconProvider(ui));
    return new ThemeObject(ui);
}

const Theme& ThemeObject::theme() const {
    // The theme is held for as long as this object answers from it.
    m_heldTheme = m_ui.theme();
    return *m_heldTheme;
}

QString ThemeObject::brand() const {
    return QString::fromUtf8(brandRawKey(m_ui.brand()).data());
}

QString ThemeObject::brandDisplayName() const {
    return ostrel::brandDisplayName(m_ui.brand());
}

ScreenStyleObject* ThemeObject::common() {
    return style(ScreenStyleType::Common);
}

ScreenStyleObject* ThemeObject::style(const QString& name) {
    const auto type = screenStyleTypeFromName(name.toStdString());
    return type ? style(*type) : nullptr;
}

ScreenStyleObject* ThemeObject::style(ScreenStyleType type) {
    // One object per style of the installed theme, shared by every engine; a type without a
    // style of its own shares the common style's object. Installing another theme gives new
    // styles and so new objects. The objects live as long as the process: the map is never
    // destroyed, so they stay reachable to the end rather than being lost at exit.
    static auto& objects = *new std::map<const ScreenStyle*, ScreenStyleObject*>;
    const auto theme = m_ui.theme();
    if (type != ScreenStyleType::Common && !theme->hasOwnStyle(type))
        type = ScreenStyleType::Common;
    auto style = theme->sharedScreenStyle(type);
    auto& object = objects[style.get()];
    if (!object) {
        object = new ScreenStyleObject(QString::fromUtf8(screenStyleTypeName(type).data()), style);
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    }
    return object;
}

QColor ThemeObject::color(const QString& paletteName) const {
    try {
        return theme().color(paletteName.toStdString());
    } catch (const AppError& error) {
        logThemeError(error);
        return QColor(Qt::transparent);
    }
}

namespace {
const FontStyle* fontStyleOf(const Theme& theme, const QString& key) {
    const auto type = fontStyleTypeFromName(key.toStdString());
    if (!type) {
        logThemeError(themeError("Invalid font style key " + key.toStdString()));
        return theme.fontStyle(FontStyleType::Body1);
    }
    const FontStyle* style = theme.fontStyle(*type);
    return style ? style : theme.fontStyle(FontStyleType::Body1);
}

std::optional<SizeClass> sizeClassOf(int value) {
    if (value < 0 || value > 3)
        return SizeClass::CxR;
    return static_cast<SizeClass>(value);
}
} // namespace

const ThemeObject::FontAnswer& ThemeObject::fontAnswer(const QString& key, int sizeClass) const {
    // Installing another theme starts the answers afresh.
    if (auto installed = m_ui.theme(); installed != m_answeredTheme) {
        m_fontAnswers.clear();
        m_answeredTheme = std::move(installed);
    }
    const std::pair wanted{key, sizeClass};
    if (auto it = m_fontAnswers.find(wanted); it != m_fontAnswers.end())
        return it->second;
    FontAnswer answer;
    const FontStyle* style = fontStyleOf(*m_answeredTheme, key);
    std::optional<QFont> font = style ? style->font(sizeClassOf(sizeClass)) : std::nullopt;
    if (!font) {
        font = QFont(QStringLiteral("Inter"));
        font->setPixelSize(16);
    }
    answer.font = *font;
    if (style)
        answer.lineHeight = style->lineHeight(*font).value_or(0);
    return m_fontAnswers.emplace(wanted, std::move(answer)).first->second;
}

QFont ThemeObject::font(const QString& key, int sizeClass) const {
    return fontAnswer(key, sizeClass).font;
}

double ThemeObject::lineHeight(const QString& key, int sizeClass) const {
    return fontAnswer(key, sizeClass).lineHeight;
}

} // namespace ostrel

namespace ostrel {

QUrl ThemeObject::imageSource(const QString& name, const QColor& tint) const {
    QString source = QStringLiteral("image://%1/%2").arg(QLatin1String(IconProvider::kName), name);
    if (tint.isValid() && tint.alpha() > 0)
        source += QStringLiteral("?tint=%23") + tint.name(QColor::HexArgb).mid(1);
    return QUrl(source);
}

QSizeF ThemeObject::imageSize(const QString& name) const {
    const auto asset = imageAssetFromName(name.toStdString());
    if (!asset)
        return QSizeF(24, 24);
    const ImageAssetInfo& info = imageAssetInfo(*asset);
    if (info.size > 0)
        return QSizeF(info.size, info.size);
    // The drawings are packaged and never change: each is read once for its size.
    static std::map<ImageAsset, QSizeF> sizes;
    auto it = sizes.find(*asset);
    if (it == sizes.end()) {
        QSvgRenderer renderer(imageAssetPath(*asset));
        it =
            sizes.emplace(*asset, renderer.isValid() ? QSizeF(renderer.defaultSize()) : QSizeF(24, 24)).first;
    }
    return it->second;
}

double ThemeObject::capitalOffset(const QFont& font) const {
    const QFontMetricsF metrics(font);
    // The descender counts negative: text moves by half the space above the capitals less
    // the space below the baseline.
    return -0.5 * (metrics.ascent() - metrics.capHeight() - metrics.descent());
}

QString ThemeObject::widestText(const QStringList& texts, const QFont& font, bool uppercase) const {
    const QFontMetricsF metrics(font);
    QString widest;
    qreal most = -1;
    for (const QString& written : texts) {
        const QString shown = uppercase ? written.toUpper() : written;
        const qreal width = metrics.horizontalAdvance(shown);
        if (width > most) {
            widest = shown;
            most = width;
        }
    }
    return widest;
}

} // namespace ostrel
