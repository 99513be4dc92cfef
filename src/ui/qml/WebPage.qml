import QtQuick
import Ostrel.Ui

// A screen for one web page. The web engine is loaded when the first page opens; the page is
// requested once it is shown. With `hideNavigationBar` the screen shows no bar of its own.
Rectangle {
    id: root

    property url url
    property string title
    property bool hideNavigationBar: false
    readonly property bool loading: web.item ? web.item.loading : url.toString().length > 0 // qmllint disable type
    readonly property bool failed: web.item ? web.item.failed : false // qmllint disable type

    signal closeRequested()

    color: Style.style.backgroundColor

    Rectangle {
        id: bar
        visible: !root.hideNavigationBar
        width: parent.width
        height: visible ? Theme.space(7) : 0
        color: Style.style.color("alert_header_background_color") ?? Style.style.backgroundColor
        OstrelLabel {
            anchors.centerIn: parent
            width: parent.width - Theme.space(16)
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            fontKey: "title3_"
            textColor: Style.style.color("webview_navigation_bar_title_color") ?? Style.style.textColor
        }
        OstrelButton {
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            colorKey: ""
            iconName: "CloseIconSmall"
            Accessible.name: Strings.get("Web-Page-Close")
            onClicked: root.closeRequested()
        }
    }

    Loader {
        id: web
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: root.visible && root.url.toString().length > 0 // qmllint disable type
        source: "qrc:/web/WebPageView.qml"
        onLoaded: item.url = root.url
    }

    StateView {
        anchors.centerIn: web
        width: web.width
        contentState: root.failed ? ContentState.Failed : root.loading ? ContentState.Loading : ContentState.Ready
        failedMessage: Strings.get("Web-Page-Failed")
        onRetry: if (web.item) web.item.reload() // qmllint disable type
    }
}
