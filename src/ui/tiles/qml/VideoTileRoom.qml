import QtQuick
import Ostrel.Ui

// A video tile made aside and never shown, with a row's tallest texts
// (`VideoTileListModel.tallestTexts`), as wide as this item: its height is the room a shelf of
// fixed height keeps, so that it stands no further from the next shelf than its tiles need and
// never grows as the viewer scrolls along it.
Item {
    id: room

    /// `title`, `subtitle` and `optionalSubtitle`; one that is absent or empty takes no line.
    property var texts: ({})

    visible: false
    implicitHeight: tile.implicitHeight
    // Made anew for other texts: hidden, a tile lays out its lines only as it is made.
    onTextsChanged: {
        tile.active = false
        tile.active = true
    }

    Loader {
        id: tile
        sourceComponent: VideoTile {
            width: room.width
            title: room.texts.title ?? ""
            subtitle: room.texts.subtitle ?? ""
            optionalSubtitle: room.texts.optionalSubtitle ?? ""
            showsOptionalSubtitle: optionalSubtitle.length > 0
            imageUrl: ""
            badge: ""
            clipBadge: ""
            signInLabel: false
            signInFlag: false
            progress: -1
            watched: false
            accessibleName: ""
        }
    }
}
