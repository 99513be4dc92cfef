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
    /// The title as wide as the widest of the row's, in the tile's capitals: letters are not
    /// widths, and a shorter title of wide letters may take a second line where a longer one does not.
    readonly property string widestTitle: {
        const uppercase = Style.style.requiredFlag("video_title_is_uppercase")
        // Read here so that a new font measures the titles again.
        const font = titleMetrics.font
        let widest = ""
        let most = -1
        for (const written of room.texts.titles ?? []) {
            const shown = uppercase ? written.toUpperCase() : written
            const width = titleMetrics.advanceWidth(shown)
            if (width > most) {
                widest = shown
                most = width
            }
        }
        return widest
    }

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
    FontMetrics {
        id: titleMetrics
        font: title.font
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
