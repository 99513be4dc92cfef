import QtQuick
import Ostrel.Ui
import Ostrel.Settings

// One web page: pushed under the app's header, or presented with its own bar and Done button.
// The page is restyled with the brand's theme once it has loaded; a page without an address or
// whose load failed says so, the failed one with Try Again.
OstrelScreen {
    id: page
    required property WebPageController controller
    property int modalId: -1

    styleName: "settings"
    screenName: "SettingsWebView"
    objectName: "webPageScreen"

    Rectangle {
        id: bar
        objectName: "webPageBar"
        visible: !page.controller.hidesNavigationBar
        width: parent.width
        height: visible ? Theme.touchTarget + Theme.space(2) : 0
        color: Style.style.color("alert_header_background_color") ?? Style.style.backgroundColor
        OstrelLabel {
            anchors.centerIn: parent
            width: parent.width - 2 * (done.width + Theme.space(3))
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: page.controller.title
            fontKey: "title3_"
            textColor: Style.style.color("webview_navigation_bar_title_color") ?? Style.style.textColor
        }
        OstrelButton {
            id: done
            objectName: "webPageDone"
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            colorKey: ""
            sizeToFitTitle: true
            text: Strings.get("Settings-WebPage-Done-Button-Title")
            onClicked: page.controller.close()
        }
    }

    Loader {
        id: web
        objectName: "webPageLoader"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: page.visible && page.controller.hasAddress
        source: "qrc:/settings-web/SettingsWebView.qml"
        onLoaded: {
            // The page's own background gives way to the screen's: the engine paints it, opaque.
            item.backgroundColor = page.controller.pageBackground.a > 0 ? page.controller.pageBackground // qmllint disable type
                                                                        : Style.style.backgroundColor
            item.controller = page.controller // qmllint disable type
            item.sizeClass = Qt.binding(() => Style.sizeClass) // qmllint disable type
            item.url = page.controller.url // qmllint disable type
        }
    }

    // A turn reloads the page, which is styled again for the new size; a window that only grows
    // or shrinks keeps its page.
    onLandscapeChanged: {
        if (!web.item)
            return
        web.item.styled = false // qmllint disable type
        web.item.reload() // qmllint disable type
    }

    StateView {
        objectName: "webPageState"
        anchors.centerIn: web
        width: Math.min(web.width, Theme.space(60))
        contentState: page.controller.state
        failedTitle: page.controller.hasAddress ? Strings.get("State-Failed-Title")
                                                : Strings.get("Settings-WebPage-Missing-Title")
        failedMessage: page.controller.hasAddress ? Strings.get("Settings-WebPage-Failed-Message")
                                                  : Strings.get("Settings-WebPage-Missing-Message")
        canRetry: page.controller.hasAddress
        onRetry: if (web.item) web.item.reload() // qmllint disable type
    }
}
