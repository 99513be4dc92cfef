import QtQuick
import QtWebEngine

// The web engine part of the Facebook log-in page, loaded only when the page opens.
WebEngineView {
    id: view
    objectName: "facebookLoginWeb"
    property var intercept

    onNavigationRequested: (request) => {
        if (view.intercept && view.intercept(request.url))
            request.reject()
    }
}
