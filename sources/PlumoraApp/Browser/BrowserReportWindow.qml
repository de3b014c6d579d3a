import QtQuick
import QtQuick.Window
import Plumora.Browser

// The report of one finished run, in a small window of its own that floats over the others.
Window {
    id: root

    required property BrowserReportModel report

    title: root.report.windowTitle
    color: BrowserWorkspaceStyle.opaqueFill

    BrowserReportView {
        anchors.fill: parent
        report: root.report
    }
}
