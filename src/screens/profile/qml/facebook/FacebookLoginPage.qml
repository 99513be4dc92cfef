import QtQuick
import Ostrel.Ui
import Ostrel.Profile

// The Facebook log-in page. The web engine loads with the first page; when the page hands back
// to the app's address the controller takes over.
OstrelScreen {
    id: page
    objectName: "facebookLoginPage"
    required property FacebookLoginPageController controller
    styleName: "common"
    screenName: "FacebookLogin"

    ProfileNavigationBar {
        id: bar
        showsClose: true
        closeName: "facebookLoginClose"
        onCloseClicked: page.controller.close()
    }

    Loader {
        id: web
        anchors.fill: parent
        anchors.topMargin: bar.height
        source: "FacebookLoginWebView.qml"
        onLoaded: {
            item.intercept = function(url) { return page.controller.interceptNavigation(url) }
            item.url = page.controller.url
        }
    }
    Spinner {
        anchors.centerIn: parent
        running: web.item ? web.item.loading : true // qmllint disable type
        visible: running
    }
    Keys.onEscapePressed: page.controller.close()
}
