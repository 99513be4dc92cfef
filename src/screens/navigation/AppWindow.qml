import QtQuick
import QtQuick.Window
import Ostrel.Ui
import Ostrel.Navigation

// The first frame draws the splash alone; the chrome and its screens are made beneath it once
// that frame is up (the shell sets `chromeWanted`), and the splash's end waits for them.
Window {
    id: window
    required property NavigationContainer container
    property bool chromeWanted: false
    onChromeWantedChanged: if (chromeWanted) chrome.load()
    width: 390
    height: 844
    visible: true
    // Under a page that covers the window only the clearing colour shows.
    color: chrome.item && !chrome.item.chromeShown ? "black" : Theme.common.backgroundColor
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

    SplashView {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        z: 2000
        property bool ended: false
        visible: window.container.splashVisible
        onFinished: {
            ended = true
            if (chrome.status === Loader.Ready)
                window.container.splashScreenCompleted()
        }
        Component.onCompleted: {
            window.container.splashPresented()
            play()
        }
    }
}
