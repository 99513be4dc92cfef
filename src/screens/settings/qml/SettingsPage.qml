import QtQuick
import Ostrel.Ui
import Ostrel.Settings

// The settings list: the rows that change the viewer's state, a separator, then the help and
// information rows; the version and build below, as the list's footer where the window is short.
OstrelScreen {
    id: page
    required property SettingsController controller

    styleName: "settings"
    screenName: "Settings"
    objectName: "settingsPage"
    extendsUnderBars: true
    // A phone on its side (compact height) has no room for a fixed panel.
    readonly property bool footerBuildInformation: Style.sizeClass === 0 || Style.sizeClass === 3
    readonly property real sideMargin: Style.sizeClass === 0 ? Theme.space(2)
                                     : Style.sizeClass === 3 ? Theme.space(2.5)
                                     : Style.sizeClass === 2 ? Theme.space(5) : Theme.space(2)

    onVisibleChanged: if (visible) page.controller.appear()
    // A row a link names runs once the page is up, not while it is being made.
    Timer {
        interval: 0
        running: true
        onTriggered: page.controller.appear()
    }

    // Where the version is their footer, the rows run under the bottom bar. Nothing fades the
    // header over this list, whose title would stand over the rows: they start below it.
    ChromeInsets {
        id: insets
        screen: page
        view: list
        underHeader: false
        underBottomBar: page.footerBuildInformation
    }

    ListView {
        id: list
        objectName: "settingsList"
        // A wide window keeps the rows to a readable column, its switch within reach of its title.
        width: Math.min(parent.width, Theme.space(90) + 2 * page.sideMargin)
        anchors.top: parent.top
        anchors.topMargin: page.insetTop
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: page.footerBuildInformation ? parent.bottom : panel.top
        leftMargin: page.sideMargin
        rightMargin: page.sideMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.controller.rows
        spacing: Theme.space(1)
        Accessible.name: Strings.get("Settings-Header-Label-Title")

        section.property: "section"
        section.delegate: Item {
            required property string section
            width: list.width - list.leftMargin - list.rightMargin
            height: section === "1" ? Theme.space(5) : 0
            Rectangle {
                objectName: visible ? "settingsSeparator" : ""
                // In line with the rows' titles at the left and their switch at the right.
                readonly property real inset: Theme.space(1)
                x: inset
                y: parent.height / 2
                width: parent.width - 2 * inset
                height: 1
                visible: parent.height > 0
                color: Style.style.color("divider_color") ?? Theme.color("tuna")
            }
        }

        delegate: Loader {
            id: row
            required property int index
            required property string setting
            required property string title
            required property string kind
            required property bool switchOn
            required property bool showsLogo
            width: list.width - list.leftMargin - list.rightMargin
            sourceComponent: kind === "toggle" ? toggleRow : kind === "provider" ? providerRow : plainRow

            Component {
                id: plainRow
                SettingRow {
                    objectName: "settingRow_" + row.setting
                    title: row.title
                    onClicked: page.controller.select(row.setting)
                }
            }
            Component {
                id: providerRow
                SettingRow {
                    objectName: "settingRow_" + row.setting
                    title: row.title
                    providerName: page.controller.rows.providerName
                    providerLogo: page.controller.rows.providerLogo
                    showsLogo: row.showsLogo
                    onClicked: page.controller.select(row.setting)
                }
            }
            Component {
                id: toggleRow
                OstrelSwitch {
                    objectName: "settingRow_" + row.setting
                    leftPadding: Theme.space(1)
                    rightPadding: Theme.space(1)
                    text: row.title
                    checked: row.switchOn
                    onToggled: page.controller.toggleCellular(checked)
                }
            }
        }

        header: Item {
            width: list.width - list.leftMargin - list.rightMargin
            height: insets.top + (Style.sizeClass === 2 ? Theme.space(2) : 0)
        }
        footer: Item {
            width: list.width - list.leftMargin - list.rightMargin
            height: page.footerBuildInformation ? footerInfo.height + Theme.space(4) : Theme.space(2)
            BuildInformation {
                id: footerInfo
                visible: page.footerBuildInformation
                anchors.centerIn: parent
                version: page.controller.version
                build: page.controller.build
            }
        }
    }

    Item {
        id: panel
        objectName: "settingsBuildPanel"
        visible: !page.footerBuildInformation
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page.insetBottom
        height: visible ? panelInfo.height + Theme.space(4) : 0
        BuildInformation {
            id: panelInfo
            anchors.centerIn: parent
            version: page.controller.version
            build: page.controller.build
        }
    }
}
