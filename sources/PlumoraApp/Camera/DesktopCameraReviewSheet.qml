pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Camera
import Plumora.DesignSystem

// The review of a capture over the dimmed stage: the preview with its badges, where the file
// was saved (copy the path, show it in the file manager), what this desktop can do with it, and
// Discard and Done. A tap on the backdrop or Escape ends the review.
FocusScope {
    id: root
    objectName: "desktopCameraReviewSheet"

    property DesktopCameraReviewModel model: null
    readonly property bool saving: root.model !== null && root.model.saving

    anchors.fill: parent
    focus: true
    Keys.onEscapePressed: root.model.dismiss()
    Component.onCompleted: root.forceActiveFocus()

    Rectangle {
        objectName: "cameraReviewBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.32)
        MouseArea { anchors.fill: parent; onClicked: root.model.dismiss() }
    }

    component SheetButton: DesktopCameraHoverButton {
        id: sheetButton
        property string title
        property color accent: PlumoraChrome.accentB
        property bool emphasis: false
        accessibleName: sheetButton.title
        implicitWidth: buttonText.implicitWidth + 28
        implicitHeight: buttonText.implicitHeight + 16
        PlumoraCapsuleControlSurface {
            anchors.fill: parent
            visible: !sheetButton.emphasis
            accent: sheetButton.accent
            isHovered: sheetButton.hovered
            isEnabled: sheetButton.enabled
        }
        PlumoraEmphasisPillSurface {
            anchors.fill: parent
            visible: sheetButton.emphasis
            accent: sheetButton.accent
            isHovered: sheetButton.hovered
            isEnabled: sheetButton.enabled
        }
        Text {
            id: buttonText
            anchors.centerIn: parent
            text: sheetButton.title
            color: Qt.rgba(1, 1, 1, sheetButton.hovered || sheetButton.emphasis ? 0.94 : 0.82)
            font: PlumoraTypography.label
        }
    }

    component IconButton: DesktopCameraHoverButton {
        id: iconButton
        property string symbol
        property color tint: PlumoraChrome.glassInkSecondary(true)
        implicitWidth: 30
        implicitHeight: 30
        PlumoraCircleControlSurface {
            anchors.fill: parent
            accent: PlumoraChrome.accentB
            isHovered: iconButton.hovered
            isEnabled: iconButton.enabled
            size: 30
        }
        PlumoraSymbol { anchors.centerIn: parent; name: iconButton.symbol; tint: iconButton.tint; pointSize: 13 }
    }

    Rectangle {
        id: sheet
        objectName: "cameraReviewCard"
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 560)
        height: Math.min(column.implicitHeight + 32, root.height - 48)
        radius: 24
        color: Qt.rgba(0.09, 0.10, 0.14, 0.94)
        border.color: Qt.rgba(1, 1, 1, 0.10)
        // Taps on the sheet stay on it.
        MouseArea { anchors.fill: parent }

        Flickable {
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: parent.width
                spacing: 14

                // The preview and its badges.
                Rectangle {
                    width: column.width
                    height: Math.round(Math.min(root.height * 0.34, 280))
                    radius: 18
                    color: Qt.rgba(1, 1, 1, 0.06)

                    Image {
                        id: photo
                        objectName: "cameraReviewPhoto"
                        anchors.fill: parent
                        anchors.margins: 12
                        visible: root.model !== null && root.model.isPhoto && status === Image.Ready
                        source: root.model && root.model.isPhoto ? root.model.fileUrl : ""
                        // Decoded at the card's size, off the interface thread.
                        sourceSize.width: width
                        sourceSize.height: height
                        asynchronous: true
                        cache: false
                        fillMode: Image.PreserveAspectFit
                    }
                    DesktopCameraReviewVideoPreview {
                        anchors.fill: parent
                        anchors.margins: 12
                        visible: root.model !== null && root.model.open && !root.model.isPhoto
                        // Only a video's review holds the player's pictures.
                        player: root.model && root.model.open && !root.model.isPhoto ? root.model.player : null
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 8
                        visible: root.model !== null && root.model.isPhoto && photo.status === Image.Error
                        PlumoraSymbol {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "camera.fill"; tint: Qt.rgba(1, 1, 1, 0.82); pointSize: 28
                        }
                        Text {
                            objectName: "cameraReviewPreviewUnavailable"
                            text: "Preview unavailable"
                            color: Qt.rgba(1, 1, 1, 0.8)
                            font: PlumoraTypography.label
                        }
                    }
                    Row {
                        x: 20; y: 20
                        spacing: 6
                        Repeater {
                            model: root.model ? root.model.badges : []
                            Rectangle {
                                id: badge
                                required property var modelData
                                width: badgeRow.implicitWidth + 16
                                height: badgeRow.implicitHeight + 8
                                radius: height / 2
                                color: Qt.rgba(0, 0, 0, 0.5)
                                Row {
                                    id: badgeRow
                                    anchors.centerIn: parent
                                    spacing: 4
                                    PlumoraSymbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: badge.modelData.symbol; tint: "white"; pointSize: 10
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: badge.modelData.text; color: "white"; font: PlumoraTypography.micro
                                    }
                                }
                            }
                        }
                    }
                }

                // The trim of a video.
                Rectangle {
                    objectName: "cameraReviewTrimCard"
                    visible: root.model !== null && root.model.trimmingShown
                    width: column.width
                    height: visible ? trimColumn.implicitHeight + 24 : 0
                    radius: 16
                    color: Qt.rgba(1, 1, 1, PlumoraAccessibility.reduceTransparency ? 0.18 : 0.08)
                    Column {
                        id: trimColumn
                        x: 12; y: 12
                        width: parent.width - 24
                        spacing: 10
                        Item {
                            width: parent.width
                            height: resetButton.implicitHeight
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Trim"; color: Qt.rgba(1, 1, 1, 0.92); font: PlumoraTypography.label
                            }
                            SheetButton {
                                id: resetButton
                                objectName: "cameraReviewResetTrim"
                                anchors.right: parent.right
                                visible: root.model !== null && root.model.trimChanged
                                title: "Reset"
                                accessibleName: "Reset trim"
                                accent: PlumoraChrome.accentA
                                enabled: !root.saving
                                onClicked: root.model.resetTrim()
                            }
                        }
                        DesktopCameraVideoTrimScrubber {
                            width: parent.width
                            model: root.model
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.WordWrap
                            text: root.model ? root.model.trimExplanation : ""
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font: PlumoraTypography.caption
                        }
                    }
                }

                // Where it was saved.
                Rectangle {
                    width: column.width
                    height: savedRow.implicitHeight + 20
                    radius: 16
                    color: Qt.rgba(1, 1, 1, 0.06)
                    Row {
                        id: savedRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 12
                        width: parent.width - 24
                        spacing: 10
                        PlumoraSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark.circle.fill"; tint: PlumoraChrome.activeStatusTint; pointSize: 14
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: savedRow.width - 14 - 2 * 30 - 3 * 10
                            spacing: 2
                            Text { text: "Saved"; color: Qt.rgba(1, 1, 1, 0.6); font: PlumoraTypography.eyebrow }
                            Text {
                                objectName: "cameraReviewSavedPath"
                                width: parent.width
                                text: root.model ? root.model.savedPath : ""
                                color: Qt.rgba(1, 1, 1, 0.86)
                                font: PlumoraTypography.caption
                                elide: Text.ElideMiddle
                            }
                            Text {
                                visible: root.model !== null && root.model.derivedClip
                                text: "Original recording kept"
                                color: Qt.rgba(1, 1, 1, 0.6)
                                font: PlumoraTypography.micro
                            }
                        }
                        IconButton {
                            objectName: "cameraReviewCopyPath"
                            anchors.verticalCenter: parent.verticalCenter
                            enabled: !root.saving
                            readonly property bool copied: root.model !== null && root.model.pathCopied
                            accessibleName: copied ? "Path copied" : "Copy saved path"
                            symbol: copied ? "checkmark" : "doc.on.doc"
                            tint: copied ? PlumoraChrome.activeStatusTint : PlumoraChrome.glassInkSecondary(true)
                            onClicked: root.model.copyPath()
                        }
                        IconButton {
                            objectName: "cameraReviewReveal"
                            anchors.verticalCenter: parent.verticalCenter
                            enabled: !root.saving
                            accessibleName: "Show in file manager"
                            symbol: "folder"
                            onClicked: root.model.reveal()
                        }
                    }
                }

                // Sharing.
                Column {
                    width: column.width
                    spacing: 10
                    Text { text: "Share"; color: Qt.rgba(1, 1, 1, 0.92); font: PlumoraTypography.label }
                    Row {
                        spacing: 10
                        Repeater {
                            model: root.model ? root.model.shareTiles : []
                            DesktopCameraHoverButton {
                                id: tile
                                required property var modelData
                                objectName: "cameraShare_" + tile.modelData.id
                                enabled: tile.modelData.enabled
                                accessibleName: tile.modelData.title
                                implicitWidth: (column.width - 30) / 4
                                implicitHeight: 74
                                onClicked: root.model.share(tile.modelData.id)
                                PlumoraTileControlSurface {
                                    anchors.fill: parent
                                    accent: PlumoraChrome.accentB
                                    isHovered: tile.hovered
                                    isEnabled: tile.enabled
                                }
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 4
                                    PlumoraSymbol {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        name: tile.modelData.symbol; tint: "white"; pointSize: 18
                                        opacity: tile.enabled ? 1 : 0.5
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: tile.modelData.title; color: "white"; font: PlumoraTypography.caption
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: tile.modelData.subtitle
                                        color: Qt.rgba(1, 1, 1, tile.enabled ? 0.6 : 0.46)
                                        font: PlumoraTypography.micro
                                    }
                                }
                            }
                        }
                    }
                }

                // Footer.
                Item {
                    width: column.width
                    height: doneButton.implicitHeight
                    SheetButton {
                        objectName: "cameraReviewDiscard"
                        title: "Discard"
                        accessibleName: "Discard capture"
                        accent: PlumoraChrome.destructiveTint
                        enabled: !root.saving
                        onClicked: root.model.discard()
                    }
                    DesktopCameraHoverButton {
                        id: saveTrimButton
                        objectName: "cameraReviewSaveTrim"
                        visible: root.model !== null && root.model.trimmingShown
                        anchors.right: doneButton.left
                        anchors.rightMargin: 10
                        enabled: root.model !== null && root.model.saveTrimEnabled
                        accessibleName: "Save trimmed video"
                        implicitWidth: saveTrimRow.implicitWidth + 28
                        implicitHeight: saveTrimRow.implicitHeight + 16
                        onClicked: root.model.saveTrim()
                        PlumoraEmphasisPillSurface {
                            anchors.fill: parent
                            accent: Qt.rgba(1, 0.84, 0.04, 1)
                            isHovered: saveTrimButton.hovered
                            isEnabled: saveTrimButton.enabled
                        }
                        Row {
                            id: saveTrimRow
                            anchors.centerIn: parent
                            spacing: 6
                            PlumoraSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "scissors"
                                tint: Qt.rgba(1, 1, 1, saveTrimButton.enabled ? 0.94 : 0.5)
                                pointSize: 10
                            }
                            Text {
                                objectName: "cameraReviewSaveTrimTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.saving ? "Saving…" : "Save Trim"
                                color: Qt.rgba(1, 1, 1, saveTrimButton.enabled ? 0.94 : 0.5)
                                font: PlumoraTypography.label
                            }
                        }
                    }
                    SheetButton {
                        id: doneButton
                        objectName: "cameraReviewDone"
                        anchors.right: parent.right
                        title: "Done"
                        emphasis: true
                        enabled: !root.saving
                        onClicked: root.model.done()
                    }
                }
            }
        }
    }
}
