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

    // The side index. As on a phone's index, the whole strip (44 points wide, as tall as the
    // list allows) is one target: the letter under the finger, by its place along the strip, is
    // chosen on the press and as the finger slides, so no letter has to be 44 points tall. Where
    // the letters cannot all be drawn (a phone on its side), every second or third is drawn with a
    // dot for those between, and the strip still chooses among them all.
    Item {
        id: index
        objectName: "providerIndex"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.touchTarget
        height: Math.min(room, titles.length * Theme.touchTarget)
        readonly property var titles: root.controller.indexTitles
        readonly property real room: Math.max(Theme.touchTarget, root.height - Theme.space(2))
        // Every step-th letter is drawn: all where each has two grid units, otherwise as few
        // steps as let the letters and the dots between them have two units each.
        readonly property int step: {
            const fits = Math.floor(room / Theme.space(2))
            if (titles.length <= fits)
                return 1
            let step = 2
            while (step < titles.length && 2 * Math.ceil(titles.length / step) - 1 > fits)
                ++step
            return step
        }
        // What is drawn: each letter, or every step-th letter with a dot between.
        readonly property var marks: {
            const marks = []
            for (let i = 0; i < titles.length; i += step) {
                if (i > 0 && step > 1)
                    marks.push("\u2022")
                marks.push(titles[i])
            }
            return marks
        }
        property string chosen

        function titleAt(y) {
            const i = Math.floor(y / height * titles.length)
            return titles[Math.max(0, Math.min(titles.length - 1, i))]
        }
        function choose(title) {
            chosen = title
            list.positionViewAtIndex(root.controller.rowForIndexTitle(title), ListView.Beginning)
        }
        function move(by) {
            const i = Math.max(0, titles.indexOf(chosen))
            choose(titles[Math.max(0, Math.min(titles.length - 1, i + by))])
        }

        Column {
            anchors.fill: parent
            Repeater {
                model: index.marks
                delegate: OstrelLabel {
                    required property string modelData
                    width: index.width
                    height: index.height / Math.max(1, index.marks.length)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontKey: "caption2_"
                    textColor: Style.style.tintColor
                    text: modelData
                    Accessible.ignored: true
                }
            }
        }
        MouseArea {
            objectName: "providerIndexArea"
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => index.choose(index.titleAt(mouse.y))
            onPositionChanged: mouse => {
                const title = index.titleAt(mouse.y)
                if (pressed && title !== index.chosen)
                    index.choose(title)
            }
        }
        activeFocusOnTab: true
        Keys.onUpPressed: move(-1)
        Keys.onDownPressed: move(1)
        Accessible.role: Accessible.Slider
        Accessible.name: Strings.get("SignIn-Index")
        Accessible.description: chosen.length > 0 ? Strings.format("SignIn-Index-Letter", { letter: chosen }) : ""
        Accessible.focusable: true
        Accessible.onIncreaseAction: move(1)
        Accessible.onDecreaseAction: move(-1)
    }
}
