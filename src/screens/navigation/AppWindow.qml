import QtQuick
import QtQuick.Window
import Ostrel.Navigation

// The first frame is the splash's background alone, which is all the splash shows as it begins:
// this file imports nothing of the app's look, draws no text and no picture. Once that frame is
// up the shell makes its services and sets `launched`; the splash's animation is made then, and
// the chrome (header, menu, stack) and home beneath it. The splash's end waits for the chrome.
Window {
    id: window
    required property NavigationContainer container
    /// The splash's background, which the window clears to until the chrome is made.
    required property color splashColor
    property bool launched: false
    onLaunchedChanged: if (launched) {
        splash.active = true
        chrome.load()
    }
    width: 390
    height: 844
    visible: true
    color: chrome.item ? chrome.item.windowColor : splashColor // qmllint disable type
    title: "Ostrel"

    Loader {
        id: chrome
        objectName: "chrome"
        anchors.fill: parent
        asynchronous: true
        // By name, so that the chrome's types are compiled when it is made rather than with the window.
        function load() { setSource("RootContainer.qml", { container: window.container }) }
        onLoaded: {
            window.container.chromeLoaded()
            if (splash.ended)
                window.container.splashScreenCompleted()
        }
    }

    Loader {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        z: 2000
        active: false
        property bool ended: false
        visible: window.container.splashVisible
        // By address: the common module's look is loaded with the animation, after the first frame.
        source: "qrc:/Ostrel/Ui/SplashView.qml"
        onLoaded: item.play() // qmllint disable type
        Connections {
            target: splash.item
            function onFinished() {
                splash.ended = true
                if (chrome.status === Loader.Ready)
                    window.container.splashScreenCompleted()
            }
        }
        // The splash is what the first frame shows.
        Component.onCompleted: window.container.splashPresented()
        // Once removed it never shows again: its animation, pictures and text go with it.
        onVisibleChanged: if (!visible && ended) active = false
    }
}
