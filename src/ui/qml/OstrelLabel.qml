import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The app's label: a theme font style by key, the style's text colour, plain text.
T.Label {
    id: control

    /// Font style key of the theme, such as "body1_" or "title2_".
    property string fontKey: "body1_"
    /// Draws the text centred on its capital letters rather than on the font's line box.
    property bool centerOnCapitals: false
    /// The colour of the text; the screen style's text colour unless set.
    property color textColor: Style.style.textColor

    readonly property real themeLineHeight: Theme.lineHeight(fontKey, Style.sizeClass)

    font: Theme.font(fontKey, Style.sizeClass)
    color: textColor
    textFormat: Text.PlainText
    elide: Text.ElideRight
    lineHeightMode: themeLineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: themeLineHeight > 0 ? themeLineHeight : 1
    transform: Translate { y: control.centerOnCapitals ? Theme.capitalOffset(control.font) : 0 }

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
