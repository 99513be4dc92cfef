import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// Every provider in lettered sections, with the side index from A to Z and "#".
Item {
    id: root
    required property SignInController controller

    // In a wide window the rows keep to a readable column in its middle; the index stays at the edge.
    readonly property real sideMargin: Math.max(0, (width - index.width * 2 - Theme.space(90)) / 2)

    ListView {
        id: list
        objectName: "providerList"
        anchors.fill: parent
        anchors.leftMargin: root.sideMargin
        anchors.rightMargin: index.width + root.sideMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.controller.allProviders
        section.property: "section"
        section.delegate: Rectangle {
            required property string section
            width: ListView.view.width
            // Taller letter headers where both size classes are regular (a full-screen tablet).
            height: Style.sizeClass === 2 ? 45 : 30
            color: Style.style.backgroundColor
            OstrelLabel {
                anchors.left: parent.left
                anchors.leftMargin: Theme.space(3)
                anchors.verticalCenter: parent.verticalCenter
                fontKey: "mvpd_list_header_"
                textColor: Style.style.tintColor
                text: parent.section
            }
        }
        // For viewers whose provider is missing, below the last section.
        footer: Column {
            width: ListView.view.width
            topPadding: Theme.space(3)
            bottomPadding: Theme.space(3)
            leftPadding: Theme.space(3)
            rightPadding: Theme.space(3)
            spacing: Theme.space(0.5)
            OstrelLabel {
                objectName: "providerNotListed"
                width: parent.width - parent.leftPadding - parent.rightPadding
                fontKey: "body6_heavy_"
                wrapMode: Text.WordWrap
                text: Strings.get("MVPD-ProviderList-Label-NoProvider")
            }
            OstrelLabel {
                width: parent.width - parent.leftPadding - parent.rightPadding
                fontKey: "body6_"
                wrapMode: Text.WordWrap
                text: Strings.get("MVPD-ProviderList-Label-AddingProviders")
            }
        }
        delegate: OstrelCell {
            id: row
            required property string providerId
            required property string name
            objectName: "providerRow_" + providerId
            width: ListView.view.width
            height: Theme.space(7)
            text: name
            onClicked: root.controller.pickProvider(providerId)
            contentItem: OstrelLabel {
                leftPadding: Theme.space(2)
                verticalAlignment: Text.AlignVCenter
                fontKey: "body1_"
                text: row.name
                elide: Text.ElideRight
            }
            Rectangle {
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.leftMargin: Theme.space(3)
                anchors.right: parent.right
                height: 1
                color: Style.style.color("divider_color") ?? Style.style.textColor
                opacity: 0.3
            }
        }
    }

    // Where the letters do not all fit (a phone on its side), every second or third stands for
    // those between, so that the index keeps within the list.
    Column {
        id: index
        objectName: "providerIndex"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.touchTarget
        readonly property var titles: root.controller.indexTitles
        readonly property real room: Math.max(Theme.space(2), root.height - Theme.space(2))
        readonly property int step: Math.max(1, Math.ceil(titles.length * Theme.space(2) / room))
        readonly property var shown: titles.filter((title, i) => i % step === 0)
        Repeater {
            model: index.shown
            delegate: OstrelCell {
                id: letterCell
                required property string modelData
                width: index.width
                height: Math.min(Theme.touchTarget, index.room / Math.max(1, index.shown.length))
                padding: 0
                text: modelData
                Accessible.name: Strings.format("SignIn-Index-Letter", { letter: modelData })
                onClicked: list.positionViewAtIndex(root.controller.rowForIndexTitle(modelData), ListView.Beginning)
                contentItem: OstrelLabel {
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontKey: "caption2_"
                    textColor: Style.style.tintColor
                    text: letterCell.modelData
                }
            }
        }
    }
}
