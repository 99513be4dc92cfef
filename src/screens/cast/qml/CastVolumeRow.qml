import QtQuick
import Ostrel.Ui

// The volume icon beside the receiver's volume slider.
Row {
    id: row
    required property CastVolumeSlider model
    spacing: Theme.space(1)
    Icon {
        name: "GoogleCastVolumeIcon"
        tint: Theme.color("white")
        width: Theme.space(3)
        height: Theme.space(3)
        anchors.verticalCenter: parent.verticalCenter
    }
    CastVolumeSliderView {
        objectName: "castMenuVolume"
        width: row.width - Theme.space(4)
        model: row.model
        Accessible.name: Strings.get("Player-Cast-Volume")
    }
}
