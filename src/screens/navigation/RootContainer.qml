import QtQuick
import QtQuick.Controls
import Ostrel.Ui
import Ostrel.Navigation

// The frame of every top-level screen: header, menu, the stack of screens and the modal layer.
OstrelScreen {
    id: root
    styleName: "navigation"
    screenName: "navigation"

    required property NavigationContainer container

    readonly property bool bottomMenu: Style.sizeClass === 1
    readonly property real headerHeight: Theme.space(8)
    readonly property real menuExtent: Theme.space(9)

    Item {
        id: header
        objectName: "navigationHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.headerHeight
        z: 2

        GradientView {
            anchors.fill: parent
            gradient: Style.style.navigationGradient
        }
        Row {
            anchors { left: parent.left; leftMargin: Theme.space(1); verticalCenter: parent.verticalCenter }
            spacing: Theme.space(0.5)

            OstrelButton {
                id: backButton
                objectName: "navigationBackButton"
                visible: root.container.secondLevel
                opacity: root.container.backButtonAlpha
                enabled: opacity > 0
                iconName: "BackIcon"
                colorKey: "navigation_button"
                Accessible.name: Strings.get("Navigation-Back-Button-Accessibility-Label")
                onClicked: root.container.backButtonTapped()
            }
            OstrelButton {
                id: homeButton
                objectName: "navigationHomeButton"
                iconName: "LogoSmall"
                opacity: root.container.homeButtonAlpha
                enabled: opacity > 0
                colorKey: "navigation_button"
                Accessible.name: Strings.get("Navigation-Home-Button-Accessibility-Label")
                onClicked: root.container.homeButtonTapped()
            }
            OstrelLabel {
                objectName: "navigationTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - x - Theme.space(2)
                text: root.container.title
                textFormat: Text.PlainText
                fontKey: "title2_"
                elide: Text.ElideRight
            }
        }
    }

    StackView {
        id: stack
        objectName: "navigationStack"
        anchors {
            left: parent.left
            leftMargin: root.bottomMenu ? 0 : root.menuExtent
            right: parent.right
            top: header.bottom
            bottom: parent.bottom
            bottomMargin: root.bottomMenu ? root.menuExtent : 0
        }
        clip: true
        onBusyChanged: if (!busy) root.container.transitionFinished()
        Component.onCompleted: root.container.attachStackView(stack)
    }

    Connections {
        target: root.container
        function onStackReplaced(items, animated) {
            const operation = animated ? StackView.ReplaceTransition : StackView.Immediate
            if (stack.depth === 0)
                stack.push(items, operation)
            else
                stack.replace(null, items, operation)
            if (!stack.busy)
                root.container.transitionFinished()
        }
        function onItemPushed(item, animated) {
            stack.push(item, {}, animated ? StackView.PushTransition : StackView.Immediate)
        }
        function onItemPopped(animated) {
            stack.pop(animated ? StackView.PopTransition : StackView.Immediate)
            if (!stack.busy)
                root.container.transitionFinished()
        }
    }

    GradientView {
        visible: root.bottomMenu
        anchors.fill: menu
        gradient: Style.style.bottomMenuGradient
    }

    Grid {
        id: menu
        objectName: "navigationMenu"
        z: 2
        columns: root.bottomMenu ? Math.max(1, repeater.count) : 1
        rows: root.bottomMenu ? 1 : Math.max(1, repeater.count)
        x: 0
        y: root.bottomMenu ? root.height - root.menuExtent : header.height
        opacity: root.container.menuAlpha
        enabled: opacity > 0
        width: root.bottomMenu ? root.width : root.menuExtent
        height: root.bottomMenu ? root.menuExtent : implicitHeight

        Repeater {
            id: repeater
            model: root.container.menuItems
            delegate: OstrelButton {
                required property var modelData
                readonly property bool selected: root.container.selectedMenuItem === modelData.name
                objectName: "menuButton_" + modelData.name
                width: root.bottomMenu ? menu.width / Math.max(1, repeater.count) : root.menuExtent
                height: root.menuExtent
                colorKey: "navigation_button"
                iconName: modelData.name.charAt(0).toUpperCase() + modelData.name.slice(1) + "Icon"
                          + (selected ? "Selected" : "")
                Accessible.name: Strings.get(modelData.titleKey)
                onClicked: root.container.menuItemSelected(modelData.name)
            }
        }
    }

    // The container answers the chrome's geometry to screens that fade or inset themselves.
    function reportGeometry() {
        if (!root.container)
            return
        root.container.reportChromeGeometry(bottomMenu, homeButton.mapToItem(root, 0, homeButton.height).y,
                                       header.y + header.height, menu.y, menu.y + menu.height,
                                       menu.x + menu.width, menu.y, menu.height)
    }
    onWidthChanged: reportGeometry()
    onHeightChanged: reportGeometry()
    onBottomMenuChanged: reportGeometry()
    Component.onCompleted: reportGeometry()

    ModalHost {}

    // A confirmation over everything, tapped away or gone after two seconds.
    Rectangle {
        id: messageBanner
        objectName: "messageBanner"
        z: 1500
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.headerHeight + Theme.space(2)
        color: Style.style.color("mvpd_message_view_background_color") ?? Style.style.backgroundColor
        opacity: MessageBanners.shown ? 1 : 0
        visible: opacity > 0
        enabled: MessageBanners.shown
        Behavior on opacity { NumberAnimation { duration: 750 } }

        Row {
            anchors.centerIn: parent
            spacing: Theme.space(1)
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: MessageBanners.iconName.length > 0
                      ? MessageBanners.iconName + (Style.sizeClass === 2 ? "Large" : "Small") : ""
            }
            OstrelLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: MessageBanners.textKey.length > 0 ? Strings.get(MessageBanners.textKey) : ""
                textColor: Style.style.color("mvpd_message_view_text_color") ?? Style.style.textColor
                fontKey: "body1_"
            }
        }
        TapHandler { onTapped: MessageBanners.tapped() }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: MessageBanners.textKey.length > 0 ? Strings.get(MessageBanners.textKey) : ""
    }

    // The whole window while the network is unreachable; never styled by the theme.
    Rectangle {
        id: noConnection
        objectName: "noConnectionBanner"
        z: 1800
        anchors.fill: parent
        color: Theme.color("codGray")
        readonly property bool shown: root.container.connectionBanner !== null && root.container.connectionBanner.shown
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 200 } }

        OstrelLabel {
            anchors.centerIn: parent
            width: parent.width - Theme.space(6)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Strings.get("No-Network-Connection-Text")
            fontKey: "title3_"
        }
        MouseArea { anchors.fill: parent; enabled: noConnection.shown }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Strings.get("No-Network-Connection-Text")
    }

    SplashView {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        z: 2000
        visible: root.container.splashVisible
        onFinished: root.container.splashScreenCompleted()
        Component.onCompleted: {
            root.container.splashPresented()
            play()
        }
    }
}
