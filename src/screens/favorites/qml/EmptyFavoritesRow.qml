import QtQuick
import Ostrel.Ui
import Ostrel.Favorites

// Stands for the favourite shows while there are none: what to do to have some.
Column {
    id: empty
    objectName: "emptyFavoritesRow"

    required property FavoritesController controller
    property real listWidth: width
    spacing: Theme.space(1)
    topPadding: Theme.space(1)
    height: Math.max(195, implicitHeight)

    function enter(totalRows) {
        if (!controller.entrance.enterRow(1, totalRows))
            return
        titleEntrance.start()
        descriptionEntrance.start()
    }

    OstrelLabel {
        id: title
        objectName: "emptyFavoritesTitle"
        property real entranceShift: 0
        transform: Translate { x: title.entranceShift }
        x: Theme.space(2)
        width: parent.width - Theme.space(4)
        text: Strings.get("Favorites-FavoritesSection-Label-Title")
        fontKey: "title3_"
        textColor: Style.style.color("watchlist_header_text_color") ?? Style.style.textColor
        Accessible.role: Accessible.Heading
        SlideIn { id: titleEntrance; item: title; distance: empty.listWidth / 10; delay: controller.entrance.titleDelay(Math.max(0, 1 - controller.entrance.firstRow)) }
    }
    OstrelLabel {
        id: description
        objectName: "emptyFavoritesDescription"
        property real entranceShift: 0
        transform: Translate { x: description.entranceShift }
        x: Theme.space(2)
        width: parent.width - Theme.space(4)
        text: empty.controller.emptyFavoritesText
        // The sentence is the app's own, with the add icon drawn inside it.
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        fontKey: "body2_"
        textColor: Style.style.color("watchlist_empty_description_color") ?? Style.style.textColor
        Accessible.name: Strings.get("Favorites-FavoritesSection-Label-Description-Accessible")
        SlideIn { id: descriptionEntrance; item: description; distance: empty.listWidth / 10; delay: controller.entrance.descriptionDelay(Math.max(0, 1 - controller.entrance.firstRow)) }
    }
}
