#pragma once

#include "ui/style/ScreenStyleObject.h"

#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>

namespace ostrel {

class Theme;
class UiServices;

/// The running brand's theme for QML: palette colours, screen styles, fonts by key and size
/// class, and the fixed layout units (an 8-point grid, 44-point touch targets).
class ThemeObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(QString brand READ brand CONSTANT FINAL)
    Q_PROPERTY(QString brandDisplayName READ brandDisplayName CONSTANT FINAL)
    Q_PROPERTY(int grid READ grid CONSTANT FINAL)
    Q_PROPERTY(int touchTarget READ touchTarget CONSTANT FINAL)
    Q_PROPERTY(ostrel::ScreenStyleObject* common READ common CONSTANT FINAL)

public:
    /// Called by QML for the singleton of each engine; also installs the image providers there.
    static ThemeObject* create(QQmlEngine* engine, QJSEngine*);

    QString brand() const;
    QString brandDisplayName() const;
    static constexpr int grid() { return 8; }
    static constexpr int touchTarget() { return 44; }
    ScreenStyleObject* common();

    /// The style of a raw style name; a valid name without its own style gives common, an
    /// invalid one gives null.
    Q_INVOKABLE ostrel::ScreenStyleObject* style(const QString& name);
    ScreenStyleObject* style(ScreenStyleType type);
    /// A palette colour; an unknown name is reported and gives a transparent colour.
    Q_INVOKABLE QColor color(const QString& paletteName) const;
    /// The font of a font style key at a size class (see SizeClass). An unknown key, or a key
    /// the theme has no style for, is reported and gives the body font.
    Q_INVOKABLE QFont font(const QString& key, int sizeClass) const;
    /// The fixed line height of a font style, or 0 for the font's natural line height.
    Q_INVOKABLE double lineHeight(const QString& key, int sizeClass) const;
    /// The source of a named image for an Image item; a transparent tint keeps its colours.
    Q_INVOKABLE QUrl imageSource(const QString& name, const QColor& tint = Qt::transparent) const;
    /// The natural size of a named image in points (24 x 24 for glyphs without one).
    Q_INVOKABLE QSizeF imageSize(const QString& name) const;
    /// How far to move a text so that it is centred on its capital letters.
    Q_INVOKABLE double capitalOffset(const QFont& font) const;
    /// The one of `texts` that draws widest in `font` (in capitals when `uppercase`), as it is
    /// drawn: letters are not widths, and a shorter text of wide letters may take a second line
    /// where a longer one does not. Empty when there are none.
    Q_INVOKABLE QString widestText(const QStringList& texts, const QFont& font, bool uppercase = false) const;
    /// n grid units.
    Q_INVOKABLE int space(double units) const { return qRound(units * grid()); }

private:
    /// The brand and theme of `ui`, which outlives it.
    explicit ThemeObject(UiServices& ui, QObject* parent = nullptr);
    const Theme& theme() const;

    /// A font style at a size class as the installed theme gives it, kept for the labels made
    /// after the first: every label asks as it is made.
    struct FontAnswer {
        QFont font;
        double lineHeight = 0;
    };
    const FontAnswer& fontAnswer(const QString& key, int sizeClass) const;
    UiServices& m_ui;
    mutable std::shared_ptr<const Theme> m_heldTheme;
    mutable std::shared_ptr<const Theme> m_answeredTheme;
    mutable std::map<std::pair<QString, int>, FontAnswer> m_fontAnswers;
};

} // namespace ostrel
