import QtQuick
import QtWebEngine
import Plumora.Browser

// One tab's page: a web view in the workspace's profile, and the host that loads the tab's
// requests into it and reports what it shows. Pages draw no background of their own, open no
// windows and show no script dialogs, and cannot leave the schemes the workspace allows.
Item {
    id: tab

    required property BrowserWebContext context
    required property string tabID

    WebEngineView {
        id: view

        objectName: "webView"
        anchors.fill: parent
        profile: tab.context.profile as WebEngineProfile
        backgroundColor: "transparent"
        settings.javascriptEnabled: true
        // A page that finishes loading leaves the keyboard where the person is typing.
        settings.focusOnNavigationEnabled: false
        settings.javascriptCanOpenWindows: false
        settings.playbackRequiresUserGesture: true
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

        onLoadingChanged: loadingInfo => host.loadingChanged(
                              loadingInfo.status === WebEngineLoadingInfo.LoadSucceededStatus,
                              loadingInfo.status !== WebEngineLoadingInfo.LoadStartedStatus)
        onNavigationRequested: request => {
            if (!host.allowsNavigation(request.url))
                request.reject();
        }
        onJavaScriptDialogRequested: request => {
            request.accepted = true;
            request.dialogReject();
        }
    }

    BrowserWebViewHost {
        id: host

        context: tab.context
        tabID: tab.tabID
        view: view
    }
}
