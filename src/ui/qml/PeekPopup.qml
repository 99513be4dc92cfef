import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The peek: a preview over a dimmed screen, opened from a cell's `peek` (a long press or a
// right click) and closed by a tap anywhere or Escape.
T.Popup {
    id: popup
    property Component preview
    property string title

    parent: T.Overlay.overlay
    modal: true
    dim: true
    anchors.centerIn: parent
    // A short window (a phone on its side) takes a narrower card, so that a picture across its
    // width leaves room for the texts and actions beneath it.
    width: parent ? Math.min(parent.width - Theme.space(4), Theme.space(60), parent.height * 0.8) : Theme.space(40)
    height: parent ? Math.min(contentItem.implicitHeight + topPadding + bottomPadding, parent.height - Theme.space(2))
                   : contentItem.implicitHeight + topPadding + bottomPadding
    clip: true
    padding: Theme.space(2)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside | T.Popup.CloseOnReleaseOutside
    // Escape reaches only a popup that has the focus.
    focus: true

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 160; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160 }
    }
    exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 120 } }

    T.Overlay.modal: Rectangle { color: Theme.color("black60") }
    background: Rectangle {
        radius: Theme.space(2)
        color: Style.style.color("alert_background_color") ?? Style.style.backgroundColor
        Accessible.role: Accessible.Dialog
        Accessible.name: popup.title.length > 0 ? popup.title : Strings.get("Peek-Hint")
    }
    contentItem: Loader {
        id: loader
        sourceComponent: popup.preview
        MouseArea { anchors.fill: parent; onClicked: popup.close() }
    }
    // A preview that can give up height is told the room the window leaves it, so that it fits
    // whole instead of being cut at the card's lower edge.
    Binding {
        target: loader.item
        property: "maximumHeight"
        value: popup.parent ? popup.parent.height - Theme.space(2) - popup.topPadding - popup.bottomPadding
                            : Infinity
        when: loader.item !== null && loader.item.maximumHeight !== undefined // qmllint disable type
    }
}
