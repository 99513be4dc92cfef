import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Search

// The search screen: the field at the top searches as the viewer types; the results list below
// pages as it scrolls to its end, and offers the featured shows when nothing was found.
OstrelScreen {
    id: page
    objectName: "searchPage"

    required property SearchController controller

    styleName: "search"
    screenName: "Search"
    appliesBackgroundColor: false
    color: Style.style.backgroundColor
    extendsUnderBars: true

    // Size-class tables: 0 CxC, 1 CxR, 2 RxR, 3 RxC.
    readonly property int sizeClass: Style.sizeClass
    readonly property real formInset: [65, 15, 95, 65][sizeClass] ?? 15
    readonly property real cellHeight: [90, 90, 162, 138][sizeClass] ?? 90
    readonly property real listTop: page.controller.results.count > 0 && !page.controller.featuredShown
                                    ? 30 : (sizeClass === 2 ? 94 : 84)

    function restore() {
        field.text = page.controller.appear()
        field.forceActiveFocus()
        formIn.restart()
    }
    Component.onCompleted: restore()
    onVisibleChanged: {
        if (visible)
            restore()
        else
            page.controller.disappear(field.text)
    }
    Component.onDestruction: page.controller.disappear(field.text)

    // The chrome fades as the results scroll under it.
    ChromeFade {
        id: chromeFade
        fader: page.controller.fader
        view: results
        screen: page
    }
    function fadeChrome() { chromeFade.update(results.itemAtIndex(0), results.count > 0) }

    RadialGradientView {
        anchors.fill: parent
        readonly property var gradient: Style.style.gradient("background_gradient")
        visible: gradient !== undefined
        colors: gradient !== undefined ? gradient.colors : []
        opacity: gradient !== undefined ? gradient.opacity : 1
    }

    // A tap anywhere but the form puts the keyboard away.
    TapHandler {
        onTapped: page.forceActiveFocus()
    }

    Item {
        id: form
        objectName: "searchForm"
        anchors.top: parent.top
        anchors.topMargin: page.insetTop + Theme.space(2)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: page.formInset
        anchors.rightMargin: page.formInset
        height: Theme.touchTarget + Theme.space(1)
        property real slide: 0
        transform: Translate { y: form.slide }

        SequentialAnimation {
            id: formIn
            PropertyAction { target: form; property: "slide"; value: page.sizeClass === 2 ? 50 : 30 }
            PropertyAction { target: underline; property: "grow"; value: 0 }
            ParallelAnimation {
                NumberAnimation { target: underline; property: "grow"; to: 1; duration: 400; easing.type: Easing.OutCubic }
                SequentialAnimation {
                    PauseAnimation { duration: 100 }
                    NumberAnimation { target: form; property: "slide"; to: 0; duration: 400; easing.type: Easing.OutCubic }
                }
            }
        }

        Icon {
            id: searchIcon
            anchors.left: parent.left
            anchors.verticalCenter: field.verticalCenter
            name: "SearchFieldIcon"
            tint: field.activeFocus ? (Style.style.color("search_field_icon_focused_color") ?? "white")
                                    : (Style.style.color("search_field_icon_unfocused_color") ?? "white")
        }

        OstrelTextField {
            id: field
            objectName: "searchField"
            anchors.left: searchIcon.right
            anchors.leftMargin: Theme.space(1)
            anchors.right: clearButton.left
            anchors.top: parent.top
            colorKey: ""
            fontKey: "pre_search_"
            placeholderText: page.controller.placeholder
            inputMethodHints: Qt.ImhNoPredictiveText
            background: Item {}
            onTextEdited: page.controller.textEdited(text)
            KeyNavigation.down: results
            Keys.onReturnPressed: page.forceActiveFocus()
            Accessible.name: page.controller.placeholder
        }

        TextFieldClearButton {
            id: clearButton
            objectName: "searchClear"
            anchors.right: parent.right
            anchors.verticalCenter: field.verticalCenter
            iconName: "SearchCancelIcon"
            visible: field.length > 0
            onClicked: {
                field.clear()
                page.controller.clear()
                field.forceActiveFocus()
                formIn.restart()
            }
        }

        Rectangle {
            id: underline
            property real grow: 1
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: field.bottom
            height: 1
            color: Style.style.color("search_field_underline_color") ?? Style.style.textColor
            transform: Scale { origin.x: underline.width / 2; xScale: underline.grow }
        }
    }

    OstrelLabel {
        id: emptyLabel
        objectName: "searchEmptyResults"
        anchors.top: form.bottom
        anchors.topMargin: Theme.space(2)
        anchors.left: form.left
        anchors.right: form.right
        fontKey: "pre_search_"
        textColor: Style.style.color("search_empty_results_color") ?? Style.style.textColor
        text: page.controller.emptyResultsText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        opacity: page.controller.state === ContentState.Empty ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 750 } }
    }

    // The results run under the bottom bar; the field stands below the header.
    ChromeInsets {
        screen: page
        view: results
        underHeader: false
    }

    ListView {
        id: results
        objectName: "searchResults"
        anchors.top: form.bottom
        anchors.topMargin: page.listTop
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: page.formInset
        anchors.rightMargin: page.formInset
        clip: true
        reuseItems: true
        cacheBuffer: 400
        spacing: Theme.space(1)
        keyNavigationEnabled: true
        model: page.controller.results
        T.ScrollBar.vertical: OstrelScrollBar {}
        Behavior on anchors.topMargin { NumberAnimation { duration: 250 } }

        // The next page is asked for by a scroll that starts while the header or the footer is in
        // view, not by reaching the end: a drag, or on a desktop a turn of the wheel or a key.
        readonly property bool refreshOnScroll: count > 0
            && ((footerItem && footerItem.y < contentY + height)
                || (headerItem && headerItem.y + headerItem.height > contentY))
        function scrollStarted() {
            // The view places rows that have just come at its next frame; the scroll is judged on
            // them, not on the list as it stood before they came.
            forceLayout()
            if (refreshOnScroll)
                page.controller.loadMore()
        }
        onContentYChanged: {
            if (page.controller.appearance)
                page.controller.appearance.disable()
            page.fadeChrome()
        }
        onCountChanged: page.fadeChrome()
        // Scrolling puts the keyboard away; the arrow keys then move through the results.
        onMovementStarted: {
            scrollStarted()
            forceActiveFocus()
        }
        // A turn of the wheel starts a scroll when the one before it has come to rest.
        Timer {
            id: wheelRest
            interval: 300
        }
        MouseArea {
            parent: results
            anchors.fill: parent
            z: 2
            acceptedButtons: Qt.NoButton
            onWheel: (wheel) => {
                if (!wheelRest.running || wheel.phase === Qt.ScrollBegin)
                    results.scrollStarted()
                wheelRest.restart()
                wheel.accepted = false
            }
        }
        Keys.onPressed: (event) => {
            if ([Qt.Key_Up, Qt.Key_Down, Qt.Key_PageUp, Qt.Key_PageDown, Qt.Key_Home, Qt.Key_End].includes(event.key))
                scrollStarted()
            event.accepted = false
        }

        header: Item {
            width: results.width
            height: headerLabel.implicitHeight + Theme.space(1.5)
            OstrelLabel {
                id: headerLabel
                objectName: "searchHeader"
                width: parent.width
                fontKey: "pre_search_"
                textColor: Style.style.color("search_empty_results_color") ?? Style.style.textColor
                text: page.controller.headerText
                opacity: page.controller.headerShown ? 1 : 0
                Behavior on opacity {
                    enabled: page.controller.headerShown
                    NumberAnimation { duration: 500 }
                }
            }
        }

        delegate: SearchResultCell {
            required property int index
            objectName: "searchResult_" + index
            width: results.width
            height: page.cellHeight
            showsDescription: page.sizeClass !== 1
            onClicked: page.controller.openResult(index)
            Component.onCompleted: if (page.controller.appearance) page.controller.appearance.animateView(this)
        }

        footer: Item {
            width: results.width
            height: Theme.space(8)
            Spinner {
                objectName: "searchFooterSpinner"
                anchors.centerIn: parent
                running: page.controller.state === ContentState.Loading && results.count > 0
            }
        }
    }

    Spinner {
        objectName: "searchSpinner"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: form.bottom
        anchors.topMargin: page.listTop + Theme.space(2)
        large: true
        running: page.controller.state === ContentState.Loading && page.controller.results.count === 0
    }
}
