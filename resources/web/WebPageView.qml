import QtQuick
import QtWebEngine

// The web engine part of WebPage, loaded only when a page opens.
WebEngineView {
    id: view
    property bool failed: false

    // The view outlives its QML context by a turn of the event loop as it goes (its page hides or
    // closes), and the engine's next navigation request for a load under way would then find no
    // QML engine to hand the request to: the load stops as the context goes.
    Component.onDestruction: view.stop()
    onLoadingChanged: (request) => {
        if (request.status === WebEngineView.LoadFailedStatus)
            failed = true
        else if (request.status === WebEngineView.LoadStartedStatus)
            failed = false
    }
}
