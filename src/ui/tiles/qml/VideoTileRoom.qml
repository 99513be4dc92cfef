import QtQuick
import Ostrel.Ui

// The room of a video tile with a row's tallest texts (`VideoTileListModel.tallestTexts`), as
// wide as this item: its picture and its lines as `VideoTile` sets them, measured by labels alone,
// never shown. A shelf or strip of fixed height keeps it, so that it stands no further from the
// next row than its tiles need and never grows as the viewer scrolls along it.
Item {
    id: room

    /// `titles`, `subtitle` and `optionalSubtitle`; a text that is absent or empty takes no line.
    property var texts: ({})
    /// The title as wide as the widest of the row's, in the tile's capitals.
    readonly property string widestTitle: Theme.widestText(room.texts.titles ?? [], title.font,
                                                           Style.style.requiredFlag("video_title_is_uppercase"))

    visible: false
    implicitHeight: Math.round(width * 9 / 16) + Theme.space(1) + title.implicitHeight
                    + (subtitle.text.length > 0 ? Theme.space(1) + subtitle.implicitHeight : 0)
                    + (optionalSubtitle.text.length > 0 ? Theme.space(1) + optionalSubtitle.implicitHeight : 0)

    OstrelLabel {
        id: title
        width: room.width
        text: room.widestTitle
        maximumLineCount: Style.tablet ? 2 : 1
        wrapMode: Text.Wrap
        fontKey: "subtitle1_"
    }
    OstrelLabel {
        id: subtitle
        width: room.width
        text: room.texts.subtitle ?? ""
        maximumLineCount: 2
        wrapMode: Text.Wrap
        fontKey: "caption1_"
    }
    OstrelLabel {
        id: optionalSubtitle
        width: room.width
        text: room.texts.optionalSubtitle ?? ""
        maximumLineCount: 1
        fontKey: "caption1_"
    }
}
