import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// A themed switch row: the label on the left, the toggle on the right, 44 points high. The row
// has no side padding, so that its label and toggle line up with the texts and buttons above
// and below it.
T.Switch {
    id: control
    implicitWidth: Math.max(Theme.space(30), implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.touchTarget, implicitIndicatorHeight + topPadding + bottomPadding,
                             implicitContentHeight + topPadding + bottomPadding)
    verticalPadding: Theme.space(1)
    horizontalPadding: 0
    spacing: Theme.space(2)
    focusPolicy: Qt.StrongFocus

    // WCAG relative luminance, for telling a light accent from a dark one.
    function luminance(c) {
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
    }
    function contrast(a, b) {
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    indicator: Rectangle {
        id: track
        x: control.width - width - control.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: Theme.space(6.5)
        implicitHeight: Theme.space(4)
        radius: height / 2
        color: control.checked ? (Style.style.color("toggle_on_tint_color") ?? Style.style.tintColor)
                               : (Style.style.color("toggle_background_color") ?? Theme.color("white20"))
        readonly property color thumbColour: Style.style.color("toggle_thumb_color") ?? Style.style.textColor
        border.width: control.visualFocus ? 2 : 0
        border.color: Style.style.textColor
        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            objectName: "switchKnob"
            // On a light accent a white knob all but vanishes: there it takes the dark of the
            // accent's button titles, as the knob needs 3:1 against its track.
            color: control.checked && control.contrast(track.thumbColour, track.color) < 3
                   ? Theme.color("darkAzureBlue") : track.thumbColour
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    contentItem: OstrelLabel {
        text: control.text
        fontKey: "body1_"
        verticalAlignment: Text.AlignVCenter
        // A long label wraps beside the toggle rather than running under it.
        wrapMode: Text.Wrap
        rightPadding: control.indicator.width + control.spacing
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: checked
}
