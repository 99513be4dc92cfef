import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// The provider's own login page. The web engine loads with the first page; when the page hands
// back to the app's address the controller takes over and the page goes no further.
Item {
    id: root
    required property SignInController controller

    Loader {
        id: web
        anchors.fill: parent
        active: root.visible && root.controller.loginUrl.toString().length > 0 // qmllint disable type
        source: "ProviderLoginWebView.qml"
        onLoaded: {
            item.intercept = function(url) { return root.controller.interceptNavigation(url) }
            item.url = root.controller.loginUrl
        }
    }
    Connections {
        target: web.item
        ignoreUnknownSignals: true
        function onFailedChanged() {
            if (web.item.failed) // qmllint disable type
                root.controller.loginPageFailed()
        }
    }
    Spinner {
        anchors.centerIn: parent
        running: web.item ? web.item.loading : root.visible // qmllint disable type
        visible: running
    }
}
