import QtQuick
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Show

// The season strip: a caption, then the bare season numbers, the chosen one larger and
// brighter, fading out towards both edges.
Row {
    id: strip
    required property ShowController controller
    /// The page that scrolls as a whole; a turn of the wheel over the strip moves it.
    required property Flickable pageFlickable

    /// A season's slot is this wide, or the wider one for a number of three digits or more.
    readonly property real seasonSlotWidth: 46
    readonly property real wideSeasonSlotWidth: 66
    /// The chosen number pops to this scale as it is tapped.
    readonly property real popScale: 1.3

    height: Theme.touchTarget
    spacing: Theme.space(1)
    visible: controller.seasons.length > 0

    OstrelLabel {
        id: seasonCaption
        anchors.verticalCenter: parent.verticalCenter
        text: Strings.get("Show-Detail-Season-Selector-Title")
        fontKey: "subtitle1_"
    }
    ListView {
        id: seasonStrip
        objectName: "seasonSelector"
        width: parent.width - seasonCaption.width - parent.spacing
        height: parent.height
        orientation: ListView.Horizontal
        leftMargin: Theme.space(1)
        rightMargin: Theme.space(1)
        clip: true
        model: strip.controller.seasons
        PageWheel { page: strip.pageFlickable }
        delegate: Item {
            id: seasonItem
            required property string modelData
            required property int index
            readonly property bool checked: strip.controller.selectedSeason === index
            objectName: "season_" + modelData
            width: Number(modelData) >= 100 ? strip.wideSeasonSlotWidth : strip.seasonSlotWidth
            height: seasonStrip.height
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: seasonCaption.text + " " + modelData
            Accessible.checkable: true
            Accessible.checked: checked
            function choose() {
                pop.restart()
                strip.controller.didUpdateSeason(index)
            }
            Keys.onReturnPressed: choose()
            Keys.onSpacePressed: choose()
            TapHandler { onTapped: seasonItem.choose() }
            Text {
                id: seasonNumber
                objectName: "seasonNumber"
                // Every number, larger or not, stands on the caption's baseline.
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.baseline: parent.top
                anchors.baselineOffset: seasonCaption.y + seasonCaption.baselineOffset
                text: seasonItem.modelData
                textFormat: Text.PlainText
                // The chosen season's number stands larger.
                font: Theme.font(seasonItem.checked ? "season_number_selected_" : "season_number_",
                                 Style.sizeClass)
                color: seasonItem.checked || seasonItem.activeFocus
                       ? (Style.style.color("season_selector_selected_color") ?? Style.style.textColor)
                       : (Style.style.color("season_selector_color") ?? Theme.color("white70"))
            }
            SequentialAnimation {
                id: pop
                NumberAnimation { target: seasonNumber; property: "scale"; from: 1; to: strip.popScale; duration: 150 }
                PropertyAction { target: seasonNumber; property: "scale"; value: 1 }
            }
        }
        Rectangle {
            anchors.left: parent.left
            width: Theme.space(2)
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Style.style.backgroundColor }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: Theme.space(2)
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Style.style.backgroundColor }
            }
        }
    }
}
