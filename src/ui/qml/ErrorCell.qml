import QtQuick
import Ostrel.Ui

// Stands in for missing content inside a list: the owner sets the message.
OstrelCell {
    id: control
    property string message
    hoverEnabled: false
    implicitHeight: Theme.space(12)
    text: message
    contentItem: OstrelLabel {
        text: control.message
        fontKey: "body2_"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textColor: Style.style.color("empty_results_label_color") ?? Style.style.textColor
    }
    background: null
}
