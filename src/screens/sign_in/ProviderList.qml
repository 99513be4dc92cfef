import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// Every provider in lettered sections, with the side index from A to Z and "#".
Item {
    id: root
    required property SignInController controller

    ListView {
        id: list
        objectName: "providerList"
        anchors.fill: parent
        anchors.rightMargin: index.width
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

    Column {
        id: index
        objectName: "providerIndex"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.touchTarget
        Repeater {
            model: root.controller.indexTitles
            delegate: OstrelCell {
                required property string modelData
                width: index.width
                height: Math.max(Theme.space(2), Math.min(Theme.touchTarget, (root.height - Theme.space(2)) / 27))
                padding: 0
                text: modelData
                Accessible.name: Strings.get("SignIn-Index-Letter").replace("#{letter}", modelData)
                onClicked: list.positionViewAtIndex(root.controller.rowForIndexTitle(modelData), ListView.Beginning)
                contentItem: OstrelLabel {
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontKey: "caption2_"
                    textColor: Style.style.tintColor
                    text: parent.modelData
                }
            }
        }
    }
}
