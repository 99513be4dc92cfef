import QtQuick
import Ostrel.Ui
import Ostrel.Debug

// A debug tool's rows: values, links to other tools, commands, choices, editable fields and
// blocks of text, grouped under their section headers; the tool's status line below them.
Item {
    id: root
    required property DebugTool controller
    objectName: "debugTool_" + root.controller.title

    readonly property real sideMargin: Style.sizeClass === 2 ? Theme.space(5) : Theme.space(2)
    // The type of a row's title, of its value, and of a title that stands alone; and whether
    // commands are drawn as filled buttons rather than as tinted text.
    property string titleFontKey: "body1_"
    property string valueFontKey: "body2_"
    property string aloneFontKey: "body1_"
    property bool filledButtons: false

    ListView {
        id: list
        objectName: "debugRows"
        anchors.top: parent.top
        anchors.bottom: statusLine.visible ? statusLine.top : parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.space(100) + 2 * root.sideMargin)
        leftMargin: root.sideMargin
        rightMargin: root.sideMargin
        topMargin: Theme.space(1)
        bottomMargin: Theme.space(2)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.controller.rows
        // Fields keep what is being typed while they scroll out of view.
        reuseItems: false
        cacheBuffer: 2000

        section.property: "section"
        section.delegate: Item {
            required property string section
            width: list.width - list.leftMargin - list.rightMargin
            height: section.length > 0 ? header.implicitHeight + Theme.space(3) : 0
            OstrelLabel {
                id: header
                visible: parent.height > 0
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Theme.space(1)
                text: parent.section.toUpperCase()
                fontKey: "caption1_"
                textColor: Style.style.tintColor
            }
        }

        delegate: Loader {
            id: row
            required property int index
            required property string title
            required property string value
            required property string kind
            required property bool checked
            required property bool enabled
            required property string note
            required property bool masked
            width: list.width - list.leftMargin - list.rightMargin
            sourceComponent: kind === "field" ? fieldRow : kind === "text" ? textRow : tapRow

            Component {
                id: tapRow
                OstrelCell {
                    objectName: "debugRow_" + row.title
                    text: row.title
                    enabled: row.enabled && row.kind !== "value"
                    implicitHeight: Math.max(Theme.touchTarget, line.implicitHeight + Theme.space(2))
                    leftPadding: Theme.space(1)
                    rightPadding: Theme.space(1)
                    onClicked: root.controller.choose(row.index)

                    topInset: background.visible ? Theme.space(0.5) : 0
                    bottomInset: topInset
                    background: Rectangle {
                        visible: root.filledButtons && row.kind === "button"
                        radius: Theme.space(1)
                        color: Theme.color(row.enabled ? "white40" : "black10")
                    }
                    contentItem: Item {
                        Row {
                            id: line
                            anchors.left: parent.left
                            anchors.right: accessory.left
                            anchors.rightMargin: Theme.space(1)
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: Theme.space(2)
                            OstrelLabel {
                                id: titleLabel
                                // A value takes what it needs, up to three fifths of the row.
                                width: row.value.length > 0
                                       ? line.width - line.spacing - Math.min(valueLabel.implicitWidth, line.width * 0.6)
                                       : line.width
                                text: row.title
                                fontKey: row.kind !== "value" ? "body1_"
                                         : row.value.length > 0 ? root.titleFontKey : root.aloneFontKey
                                wrapMode: Text.Wrap
                                opacity: row.enabled || root.filledButtons ? 1 : 0.4
                                textColor: row.kind !== "button" ? Style.style.textColor
                                           : !root.filledButtons ? Style.style.tintColor
                                           : Theme.color(row.enabled ? "white" : "white20")
                            }
                            OstrelLabel {
                                id: valueLabel
                                width: line.width - titleLabel.width - line.spacing
                                visible: row.value.length > 0
                                text: row.value
                                textFormat: Text.PlainText
                                fontKey: root.valueFontKey
                                wrapMode: Text.WrapAnywhere
                                horizontalAlignment: Text.AlignRight
                                opacity: 0.8
                            }
                        }
                        OstrelLabel {
                            id: accessory
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.kind === "link" || row.kind === "check" ? Theme.space(3) : 0
                            horizontalAlignment: Text.AlignRight
                            fontKey: "body1_"
                            text: row.kind === "link" ? "›" : row.kind === "check" && row.checked ? "✓" : ""
                            textColor: row.kind === "check" ? Style.style.tintColor : Style.style.textColor
                        }
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: -Theme.space(1) / 2
                            height: 1
                            opacity: 0.4
                            color: Style.style.color("divider_color") ?? Theme.color("tuna")
                        }
                    }
                }
            }
            Component {
                id: fieldRow
                Column {
                    objectName: "debugField_" + row.title
                    spacing: Theme.space(0.5)
                    bottomPadding: Theme.space(1)
                    OstrelLabel {
                        width: parent.width
                        text: row.title
                        fontKey: "caption1_"
                        wrapMode: Text.WrapAnywhere
                    }
                    OstrelTextField {
                        id: field
                        objectName: "debugFieldText_" + row.title
                        width: parent.width
                        echoMode: row.masked ? TextInput.Password : TextInput.Normal
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        Accessible.name: row.title
                        // A value longer than the field reads from its start, as it does again once
                        // an edit ends; only while typing does the field follow the cursor.
                        function showStart() {
                            field.cursorPosition = 0
                            field.ensureVisible(0)
                        }
                        Component.onCompleted: {
                            text = row.value
                            showStart()
                        }
                        onActiveFocusChanged: if (!activeFocus) showStart()
                        onTextEdited: root.controller.edit(row.index, text)
                    }
                    OstrelLabel {
                        width: parent.width
                        visible: row.note.length > 0
                        text: row.note
                        textFormat: Text.PlainText
                        fontKey: "caption1_"
                        wrapMode: Text.WrapAnywhere
                        textColor: Style.style.color("text_error_color") ?? Style.style.tintColor
                    }
                }
            }
            Component {
                id: textRow
                TextEdit {
                    objectName: "debugText"
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    textFormat: TextEdit.PlainText
                    text: row.value
                    font: Theme.font("body2_", Style.sizeClass)
                    color: Style.style.textColor
                    selectionColor: Style.style.tintColor
                    Accessible.name: row.title
                }
            }
        }
    }

    OstrelLabel {
        id: statusLine
        objectName: "debugStatus"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: root.sideMargin
        visible: root.controller.status.length > 0
        text: root.controller.status
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        fontKey: "body2_"
    }
}
