import QtQuick
import Ostrel.Ui

// The parental gate: three animals, one named; holding the named one for two seconds passes.
// Lifting, sliding off, a cancelled touch or closing the gate stops the hold.
ModalSheet {
    id: sheet
    objectName: "parentalGate"
    property int animal: 0
    readonly property var names: ["Owl", "Butterfly", "Ladybug"]
    readonly property var nameKeys: ["ParentalGating-Animal-Label-Owl", "ParentalGating-Animal-Label-Butterfly",
                                     "ParentalGating-Animal-Label-Ladybug"]
    // A tablet held sideways draws its wider artwork.
    readonly property bool wideArt: Style.sizeClass === 2 && Style.landscape

    title: Strings.get("ParentalGating-Title-Label-Text")
    Style.name: "parental_gating"
    onDismissed: ParentalGate.cancel(modalId)

    OstrelLabel {
        objectName: "parentalGateDescription"
        width: parent.width
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        fontKey: "body1_"
        text: Strings.format("ParentalGating-Description-Label-Text",
                             {animal: Strings.get(sheet.nameKeys[sheet.animal])})
    }

    Row {
        id: animals
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.space(2)
        readonly property real side: Math.min(Theme.space(14), (sheet.cardWidth - Theme.space(8) - 2 * spacing) / 3)

        Repeater {
            model: 3
            delegate: Item {
                id: button
                required property int index
                objectName: "parentalGateAnimal" + sheet.names[index]
                width: animals.side
                height: animals.side
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: Strings.get(sheet.nameKeys[index])
                Accessible.description: Strings.get("ParentalGating-Hold-Accessibility-Hint")

                Rectangle {
                    anchors.fill: parent
                    radius: Theme.space(2)
                    color: hold.pressed ? Theme.color("white20") : Theme.color("white10")
                    border.width: button.activeFocus ? 2 : 0
                    border.color: Style.style.tintColor
                }
                Icon {
                    anchors.fill: parent
                    anchors.margins: Theme.space(1)
                    name: "ParentalGating" + sheet.names[button.index] + (sheet.wideArt ? "iPadLandscape" : "")
                    description: ""
                }
                MouseArea {
                    id: hold
                    anchors.fill: parent
                    onPressed: ParentalGate.press(sheet.modalId, button.index)
                    onReleased: ParentalGate.release(sheet.modalId)
                    onCanceled: ParentalGate.release(sheet.modalId)
                    // Sliding off ends the hold; sliding back needs a new touch.
                    onContainsMouseChanged: if (pressed && !containsMouse) ParentalGate.release(sheet.modalId)
                }
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
                        ParentalGate.press(sheet.modalId, button.index)
                        event.accepted = true
                    }
                }
                Keys.onReleased: (event) => {
                    if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
                        ParentalGate.release(sheet.modalId)
                        event.accepted = true
                    }
                }
            }
        }
    }

    OstrelButton {
        objectName: "parentalGateClose"
        width: parent.width
        colorKey: "alert_secondary_button"
        text: Strings.get("Core-Alert-Cancel-Button-Title")
        onClicked: sheet.close()
    }
}
