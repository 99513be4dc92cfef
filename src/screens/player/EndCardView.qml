import QtQuick
import Ostrel.Ui
import Ostrel.Player

// The end card over the player: the next video with the countdown to it, or a recommended show
// with a way to its page. Beside each other where the window is wide, one above the other where
// it is tall.
Item {
    id: view
    required property EndCard card
    objectName: "endCard"
    readonly property bool wide: width > height

    // A tall window has the video's details beside the picture; the card hides them whole
    // rather than let their text show through its own. A wide one lies over the last picture,
    // kept dark enough that the card's white text stays readable over a bright frame.
    Rectangle {
        anchors.fill: parent
        color: Theme.color("black")
        opacity: view.wide ? 0.85 : 1
    }
    // A tap beside the card closes it; no touch reaches the player beneath.
    MouseArea {
        objectName: "endCardBackground"
        anchors.fill: parent
        onClicked: view.card.close()
    }
    // A tap on the card itself, away from its buttons and picture, does nothing.
    MouseArea {
        anchors.fill: layout
    }

    Grid {
        id: layout
        anchors.centerIn: parent
        readonly property real available: Math.min(view.width - Theme.space(4), Theme.space(100))
        columns: view.wide ? 2 : 1
        columnSpacing: Theme.space(3)
        rowSpacing: Theme.space(2)

        Column {
            width: view.wide ? layout.available * 0.45 : layout.available
            spacing: Theme.space(1)
            // "Up next in" regular, the number and its unit bold; a show's title line is regular.
            Item {
                objectName: "endCardTitleLine"
                width: parent.width
                height: Math.max(lead.height, count.height)
                OstrelLabel {
                    id: lead
                    objectName: "endCardTitleLead"
                    anchors.baseline: count.baseline
                    text: view.card.titleLead
                    fontKey: "title12_"
                    textColor: Theme.color("white")
                }
                OstrelLabel {
                    id: count
                    objectName: "endCardTitleCount"
                    y: Math.max(0, lead.baselineOffset - baselineOffset)
                    anchors.left: lead.right
                    anchors.leftMargin: Theme.space(0.5)
                    visible: text.length > 0
                    text: view.card.titleCount
                    fontKey: "title12_bold_"
                    textColor: Theme.color("white")
                }
            }
            Item {
                objectName: "endCardPicture"
                width: parent.width
                height: Math.round(width * 9 / 16)
                RemoteImage {
                    anchors.fill: parent
                    url: view.card.imageUrl
                }
                OstrelLabel {
                    objectName: "endCardClipBadge"
                    visible: view.card.clip
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.margins: Theme.space(1)
                    leftPadding: Theme.space(0.5)
                    rightPadding: Theme.space(0.5)
                    text: Strings.get("VideoCell-Badge-Text-Clip")
                    fontKey: "caption1_"
                    textColor: Theme.color("white")
                    background: Rectangle {
                        color: "transparent"
                        border.width: 1
                        border.color: Style.style.color("video_tile_clip_badge_color") ?? Theme.color("white")
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: view.card.playNow()
                }
            }
        }

        Column {
            width: view.wide ? layout.available * 0.55 - layout.columnSpacing : layout.available
            spacing: Theme.space(1)
            OstrelLabel {
                objectName: "endCardShowTitle"
                width: parent.width
                visible: text.length > 0
                text: view.card.showTitle
                fontKey: "title2_bold_"
                textColor: Theme.color("white")
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
            OstrelLabel {
                objectName: "endCardEpisodeLine"
                width: parent.width
                visible: text.length > 0
                text: view.card.episodeLine
                fontKey: view.card.upNext ? "body2_" : "title2_bold_"
                textColor: Theme.color("white")
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
            OstrelLabel {
                objectName: "endCardEpisodeTitleLine"
                width: parent.width
                visible: text.length > 0
                text: view.card.episodeTitleLine
                fontKey: "body1_"
                textColor: Theme.color("white")
                wrapMode: Text.WordWrap
                maximumLineCount: view.card.upNext ? 2 : 4
            }
            OstrelLabel {
                objectName: "endCardFavoritesLabel"
                width: parent.width
                visible: view.card.fromFavorites
                text: Strings.get("Player-Endcard-Favorites-Label")
                fontKey: "caption1_"
                textColor: Theme.color("white")
            }
            OstrelLabel {
                objectName: "endCardSignInLabel"
                width: parent.width
                visible: view.card.needsSignIn
                text: Strings.get("Player-Endcard-Sign-In-Label")
                fontKey: "caption1_"
                textColor: Theme.color("white")
                wrapMode: Text.WordWrap
            }
            Row {
                topPadding: Theme.space(1)
                spacing: Theme.space(2)
                OstrelButton {
                    objectName: "endCardPlayNow"
                    text: view.card.buttonTitle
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
}
