import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Settings

// The contact form: a topic, the viewer's e-mail address and a description, sent to the help
// desk. The lower form shows once a topic is chosen; the submit button waits while a request is
// on its way.
OstrelScreen {
    id: page
    required property ContactFormController controller
    property int modalId: -1

    styleName: "contactus"
    screenName: "ContactUs"
    objectName: "contactForm"

    Connections {
        target: page.controller
        function onFocusField(field) {
            if (field === 0)
                email.setErrorVisibility(true, true)
            else
                problem.forceActiveFocus()
        }
    }

    OstrelButton {
        id: closeButton
        objectName: "contactFormClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space(1)
        z: 2
        colorKey: ""
        iconName: "CloseIconSmall"
        Accessible.name: Strings.get("ContactUs-Close-Button-Accessibility-Label")
        onClicked: page.controller.close()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: closeButton.height + Theme.space(1)
        contentHeight: form.height + Theme.space(4)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            width: Math.min(scroller.width - Theme.space(4), Theme.space(70))
            x: (scroller.width - width) / 2
            spacing: Theme.space(2)

            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                fontKey: "title1_"
                text: Strings.get("ContactUs-Header-Title")
                textColor: Style.style.color("contactus_title_color") ?? Style.style.textColor
            }
            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                fontKey: "body2_"
                text: Strings.get("ContactUs-Header-SubTitle")
                textColor: Theme.color("white70")
            }
            OstrelLabel {
                width: parent.width
                fontKey: "caption1_"
                text: Strings.get("ContactUs-SelectOption-Label")
                textColor: Style.style.color("contactus_option_color") ?? Style.style.textColor
            }
            OstrelCell {
                id: topicField
                objectName: "contactTopicField"
                width: parent.width
                text: page.controller.selectedTopicTitle
                background: Rectangle {
                    radius: Theme.space(1)
                    color: Style.style.textField("contactus_text_field_color")?.background ?? Theme.color("mineShaft")
                }
                contentItem: Item {
                    implicitHeight: topicLabel.implicitHeight
                    OstrelLabel {
                        id: topicLabel
                        anchors.left: parent.left
                        anchors.right: arrow.left
                        anchors.leftMargin: Theme.space(1)
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        fontKey: "body1_"
                        text: page.controller.selectedTopicTitle
                        textColor: page.controller.selectedTopic < 0 ? Theme.color("white60") : Style.style.textColor
                    }
                    Icon {
                        id: arrow
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: Theme.space(3)
                        height: Theme.space(3)
                        name: "DownArrowIcon"
                        description: ""
                        rotation: page.controller.pickerOpen ? 180 : 0
                    }
                }
                onClicked: {
                    page.forceActiveFocus()
                    page.controller.toggleTopicPicker()
                }
            }
            Rectangle {
                objectName: "contactTopicPicker"
                visible: page.controller.pickerOpen
                width: parent.width
                height: visible ? (Style.sizeClass === 2 ? 180 : Theme.space(25)) : 0
                radius: Theme.space(1)
                color: Style.style.color("season_picker_background_color") ?? Theme.color("codGray")
                TapPicker {
                    id: picker
                    anchors.fill: parent
                    model: page.controller.topics
                    visibleItemCount: 3
                    // The topics are long: each wraps to two lines and shrinks to fit its row.
                    delegate: OstrelLabel {
                        required property string modelData
                        required property int index
                        width: picker.width - Theme.space(4)
                        height: picker.availableHeight / picker.visibleItemCount
                        text: modelData
                        fontKey: "body2_"
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 8
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        // The rows beside the chosen one are choices too: they dim, and stay
                        // readable (at least 4.5:1), and only a row leaving the wheel fades out.
                        readonly property real away: Math.abs(T.Tumbler.displacement)
                        opacity: 1.0 - 0.3 * Math.min(away, 1) - 1.4 * Math.max(0, away - 1)
                    }
                    onTappedSelectedRow: (row) => page.controller.chooseTopic(row)
                }
            }

            Column {
                id: lower
                objectName: "contactLowerForm"
                visible: page.controller.selectedTopic >= 0
                width: parent.width
                spacing: Theme.space(1.5)

                OstrelLabel {
                    width: parent.width
                    fontKey: "caption1_"
                    text: Strings.get("ContactUs-RequiredFields-Label")
                    textColor: Theme.color("white60")
                }
                OstrelTextErrorField {
                    id: email
                    objectName: "contactEmail"
                    width: parent.width
                    colorKey: "contactus_text_field_color"
                    placeholderText: Strings.get("ContactUs-Email-Placeholder-Label")
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    onEditingFinished: {
                        page.controller.emailEditingFinished()
                        setErrorVisibility(false, false)
                    }
                    onAccepted: focus = false
                    Accessible.name: Strings.get("ContactUs-Email-Placeholder-Label")
                }
                OstrelLabel {
                    objectName: "contactEmailError"
                    visible: page.controller.emailError
                    width: parent.width
                    wrapMode: Text.Wrap
                    fontKey: "caption1_"
                    text: Strings.get("ContactUs-Email-Error-Label")
                    textColor: Style.style.color("text_error_color") ?? Theme.color("torchRed")
                }
                OstrelTextView {
                    id: problem
                    objectName: "contactDescription"
                    width: parent.width
                    height: Theme.space(20)
                    placeholderText: Strings.get("ContactUs-Description-Placeholder-Label")
                    Accessible.name: Strings.get("ContactUs-Description-Placeholder-Label")
                    property string accepted: ""
                    property bool restoring: false
                    // A change that does not fit is refused whole: the text it replaced comes back.
                    onTextChanged: {
                        if (restoring)
                            return
                        if (page.controller.proposeDescription(text)) {
                            accepted = text
                            return
                        }
                        const at = Math.min(cursorPosition, accepted.length)
                        restoring = true
                        text = accepted
                        cursorPosition = at
                        restoring = false
                    }
                    onActiveFocusChanged: if (!activeFocus) page.controller.descriptionEditingFinished()
                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.space(1)
                        color: "transparent"
                        border.width: page.controller.descriptionError ? 1 : 0
                        border.color: Style.style.color("text_error_color") ?? Theme.color("torchRed")
                    }
                }
                Item {
                    width: parent.width
                    height: Math.max(problemError.height, counter.height)
                    OstrelLabel {
                        id: problemError
                        objectName: "contactDescriptionError"
                        visible: page.controller.descriptionError || page.controller.tooLong
                        anchors.left: parent.left
                        anchors.right: counter.left
                        anchors.rightMargin: Theme.space(1)
                        wrapMode: Text.Wrap
                        fontKey: "caption1_"
                        text: page.controller.tooLong ? Strings.get("ContactUs-Description-Too-Long-Label")
                                                      : Strings.get("ContactUs-Description-Error-Label")
                        textColor: Style.style.color("text_error_color") ?? Theme.color("torchRed")
                    }
                    OstrelLabel {
                        id: counter
                        objectName: "contactRemaining"
                        anchors.right: parent.right
                        fontKey: "caption1_"
                        text: page.controller.remainingText
                        textColor: Theme.color("white60")
                    }
                }
                OstrelButton {
                    objectName: "contactSubmit"
                    width: parent.width
                    colorKey: "contactus_primary_button"
                    text: "SUBMIT"
                    enabled: !page.controller.sending
                    Accessible.name: page.controller.sending ? Strings.get("ContactUs-Sending-Label") : text
                    onClicked: page.controller.submit(email.text)
                    Spinner {
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.space(2)
                        anchors.verticalCenter: parent.verticalCenter
                        running: page.controller.sending
                        visible: running
                    }
                }
            }
        }
    }
}
