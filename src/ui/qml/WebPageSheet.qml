import QtQuick
import Ostrel.Ui

// A web page presented over the app; its close button dismisses it.
WebPage {
    property int modalId
    onCloseRequested: Modals.dismiss(modalId)
}
