import QtQuick
import QtWebEngine

// The web engine part of the web page screen, loaded only when a page opens. Every navigation
// asks the screen's controller first: only http and https load, and a page's close address
// closes it. Once a load has finished the theme's scripts run in order, and the page shows once
// the last has run, so that its own look never flashes by.
WebEngineView {
    id: view
    objectName: "webPageView"
    property var controller
    property int sizeClass: -1
    property bool styled: false

    visible: styled
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.pluginsEnabled: false
    // Links of other schemes (mail, telephone, the app's own) go nowhere: nothing is handed to the system.
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

    // Scripts run in order: once the last, which writes this line to the page's console, has run,
    // every rule is in place. No script is given a callback: an answer can come after the view's
    // QML context has gone as the page is taken down, and the engine then has nowhere to hand it.
    readonly property string styledLine: "ostrel-styled-" + Math.random().toString(36).slice(2)
    property bool finishWhenStyled: false

    function restyle(finished) {
        const scripts = view.controller.stylingScripts(view.sizeClass)
        for (let i = 0; i < scripts.length; ++i)
            view.runJavaScript(scripts[i])
        view.finishWhenStyled = view.finishWhenStyled || finished
        view.runJavaScript("console.info(" + JSON.stringify(view.styledLine) + ")")
    }

    onJavaScriptConsoleMessage: (level, message) => {
        if (message !== view.styledLine)
            return
        view.styled = true
        if (view.finishWhenStyled && view.controller) {
            view.finishWhenStyled = false
            view.controller.loadFinished(true)
        }
    }

    // The view outlives its QML context by a turn of the event loop as it goes (its page hides or
    // closes), and the engine's next navigation request for a load under way would then find no
    // QML engine to hand the request to: the load stops as the context goes.
    Component.onDestruction: view.stop()

    // A load the controller has given up on is stopped, so that a late answer does not replace
    // its failed state.
    onControllerChanged: if (view.controller) view.controller.loadTimedOut.connect(view.stop)
    onSizeClassChanged: if (view.styled && view.controller) restyle(false)
    onLoadProgressChanged: if (view.controller && view.loading) view.controller.loadProgressed()
    onNavigationRequested: (request) => {
        if (!view.controller || view.controller.decideNavigation(request.url) !== 0)
            request.reject()
    }
    onLoadingChanged: (info) => {
        if (!view.controller)
            return
        if (info.status === WebEngineView.LoadStartedStatus) {
            view.controller.loadStarted()
        } else if (info.status === WebEngineView.LoadSucceededStatus) {
            view.restyle(true)
        } else if (info.status === WebEngineView.LoadFailedStatus && info.errorDomain !== WebEngineView.NoErrorDomain) {
            view.controller.loadFinished(false)
        }
    }
}
