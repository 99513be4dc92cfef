import QtQuick
import Ostrel.Ui

// A named image drawn from its vector artwork at the shown size. Glyphs are white, their
// Selected variants take the brand accent, and `tint` chooses another colour.
Image {
    id: icon

    /// The image's name, such as "PlayIconLarge".
    property string name
    /// A colour for a glyph; transparent keeps the image's own.
    property color tint: "transparent"
    /// The accessible description; empty marks the image as decoration.
    property string description

    width: Theme.imageSize(name).width
    height: Theme.imageSize(name).height
    source: name.length > 0 ? Theme.imageSource(name, tint) : ""
    sourceSize: Qt.size(Math.max(1, Math.ceil(width * Screen.devicePixelRatio)), // qmllint disable type
                        Math.max(1, Math.ceil(height * Screen.devicePixelRatio)))
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false

    Accessible.role: Accessible.Graphic
    Accessible.name: description
    Accessible.ignored: description.length === 0
}
