import QtQuick
import Ostrel.Ui

// An empty black screen.
Rectangle {
    color: Theme.color("black")
}
