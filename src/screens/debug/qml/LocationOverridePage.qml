import QtQuick
import Ostrel.Ui
import Ostrel.Debug

// The location and station override: the switch, the override's position on a drawn pane of the
// country with its pin, the two coordinate fields, and the owned stations to choose from.
Item {
    id: root
    required property LocationOverrideTool controller
    objectName: "debugTool_Geo Location"

    readonly property real sideMargin: Style.sizeClass === 2 ? Theme.space(5) : Theme.space(2)
    // The contiguous states, where the network's stations are.
    readonly property real north: 50
    readonly property real south: 24
    readonly property real west: -125
    readonly property real east: -66

    // The chosen station's tile is scrolled to the top once the stations have been laid out, as
    // far as the content reaches.
    property bool chosenStationShown: false
    function showChosenStation() {
        if (root.chosenStationShown || stationTiles.count === 0)
            return
        root.chosenStationShown = true
        const tile = stationTiles.itemAt(root.controller.selectedStation)
        if (!tile)
            return
        const top = tiles.y + tile.y + column.y - Theme.space(2)
        scroller.contentY = Math.max(0, Math.min(top, scroller.contentHeight - scroller.height))
    }
    readonly property var stationList: root.controller.stations
    onStationListChanged: root.chosenStationShown = false

    Flickable {
        id: scroller
        objectName: "debugLocationScroller"
        onContentHeightChanged: root.showChosenStation()
        anchors.fill: parent
        contentHeight: column.height + Theme.space(4)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: Math.min(scroller.width - 2 * root.sideMargin, Theme.space(100))
            x: (scroller.width - width) / 2
            y: Theme.space(2)
            spacing: Theme.space(2)

            OstrelSwitch {
                objectName: "debugOverrideSwitch"
                width: parent.width
                visible: root.controller.switchVisible
                text: root.controller.label
                checked: root.controller.overrideOn
                onToggled: root.controller.setOverride(checked)
            }
            OstrelLabel {
                width: parent.width
                visible: !root.controller.switchVisible
                text: root.controller.label
                fontKey: "body1_"
                wrapMode: Text.Wrap
            }

            Rectangle {
                id: pane
                objectName: "debugLocationPane"
                width: parent.width
                height: Math.min(width * 0.5, Theme.space(40))
                radius: Theme.space(1)
                color: Style.style.color("divider_color") ?? Theme.color("tuna")
                clip: true
                Accessible.name: root.controller.hasPin
                                 ? "Override location " + root.controller.latitudeText + ", " + root.controller.longitudeText
                                 : "Device location"

                function xOf(longitude) {
                    return (Math.max(root.west, Math.min(root.east, longitude)) - root.west) / (root.east - root.west) * width
                }
                function yOf(latitude) {
                    return (root.north - Math.max(root.south, Math.min(root.north, latitude))) / (root.north - root.south) * height
                }

                Repeater {
                    model: 11
                    Rectangle {
                        required property int index
                        x: pane.xOf(root.west + (index + 1) * 5)
                        width: 1
                        height: pane.height
                        opacity: 0.25
                        color: Style.style.textColor
                    }
                }
                Repeater {
                    model: 5
                    Rectangle {
                        required property int index
                        y: pane.yOf(root.south + (index + 1) * 5)
                        width: pane.width
                        height: 1
                        opacity: 0.25
                        color: Style.style.textColor
                    }
                }
                Repeater {
                    model: root.controller.stations
                    Item {
                        required property var modelData
                        required property int index
                        readonly property var parts: modelData.coordinates.split(", ")
                        x: pane.xOf(Number(parts[1])) - width / 2
                        y: pane.yOf(Number(parts[0])) - height / 2
                        width: Theme.space(1)
                        height: width
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: Style.style.textColor
                            opacity: 0.6
                        }
                        OstrelLabel {
                            x: parent.width + Theme.space(0.5)
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.callSign
                            fontKey: "caption1_"
                            opacity: 0.8
                        }
                    }
                }
                Rectangle {
                    objectName: "debugDevicePosition"
                    visible: root.controller.hasDevicePosition
                    x: pane.xOf(root.controller.deviceLongitude) - width / 2
                    y: pane.yOf(root.controller.deviceLatitude) - height / 2
                    width: Theme.space(2)
                    height: width
                    radius: width / 2
                    color: Style.style.tintColor
                    border.width: 2
                    border.color: Theme.color("white")
                }
                Item {
                    objectName: "debugLocationPin"
                    visible: root.controller.hasPin
                    x: pane.xOf(root.controller.pinLongitude) - width / 2
                    y: pane.yOf(root.controller.pinLatitude) - height
                    width: Theme.space(3)
                    height: Theme.space(4)
                    Rectangle {
                        width: parent.width
                        height: width
                        radius: width / 2
                        color: Style.style.tintColor
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        width: 2
                        height: parent.height / 2
                        color: Style.style.tintColor
                    }
                }
                OstrelLabel {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: Theme.space(1)
                    text: root.controller.showsUserLocation ? "Showing the device's location" : "Showing the override"
                    fontKey: "caption1_"
                }
            }

            Row {
                width: parent.width
                spacing: Theme.space(2)
                Column {
                    width: (parent.width - parent.spacing) / 2
                    spacing: Theme.space(0.5)
                    OstrelLabel { text: "Latitude"; fontKey: "caption1_" }
                    OstrelTextField {
                        id: latitudeField
                        objectName: "debugLatitude"
                        width: parent.width
                        enabled: root.controller.overrideOn
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: "Latitude"
                        text: root.controller.latitudeText
                        onTextEdited: root.controller.typeLatitude(text)
                    }
                }
                Column {
                    width: (parent.width - parent.spacing) / 2
                    spacing: Theme.space(0.5)
                    OstrelLabel { text: "Longitude"; fontKey: "caption1_" }
                    OstrelTextField {
                        id: longitudeField
                        objectName: "debugLongitude"
                        width: parent.width
                        enabled: root.controller.overrideOn
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: "Longitude"
                        text: root.controller.longitudeText
                        onTextEdited: root.controller.typeLongitude(text)
                    }
                }
            }

            OstrelLabel {
                text: "OWNED STATIONS"
                fontKey: "caption1_"
                textColor: Style.style.tintColor
            }
            Grid {
                id: tiles
                width: parent.width
                columns: Math.max(1, Math.floor(width / Theme.space(30)))
                spacing: Theme.space(1)
                Repeater {
                    id: stationTiles
                    model: root.controller.stations
                    StationTileView {
                        required property StationTile modelData
                        required property int index
                        objectName: "debugStation_" + modelData.callSign
                        width: (tiles.width - (tiles.columns - 1) * tiles.spacing) / tiles.columns
                        station: modelData
                        selected: root.controller.selectedStation === index
                        onClicked: root.controller.chooseStation(index)
                    }
                }
            }
            OstrelLabel {
                width: parent.width
                visible: root.controller.stations.length === 0
                text: "No owned stations could be read."
                fontKey: "body2_"
                wrapMode: Text.Wrap
            }
        }
    }
}
