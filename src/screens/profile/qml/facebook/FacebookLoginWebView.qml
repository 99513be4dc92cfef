import QtQuick
import QtWebEngine

// The web engine part of the Facebook log-in page, loaded only when the page opens. The page
// hands back to the app's own address: a navigation there, or the engine's failure to load a
// redirect to it, goes to the controller.
WebEngineView {
    id: view
    objectName: "facebookLoginWeb"
    property var intercept

    // The view outlives its QML context by a turn of the event loop as it goes (its page hides or
    // closes), and the engine's next navigation request for a load under way would then find no
    // QML engine to hand the request to: the load stops as the context goes.
    Component.onDestruction: view.stop()

    onNavigationRequested: (request) => {
        if (view.intercept && view.intercept(request.url))
            request.reject()
    }
    onLoadingChanged: (request) => {
        if (request.status === WebEngineView.LoadFailedStatus && view.intercept)
            view.intercept(request.url)
    }
}
