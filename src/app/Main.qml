import QtQuick
import QtQuick.Window

Window {
    width: 390
    height: 844
    visible: true
    color: "#0b0d12"
    title: "Ostrel"
}
