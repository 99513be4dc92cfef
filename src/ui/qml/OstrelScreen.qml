import QtQuick
import Ostrel.Ui

// The base of every screen: it names its screen style, takes the style's background colour,
// optionally lays the navigation gradient behind its content, and reports that it loaded.
Rectangle {
    id: screen

    /// The raw name of the screen's style ("show_detail"); everything inside inherits it.
    property string styleName: "common"
    /// The screen's controller: the log names the screen by its class.
    property QtObject screenController: null
    /// The screen's name in the log when it has no controller.
    property string screenName: styleName
    /// False keeps the colour the screen sets itself.
    property bool appliesBackgroundColor: true
    /// Lays the style's menu gradient behind all content.
    property bool showsNavigationGradient: false
    /// The screen hides the whole window while it is shown over it, so nothing beneath it needs
    /// drawing (the player: every video frame redraws the window).
    property bool coversWindow: false
    /// A list screen fills the navigation container's area under its header and bottom bar, so
    /// that what scrolls shows behind a faded bar; it keeps its content clear of the bars by the
    /// insets, which the container sets. Any other screen stands between the bars.
    property bool extendsUnderBars: false
    property real insetTop: 0
    property real insetBottom: 0
    /// The content state views and screens show.
    readonly property bool landscape: Style.landscape

    Style.name: styleName
    color: appliesBackgroundColor ? Style.style.backgroundColor : "transparent"

    GradientView {
        anchors.fill: parent
        z: -1
        visible: screen.showsNavigationGradient
        gradient: Style.style.leftMenuGradient
    }

    Component.onCompleted: ScreenLog.screenLoaded(screenController, screenName)
}
