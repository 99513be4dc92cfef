import QtQuick
import Ostrel.Ui

// Covers its parent with a dimmed layer and a spinner while a screen waits. It starts hidden.
Rectangle {
    id: overlay
    anchors.fill: parent
    color: Theme.color("black60")
    visible: false
    z: 100

    function show() { spinner.running = true; visible = true }
    function hide() { spinner.running = false; visible = false }

    // Swallow touches while shown.
    MouseArea { anchors.fill: parent; enabled: overlay.visible; hoverEnabled: true }

    Spinner {
        id: spinner
        anchors.centerIn: parent
        running: false
        large: true
    }
}
