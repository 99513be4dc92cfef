import QtQuick
import Ostrel.Ui
import Ostrel.Navigation

// The frame of every top-level screen: header, menu, the stack of screens and the modal layer.
OstrelScreen {
    id: root
    styleName: "navigation"
    screenController: container

    required property NavigationContainer container
    readonly property NavigationChrome chrome: container.chrome

    readonly property bool bottomMenu: Style.sizeClass === 1
    readonly property real headerHeight: Theme.space(8)
    readonly property real menuExtent: Theme.space(9)

    // Size-class constants of the header's layout.
    readonly property int sizeClass: Style.sizeClass
    readonly property real homeLeading: sizeClass === 2 || sizeClass === 3 ? 10 : 8
    readonly property real homeAfterBack: sizeClass === 1 ? 4 : 12
    readonly property real titleGap: sizeClass === 2 ? 15 : 9.75
    // Hidden while a page covers the whole window (the player), so that it is not drawn again
    // with every picture.
    readonly property bool chromeShown: !modals.coversApp
    color: chromeShown ? Style.style.backgroundColor : "transparent"
    /// What the window clears to: under a page that covers the window only that shows.
    readonly property color windowColor: chromeShown ? Theme.common.backgroundColor : Theme.color("black")
    /// The bottom menu sits above the cast mini-controls while they show.
    readonly property real castLift: bottomMenu && castControls.shown ? castControls.height : 0

    Item {
        id: header
        objectName: "navigationHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.headerHeight
        z: 2
        visible: root.chromeShown

        GradientView {
            anchors.fill: parent
            gradient: root.chrome.headerGradient ?? Style.style.navigationGradient
        }
        // Home, back and title; faded as one while the screens change.
        Item {
            id: headerContent
            objectName: "navigationHeaderContent"
            anchors.fill: parent
            opacity: root.chrome.headerAlpha

            OstrelButton {
                id: backButton
                objectName: "navigationBackButton"
                x: root.homeLeading
                anchors.verticalCenter: parent.verticalCenter
                visible: root.chrome.backButtonShown
                opacity: root.chrome.backButtonAlpha
                enabled: visible && opacity > 0
                iconName: "BackIcon"
                colorKey: "navigation_button"
                Accessible.name: Strings.get("Navigation-Back-Button-Accessibility-Label")
                onClicked: root.container.backButtonTapped()
            }
            OstrelButton {
                id: homeButton
                objectName: "navigationHomeButton"
                x: root.homeLeading + root.chrome.homeButtonShift
                   * (backButton.width + root.homeAfterBack)
                anchors.verticalCenter: parent.verticalCenter
                iconName: root.sizeClass === 2 ? "LogoLarge" : "LogoSmall"
                opacity: root.chrome.homeButtonAlpha
                enabled: opacity > 0
                colorKey: "navigation_button"
                Accessible.name: Strings.get("Navigation-Home-Button-Accessibility-Label")
                onClicked: root.container.homeButtonTapped()
            }
            // The title slides out of this area to its left when it collapses.
            Item {
                id: titleArea
                anchors { left: homeButton.right; right: parent.right; top: parent.top; bottom: parent.bottom }
                anchors.rightMargin: secondary.width + Theme.space(1)
                clip: true
                OstrelLabel {
                    id: titleLabel
                    objectName: "navigationTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, titleArea.width - root.titleGap)
                    x: -width + root.chrome.titleExpansion * (width + root.titleGap)
                    opacity: root.chrome.titleAlpha
                    text: root.chrome.headerTitle
                    textFormat: Text.PlainText
                    fontKey: "title2_"
                    elide: Text.ElideRight
                }
            }
        }
        // The header's secondary buttons (cast, station), faded by the scroll fader.
        Row {
            id: secondary
            objectName: "navigationHeaderSecondary"
            anchors { right: parent.right; rightMargin: Theme.space(1); verticalCenter: parent.verticalCenter }
            opacity: root.chrome.headerSecondaryButtonsAlpha
            enabled: opacity > 0
            Loader {
                active: root.chrome.header !== null
                sourceComponent: NavigationHeaderBar { header: root.chrome.header }
            }
        }
    }

    // The preview-pass strip; the container decides when it shows.
    Rectangle {
        id: messageBar
        objectName: "globalMessageBar"
        z: 2
        anchors { left: stack.left; right: parent.right; top: header.bottom }
        height: Theme.space(6)
        color: Style.style.backgroundColor
        opacity: root.chrome.messageBarAlpha
        visible: root.chrome.messageBar !== null && opacity > 0 && root.chromeShown
        enabled: root.chrome.messageBarShown

        Row {
            anchors { left: parent.left; leftMargin: Theme.space(2); verticalCenter: parent.verticalCenter }
            spacing: 0
            OstrelLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: root.chrome.messageBar ? root.chrome.messageBar.titleBefore : ""
                textFormat: Text.PlainText
                fontKey: "body1_"
            }
            OstrelLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: root.chrome.messageBar ? root.chrome.messageBar.countPhrase : ""
                textFormat: Text.PlainText
                fontKey: "caption3_"
            }
            OstrelLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: root.chrome.messageBar ? root.chrome.messageBar.titleAfter : ""
                textFormat: Text.PlainText
                fontKey: "body1_"
            }
        }
        OstrelButton {
            objectName: "globalMessageBarButton"
            anchors { right: parent.right; rightMargin: Theme.space(2); verticalCenter: parent.verticalCenter }
            text: root.chrome.messageBar ? root.chrome.messageBar.buttonText : ""
            sizeToFitTitle: true
            Accessible.name: text
            onClicked: root.chrome.messageBar.barTapped()
        }
        TapHandler { onTapped: root.chrome.messageBar.barTapped() }
    }

    Item {
        id: stack
        objectName: "navigationStack"
        anchors {
            left: parent.left
            leftMargin: root.bottomMenu ? 0 : root.menuExtent
            right: parent.right
            top: parent.top
            bottom: parent.bottom
        }
        clip: true
        visible: root.chromeShown
        // How far the header, the message bar and the bottom bars reach over the screens.
        readonly property real insetTop: header.height + (messageBar.visible ? messageBar.height * messageBar.opacity : 0)
        readonly property real insetBottom: (root.bottomMenu ? root.menuExtent : 0)
                                            + (castControls.shown ? castControls.height : 0)
        onInsetTopChanged: root.container.reportContentInsets(insetTop, insetBottom)
        onInsetBottomChanged: root.container.reportContentInsets(insetTop, insetBottom)
        Component.onCompleted: {
            root.container.reportContentInsets(insetTop, insetBottom)
            root.container.attachStackView(stack)
        }
    }

    // The cast mini-controls, standing in for a player minimised while it casts: along the
    // bottom of the window, beneath the bottom menu, beside the left one.
    Loader {
        id: castControls
        objectName: "castControlsContainer"
        z: 2
        readonly property bool shown: root.chrome.castControlsShown && root.chromeShown && item !== null
        anchors { left: stack.left; right: parent.right; bottom: parent.bottom }
        height: Theme.space(8)
        visible: shown
        enabled: shown
        Component.onCompleted: {
            if (root.chrome.castControls !== null)
                setSource(root.chrome.castControlsPage, { controller: root.chrome.castControls })
        }
    }

    // Escape and Alt+Left go back where the back button would, while nothing is shown over the
    // screens (a sheet or an alert takes Escape for itself); the hidden page of a player that the
    // cast mini-controls stand in for is not shown.
    Shortcut {
        sequences: ["Escape", "Alt+Left"]
        enabled: root.chrome.backButtonShown && Modals.depth === (root.chrome.castControlsShown ? 1 : 0)
        onActivated: root.container.backButtonTapped()
    }

    // The bottom bar's band fades with its icons, so that a faded bar shows what scrolls under it.
    GradientView {
        visible: root.bottomMenu && root.chromeShown && opacity > 0
        opacity: Math.max(root.chrome.menuAlpha, root.chrome.otherIconsAlpha)
        anchors.fill: menu
        gradient: root.chrome.bottomMenuGradient ?? Style.style.bottomMenuGradient
    }

    Grid {
        id: menu
        objectName: "navigationMenu"
        z: 2
        visible: root.chromeShown
        // The rows follow from the columns: two bindings, changed one after the other as the window
        // turns, would for a moment hold fewer cells than buttons.
        columns: root.bottomMenu ? Math.max(1, repeater.count) : 1
        x: 0
        y: root.bottomMenu ? root.height - root.menuExtent - root.castLift : header.height
        width: root.bottomMenu ? root.width : root.menuExtent
        height: root.bottomMenu ? root.menuExtent : implicitHeight

        Repeater {
            id: repeater
            model: root.container.menuItems
            delegate: OstrelButton {
                id: menuButton
                required property var modelData
                readonly property bool selected: root.container.selectedMenuSlot === modelData.slot
                objectName: "menuButton_" + modelData.name
                width: root.bottomMenu ? menu.width / Math.max(1, repeater.count) : root.menuExtent
                // The rail below the header shares its height out where it is short (a phone on
                // its side), so that its last button stays in the window.
                height: root.bottomMenu ? root.menuExtent
                                        : Math.min(root.menuExtent, (root.height - header.height) / Math.max(1, repeater.count))
                // Settings fades on its own; the other icons together.
                opacity: modelData.slot === 4 ? root.chrome.menuAlpha : root.chrome.otherIconsAlpha
                enabled: opacity > 0
                // Gathered up out of the menu, and back.
                transform: Translate { y: -root.chrome.menuCollapse * (menuButton.y + menuButton.height) }
                colorKey: "navigation_button"
                iconName: modelData.name.charAt(0).toUpperCase() + modelData.name.slice(1) + "Icon"
                          + (selected ? "Selected" : "")
                // The selected item's icon takes the brand's accent.
                iconTint: !selected ? titleColor
                          : Style.style.tintColor.a > 0 ? Style.style.tintColor : Theme.common.tintColor
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.name: Strings.get(modelData.titleKey)
                onClicked: root.container.menuItemSelected(modelData.slot)
            }
        }
    }

    // The container answers the chrome's geometry to screens that fade or inset themselves.
    function iconBottom(name) {
        for (let i = 0; i < repeater.count; ++i) {
            const button = repeater.itemAt(i)
            if (button && button.modelData.name === name)
                return menu.y + button.y + button.height
        }
        return menu.y
    }
    function reportGeometry() {
        if (!root.container)
            return
        root.chrome.reportChromeGeometry(bottomMenu, homeButton.mapToItem(root, 0, homeButton.height).y,
                                       header.y + header.height, menu.y, menu.y + menu.height,
                                       menu.x + menu.width, menu.y, menu.height,
                                       iconBottom("settings"), iconBottom("search"))
    }
    Connections {
        target: repeater
        function onCountChanged() { root.reportGeometry() }
    }
    onWidthChanged: reportGeometry()
    onHeightChanged: reportGeometry()
    onBottomMenuChanged: reportGeometry()
    onCastLiftChanged: reportGeometry()
    Component.onCompleted: reportGeometry()

    ModalHost { id: modals }

    // A confirmation over everything, tapped away or gone after two seconds.
    Rectangle {
        id: messageBanner
        objectName: "messageBanner"
        z: 1500
        anchors { left: parent.left; right: parent.right; top: parent.top }
        // Over the header and no further, unless its text wraps: the screen's first row stays whole.
        height: Math.max(root.headerHeight, bannerRow.implicitHeight + Theme.space(2))
        color: Style.style.color("mvpd_message_view_background_color") ?? Style.style.backgroundColor
        opacity: MessageBanners.shown ? 1 : 0
        visible: opacity > 0
        enabled: MessageBanners.shown
        Behavior on opacity { NumberAnimation { duration: 750 } }

        Row {
            id: bannerRow
            anchors.centerIn: parent
            spacing: Theme.space(1)
            Icon {
                id: bannerIcon
                anchors.verticalCenter: parent.verticalCenter
                name: MessageBanners.iconName.length > 0
                      ? MessageBanners.iconName + (Style.sizeClass === 2 ? "Large" : "Small") : ""
            }
            OstrelLabel {
                anchors.verticalCenter: parent.verticalCenter
                // Wraps in a narrow window instead of running off its edge.
                width: Math.min(implicitWidth, messageBanner.width - Theme.space(4) - bannerIcon.width - bannerRow.spacing)
                wrapMode: Text.Wrap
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
        readonly property bool shown: root.chrome.connectionBanner !== null && root.chrome.connectionBanner.shown
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Column {
            objectName: "noConnectionContent"
            anchors.centerIn: parent
            width: Math.min(parent.width - Theme.space(6), Theme.space(50))
            spacing: Theme.space(3)
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Theme.space(Style.tablet ? 12 : 9)
                height: width
                name: "NoConnectionIcon"
                tint: Theme.color("white60")
            }
            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Strings.get("No-Network-Connection-Text")
                fontKey: "title3_"
            }
        }
        MouseArea { anchors.fill: parent; enabled: noConnection.shown }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Strings.get("No-Network-Connection-Text")
    }
}
