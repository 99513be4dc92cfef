import QtQuick
import Ostrel.Ui
import Ostrel.Show

// The top of a show's page: its key art, then its title, tune-in, description and buttons.
// The key art keeps its 16:9 frame, so title art near an edge is never cut; in a low window it
// narrows rather than crops, and the show's details stand beside it where that leaves them room
// (a tablet or a phone on its side), below it otherwise.
Grid {
    id: heading
    required property ShowController controller
    /// The width the page gives its texts, and the page's own height.
    required property real textWidth
    required property real pageHeight
    /// While a favourite change is being confirmed the next tap waits.
    property bool favoriteLocked: false

    /// The viewer asked for the whole description.
    signal descriptionRequested()

    readonly property real fullArtWidth: Math.min(textWidth, Math.round(pageHeight * 0.5 * 16 / 9))
    readonly property bool beside: textWidth - fullArtWidth >= Theme.space(40)
    readonly property real artWidth: beside ? Math.min(fullArtWidth, Math.round(textWidth * 0.6)) : fullArtWidth
    readonly property real detailsWidth: beside ? textWidth - artWidth - columnSpacing : textWidth
    columns: beside ? 2 : 1
    columnSpacing: Theme.space(3)
    rowSpacing: Theme.space(2)

    RemoteImage {
        objectName: "showKeyArt"
        width: heading.artWidth
        height: Math.round(width * 9 / 16)
        url: heading.controller.keyArt
        placeholder: "DefaultThumbnail"
        crop: true
        GradientView {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height / 2
            gradient: Style.style.gradient("video_tile_gradient")
        }
    }
    Column {
        objectName: "showDetails"
        width: heading.detailsWidth
        spacing: heading.rowSpacing
        OstrelLabel {
            objectName: "showTitle"
            width: heading.detailsWidth
            text: heading.controller.title
            fontKey: "title1_"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
        OstrelLabel {
            width: heading.detailsWidth
            visible: text.length > 0
            text: heading.controller.tuneIn
            fontKey: "subtitle1_"
            textColor: Style.style.tintColor
        }
        OstrelLabel {
            objectName: "showDescription"
            width: heading.detailsWidth
            visible: text.length > 0
            text: heading.controller.description
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            fontKey: "body1_"
            TapHandler { onTapped: heading.descriptionRequested() }
        }
        // The buttons keep to one row: where their titles do not all fit, Share (whose glyph
        // says what it does) gives up its title first, then the other two.
        Row {
            id: buttons
            objectName: "showButtons"
            spacing: Theme.space(1)
            // A touch target tall, so that a button without its title is a circle.
            readonly property real buttonPadding: (Theme.touchTarget - Theme.space(3)) / 2
            readonly property real titledWidth: infoProbe.implicitWidth + spacing
                                                + (favoriteButton.visible ? favoriteProbe.implicitWidth + spacing : 0)
            readonly property bool sharesTitle: titledWidth + shareProbe.implicitWidth <= heading.detailsWidth
            readonly property bool othersTitled: titledWidth + Theme.touchTarget <= heading.detailsWidth
            OstrelButton {
                objectName: "moreInfoButton"
                padding: buttons.buttonPadding
                iconName: "InfoIconOutline"
                colorKey: "alert_secondary_button"
                text: buttons.othersTitled ? Strings.get("Show-Description-Button") : ""
                Accessible.name: Strings.get("Show-Description-Button")
                onClicked: heading.descriptionRequested()
            }
            OstrelButton {
                id: favoriteButton
                objectName: "favoriteButton"
                padding: buttons.buttonPadding
                visible: heading.controller.canFavorite
                enabled: !heading.favoriteLocked
                iconName: heading.controller.favorite ? "FavoritesMinusIcon" : "FavoritesPlusIcon"
                colorKey: "alert_secondary_button"
                checked: heading.controller.favorite
                text: buttons.othersTitled ? Strings.get("Show-Favorite-Button") : ""
                Accessible.name: heading.controller.favorite ? Strings.get("Show-Unfavorite-Button")
                                                             : Strings.get("Show-Favorite-Button")
                onClicked: heading.controller.toggleFavorite()
            }
            OstrelButton {
                objectName: "shareButton"
                padding: buttons.buttonPadding
                iconName: "ShareIcon"
                colorKey: "alert_secondary_button"
                text: buttons.sharesTitle ? Strings.get("Show-Share-Button") : ""
                Accessible.name: Strings.get("Show-Share-Button")
                onClicked: heading.controller.share()
            }
        }
        // The buttons' widths with their titles, whatever the row shows.
        OstrelButton {
            id: infoProbe
            visible: false
            iconName: "InfoIconOutline"
            text: Strings.get("Show-Description-Button")
        }
        OstrelButton {
            id: favoriteProbe
            visible: false
            iconName: "FavoritesPlusIcon"
            text: Strings.get("Show-Favorite-Button")
        }
        OstrelButton {
            id: shareProbe
            visible: false
            iconName: "ShareIcon"
            text: Strings.get("Show-Share-Button")
        }
    }
}
