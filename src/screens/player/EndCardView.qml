import QtQuick
import Ostrel.Ui
import Ostrel.Player

// The end card: what plays next, and the countdown to it.
Item {
    id: view
    required property EndCard card
    objectName: "endCard"

    Rectangle {
        anchors.fill: parent
        color: Theme.color("black")
        opacity: 0.6
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(4), Theme.space(60))
        spacing: Theme.space(1)

        OstrelLabel {
            objectName: "endCardCountdown"
            width: parent.width
            text: view.card.countdownLine
            fontKey: "title12_"
            textColor: Theme.color("white")
        }
        OstrelLabel {
            objectName: "endCardTitle"
            width: parent.width
            text: view.card.title
            fontKey: "title2_bold_"
            textColor: Theme.color("white")
            wrapMode: Text.WordWrap
        }
        OstrelLabel {
            width: parent.width
            text: view.card.episodeLine
            visible: text.length > 0
            fontKey: "body2_"
            textColor: Theme.color("white")
        }
        OstrelLabel {
            width: parent.width
            text: view.card.description
            fontKey: "body1_"
            textColor: Theme.color("white")
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Row {
            spacing: Theme.space(2)
            OstrelButton {
                objectName: "endCardPlayNow"
                text: Strings.get("Player-Endcard-Play-Now-Button-Title")
                onClicked: view.card.playNow()
            }
            OstrelButton {
                objectName: "endCardClose"
                text: Strings.get("Player-Endcard-Close-Button-Title")
                colorKey: "alert_secondary_button"
                onClicked: view.card.close()
            }
        }
    }
}
