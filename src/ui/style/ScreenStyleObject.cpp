/*
 * Turns the optional values of one screen style into variants that QML can test and read. A lookup
 * converts its string to a style key, asks the shared style for a property of the type that method
 * expects, and flattens the result into a plain value or a map. An absent value becomes an invalid
 * variant, which QML sees as undefined, except for flags, which answer a bool. Nothing here
 * changes the style, so lookups may come in any order.
 */
#include "ui/style/ScreenStyleObject.h"

#include "ui/theme/Vocabulary.h"

#include <QVariantList>
#include <QVariantMap>

namespace ostrel {
namespace {

std::optional<ScreenStyleKey> keyOf(const QString& name) {
    return screenStyleKeyFromName(name.toStdString());
}

// An empty QVariant reaches QML as undefined, whereas an invalid QColor would still arrive as a
// colour value.
QVariant colorOrUndefined(const std::optional<QColor>& color) {
    return color ? QVariant(*color) : QVariant();
}

} // namespace

// The style must not be null: the getters dereference it unchecked. Sharing ownership keeps it
// alive as long as this object.
ScreenStyleObject::ScreenStyleObject(QString name, std::shared_ptr<const ScreenStyle> style, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_style(std::move(style)) {}

QVariant ScreenStyleObject::gradientValue(const std::optional<GradientColor>& gradient) {
    if (!gradient)
        return {};
    QVariantList colors;
    for (const QColor& c : gradient->colors)
        colors.append(c);
    // Opacity travels beside the colours and is not multiplied into their alpha.
    return QVariantMap{{QStringLiteral("opacity"), gradient->opacity}, {QStringLiteral("colors"), colors}};
}

QVariant ScreenStyleObject::navigationGradient() const {
    return gradientValue(m_style->navigationColor());
}
QVariant ScreenStyleObject::leftMenuGradient() const {
    return gradientValue(m_style->leftMenuColor());
}
QVariant ScreenStyleObject::bottomMenuGradient() const {
    return gradientValue(m_style->bottomMenuColor());
}

// A style with no status bar setting counts as dark content, so the answer is false.
bool ScreenStyleObject::lightStatusBar() const {
    return m_style->statusBarStyle().value_or(StatusBarStyle::darkContent) == StatusBarStyle::lightContent;
}

bool ScreenStyleObject::largeActivityIndicator() const {
    return m_style->activityIndicatorStyle().value_or(ActivityIndicatorStyle::white) ==
           ActivityIndicatorStyle::whiteLarge;
}

QVariant ScreenStyleObject::color(const QString& key) const {
    const auto k = keyOf(key);
    return k ? colorOrUndefined(m_style->customColor(*k)) : QVariant();
}

bool ScreenStyleObject::flag(const QString& key, bool fallback) const {
    const auto k = keyOf(key);
    return k ? m_style->customProperty<bool>(*k).value_or(fallback) : fallback;
}

// A string that is no key takes the fallback here and never reaches requiredCustomProperty.
bool ScreenStyleObject::requiredFlag(const QString& key, bool fallback) const {
    const auto k = keyOf(key);
    return k ? m_style->requiredCustomProperty<bool>(*k).value_or(fallback) : fallback;
}

QVariant ScreenStyleObject::text(const QString& key) const {
    const auto k = keyOf(key);
    const auto value = k ? m_style->customProperty<std::string>(*k) : std::nullopt;
    return value ? QVariant(QString::fromStdString(*value)) : QVariant();
}

QVariant ScreenStyleObject::gradient(const QString& key) const {
    const auto k = keyOf(key);
    return k ? gradientValue(m_style->customProperty<GradientColor>(*k)) : QVariant();
}

QVariant ScreenStyleObject::button(const QString& key, bool pressed, bool checked, bool enabled) const {
    const auto k = keyOf(key);
    const auto colors = k ? m_style->customProperty<ButtonColor>(*k) : std::nullopt;
    if (!colors)
        return {};
    // The state is a set of bits, looked up exactly: compound states show the normal colours.
    const unsigned state = (pressed ? ControlState::highlighted : 0) |
                           (checked ? ControlState::selected : 0) | (enabled ? 0 : ControlState::disabled);
    // A checked, enabled, unpressed button gives ControlState::selected alone, and an idle enabled
    // one gives 0. Without a border colour for that state the width is 0, whatever borderWidth
    // holds.
    const auto border = colors->border(state);
    return QVariantMap{
        {QStringLiteral("background"), colorOrUndefined(colors->background(state))},
        {QStringLiteral("text"), colorOrUndefined(colors->text(state))},
        {QStringLiteral("border"), border ? QVariant(*border) : QVariant(QColor(Qt::transparent))},
        {QStringLiteral("borderWidth"), border ? colors->borderWidth : 0.0},
        {QStringLiteral("cornerRadius"), colors->cornerRadius},
    };
}

QVariant ScreenStyleObject::textField(const QString& key) const {
    const auto k = keyOf(key);
    const auto colors = k ? m_style->customProperty<TextFieldColor>(*k) : std::nullopt;
    if (!colors)
        return {};
    // A theme may give the text colour alone: placeholder and cursor then follow it, and the
    // background is transparent.
    return QVariantMap{
        {QStringLiteral("text"), colors->textColor},
        {QStringLiteral("placeholder"), colors->placeholderColor.value_or(colors->textColor)},
        {QStringLiteral("background"), colors->backgroundColor.value_or(QColor(Qt::transparent))},
        {QStringLiteral("cursor"), colors->cursorColor.value_or(colors->textColor)},
        {QStringLiteral("cornerRadius"), colors->cornerRadius},
    };
}

QVariant ScreenStyleObject::circle(const QString& key) const {
    const auto k = keyOf(key);
    const auto colors = k ? m_style->customProperty<CircleColor>(*k) : std::nullopt;
    if (!colors)
        return {};
    // Unlike in button, the width does not depend on the border colour: a width of 2 without a
    // colour is still reported as 2.
    return QVariantMap{
        {QStringLiteral("text"), colors->textColor},
        {QStringLiteral("background"), colors->backgroundColor},
        {QStringLiteral("border"), colors->borderColor.value_or(QColor(Qt::transparent))},
        {QStringLiteral("borderWidth"), colors->borderWidth.value_or(0.0)},
    };
}

} // namespace ostrel
