import QtQuick
import QtWebEngine

// The web engine part of the login page, loaded only when a provider's page opens.
WebEngineView {
    id: view
    objectName: "providerLoginWeb"
    property var intercept
    property bool failed: false

    onNavigationRequested: (request) => {
        if (view.intercept && view.intercept(request.url))
            request.reject()
    }
    onLoadingChanged: (request) => {
        if (request.status === WebEngineView.LoadFailedStatus && request.errorDomain !== WebEngineView.NoErrorDomain
                && request.url.toString().indexOf("adobepass:") !== 0)
            failed = true
        else if (request.status === WebEngineView.LoadStartedStatus)
            failed = false
    }
}
