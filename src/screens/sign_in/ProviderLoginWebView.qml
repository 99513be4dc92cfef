import QtQuick
import QtWebEngine

// The web engine part of the login page, loaded only when a provider's page opens.
WebEngineView {
    id: view
    objectName: "providerLoginWeb"
    property var intercept
    property bool failed: false

    // The view outlives its QML context by a turn of the event loop as it goes (its page hides or
    // closes), and the engine's next navigation request for a load under way would then find no
    // QML engine to hand the request to: the load stops as the context goes.
    Component.onDestruction: view.stop()

    onNavigationRequested: (request) => {
        if (view.intercept && view.intercept(request.url))
            request.reject()
    }
    // A provider that refuses what was typed answers with a client error and its own page
    // saying why (a wrong password), which stays on screen so the viewer can type again; only an
    // address that cannot be reached, or a provider that fails itself, leaves no page to show.
    function answeredByProvider(request) {
        return request.errorDomain === WebEngineLoadingInfo.HttpStatusCodeDomain
               && request.errorCode >= 400 && request.errorCode < 500
    }
    onLoadingChanged: (request) => {
        if (request.status === WebEngineView.LoadFailedStatus && request.errorDomain !== WebEngineView.NoErrorDomain
                && request.url.toString().indexOf("adobepass:") !== 0 && !answeredByProvider(request))
            failed = true
        else if (request.status === WebEngineView.LoadStartedStatus)
            failed = false
    }
}
