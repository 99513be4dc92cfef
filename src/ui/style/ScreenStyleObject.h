#pragma once

#include "ui/theme/ScreenStyle.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

/// One screen style as QML reads it. Built-in members fall back to the common style; custom
/// properties are asked for by raw key, and a key that is no key, or a value of another kind,
/// answers undefined so that a control keeps its own look.
class ScreenStyleObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenStyle)
    QML_UNCREATABLE("Screen styles come from the theme")
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT FINAL)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT FINAL)
    Q_PROPERTY(QColor tintColor READ tintColor CONSTANT FINAL)
    Q_PROPERTY(QColor segmentSelectedColor READ segmentSelectedColor CONSTANT FINAL)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor CONSTANT FINAL)
    Q_PROPERTY(QColor buttonHighlightedTextColor READ buttonHighlightedTextColor CONSTANT FINAL)
    Q_PROPERTY(QColor progressBarColor READ progressBarColor CONSTANT FINAL)
    Q_PROPERTY(QColor progressTrackColor READ progressTrackColor CONSTANT FINAL)
    Q_PROPERTY(QVariant navigationGradient READ navigationGradient CONSTANT FINAL)
    Q_PROPERTY(QVariant leftMenuGradient READ leftMenuGradient CONSTANT FINAL)
    Q_PROPERTY(QVariant bottomMenuGradient READ bottomMenuGradient CONSTANT FINAL)
    Q_PROPERTY(bool lightStatusBar READ lightStatusBar CONSTANT FINAL)
    Q_PROPERTY(bool largeActivityIndicator READ largeActivityIndicator CONSTANT FINAL)

public:
    ScreenStyleObject(QString name, std::shared_ptr<const ScreenStyle> style, QObject* parent = nullptr);

    const ScreenStyle& style() const { return *m_style; }
    QString name() const { return m_name; }
    QColor backgroundColor() const { return m_style->backgroundColor().value_or(QColor()); }
    QColor textColor() const { return m_style->textColor().value_or(QColor()); }
    QColor tintColor() const { return m_style->tintColor().value_or(QColor()); }
    QColor segmentSelectedColor() const { return m_style->segmentSelectedColor().value_or(QColor()); }
    QColor buttonTextColor() const { return m_style->buttonTextColor().value_or(QColor()); }
    QColor buttonHighlightedTextColor() const {
        return m_style->buttonHighlightedTextColor().value_or(QColor());
    }
    QColor progressBarColor() const { return m_style->progressBarColor().value_or(QColor()); }
    QColor progressTrackColor() const { return m_style->progressTrackColor().value_or(QColor()); }
    QVariant navigationGradient() const;
    QVariant leftMenuGradient() const;
    QVariant bottomMenuGradient() const;
    bool lightStatusBar() const;
    bool largeActivityIndicator() const;

    /// A custom colour (a palette name under the key), or undefined.
    Q_INVOKABLE QVariant color(const QString& key) const;
    /// A custom flag, or `fallback` when the style chain has none.
    Q_INVOKABLE bool flag(const QString& key, bool fallback = false) const;
    /// A flag every theme must supply; a missing one is reported and reads as `fallback`.
    Q_INVOKABLE bool requiredFlag(const QString& key, bool fallback = false) const;
    Q_INVOKABLE QVariant text(const QString& key) const;
    /// {opacity, colors: [..]}, or undefined.
    Q_INVOKABLE QVariant gradient(const QString& key) const;
    /// The colours of a themed button in one control state: {background, text, border,
    /// borderWidth, cornerRadius}; undefined when the key names no button colours.
    Q_INVOKABLE QVariant button(const QString& key, bool pressed, bool checked, bool enabled) const;
    /// {text, placeholder, background, cursor, cornerRadius}, or undefined.
    Q_INVOKABLE QVariant textField(const QString& key) const;
    /// {text, background, border, borderWidth}, or undefined.
    Q_INVOKABLE QVariant circle(const QString& key) const;

    static QVariant gradientValue(const std::optional<GradientColor>& gradient);

private:
    QString m_name;
    std::shared_ptr<const ScreenStyle> m_style;
};

} // namespace ostrel
