import QtQuick
import QtWebEngine

// The web engine part of WebPage, loaded only when a page opens.
WebEngineView {
    id: view
    property bool failed: false
    onLoadingChanged: (request) => {
        if (request.status === WebEngineView.LoadFailedStatus)
            failed = true
        else if (request.status === WebEngineView.LoadStartedStatus)
            failed = false
    }
}
