import QtQuick
import Ostrel.Ui

// The tile at the end of a show's row that opens the show's page.
OstrelCell {
    id: tile
    required property string showTitle
    property real entranceShift: 0
    transform: Translate { x: tile.entranceShift }

    padding: 0
    text: Strings.format("Favorites-FavoritesSection-Button-MoreEpisodes", {"show": showTitle})
    Accessible.role: Accessible.Button
    contentItem: Item {
        implicitHeight: art.height
        Icon {
            id: art
            width: parent.width
            height: Math.round(width * 9 / 16)
            name: "MoreEpisodesTile"
        }
    }
}
