import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The floating companion inspector: a header with the companion's name and the close button,
// over a scrolling column of six cards that list what the active pack holds and play it on the
// desktop figure. Dragging the header moves the window.
Item {
    id: view
    objectName: "companionInspectorView"

    required property CompanionInspectorModel model

    readonly property GlassTheme theme: GlassTheme {
        depth: view.model.glassDepth
        reduceTransparency: PlumoraAccessibility.reduceTransparency
        minimumContrastTransition: 0
    }
    readonly property real depth: Math.max(0, Math.min(1, model.glassDepth))
    readonly property color secondaryTitle: theme.withOpacity(theme.secondaryText, 0.88)

    implicitWidth: 340
    implicitHeight: 540

    function isOpen(title: string): bool {
        return view.model.expandedSections.indexOf(title) >= 0
    }

    PlumoraGlassShellBackground {
        anchors.fill: parent
        cornerRadius: 20
        leadingAccent: PlumoraChrome.accentA
        trailingAccent: PlumoraChrome.accentC
        fillOpacity: 0.18
        emphasis: 0.88
    }

    Item {
        id: header
        objectName: "inspectorHeader"
        width: view.width
        height: Math.max(titles.implicitHeight, close.height) + 20

        InspectorDragArea {
            objectName: "inspectorDragArea"
            anchors.fill: parent
        }
        PlumoraSymbol {
            id: headerSymbol
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "slider.horizontal.3"
            tint: PlumoraChrome.accentA
            pointSize: 12
        }
        Column {
            id: titles
            anchors.left: headerSymbol.right
            anchors.leftMargin: 10
            anchors.right: close.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                textFormat: Text.PlainText
                text: "Inspector"
                font: PlumoraTypography.label
                color: view.theme.primaryText
            }
            Text {
                objectName: "inspectorCompanionName"
                width: parent.width
                textFormat: Text.PlainText
                text: view.model.companionName
                font: PlumoraTypography.micro
                color: view.theme.secondaryText
                elide: Text.ElideRight
            }
        }
        InspectorCloseButton {
            id: close
            objectName: "inspectorCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            theme: view.theme
            onClicked: view.model.close()
        }
    }

    Rectangle {
        id: divider
        y: header.height
        width: view.width
        height: 1
        color: Qt.rgba(0.1 + 0.8 * view.depth, 0.14 + 0.8 * view.depth, 0.2 + 0.79 * view.depth,
                       0.22 - 0.02 * view.depth)
    }

    Flickable {
        id: scroller
        objectName: "inspectorScroller"
        y: divider.y + 1
        width: view.width
        height: view.height - y
        contentWidth: width
        contentHeight: cards.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: cards
            x: 10
            y: 10
            width: scroller.width - 20
            spacing: 6

            InspectorSectionCard {
                objectName: "inspectorAnimations"
                width: cards.width
                title: "Animations"
                symbol: "film.stack"
                accent: PlumoraChrome.accentA
                theme: view.theme
                expanded: view.isOpen(title)
                onToggled: view.model.toggleSection(title)

                Text {
                    visible: !view.model.hasAnimationManifest
                    textFormat: Text.PlainText
                    text: "No animation manifest"
                    font: PlumoraTypography.micro
                    color: view.theme.secondaryText
                }
                InspectorToggleRow {
                    objectName: "inspectorLoopToggle"
                    visible: view.model.hasAnimationManifest
                    width: parent.width
                    title: "Loop"
                    isOn: view.model.animationLoops
                    accent: PlumoraChrome.accentA
                    theme: view.theme
                    onToggled: on => view.model.animationLoops = on
                }
                InspectorToggleRow {
                    objectName: "inspectorPowerSavingToggle"
                    visible: view.model.hasAnimationManifest
                    width: parent.width
                    title: "Power-Saving Mode"
                    isOn: view.model.powerSaving
                    accent: PlumoraChrome.warmTint
                    theme: view.theme
                    onToggled: on => view.model.powerSaving = on
                }
                Repeater {
                    model: view.model.animationFamilies

                    delegate: InspectorChipFamily {
                        required property inspectorChipGroup modelData
                        width: parent ? parent.width : 0
                        group: modelData
                        model: view.model
                        theme: view.theme
                    }
                }
            }

            InspectorSectionCard {
                objectName: "inspectorBehaviors"
                width: cards.width
                title: "Behaviors"
                symbol: "figure.walk"
                accent: PlumoraChrome.activeStatusTint
                theme: view.theme
                expanded: view.isOpen(title)
                onToggled: view.model.toggleSection(title)

                Text {
                    visible: !view.model.hasPack
                    textFormat: Text.PlainText
                    text: "No pack selected"
                    font: PlumoraTypography.micro
                    color: view.theme.secondaryText
                }
                Repeater {
                    model: view.model.behaviorFamilies

                    delegate: InspectorChipFamily {
                        required property inspectorChipGroup modelData
                        width: parent ? parent.width : 0
                        group: modelData
                        model: view.model
                        theme: view.theme
                    }
                }
                InspectorHeading {
                    visible: view.model.hasMouth
                    title: "MOUTH SHAPES"
                    color: view.secondaryTitle
                }
                FlowLayout {
                    visible: view.model.hasMouth
                    width: parent.width
                    spacing: 4

                    Repeater {
                        model: view.model.mouthShapes

                        delegate: Item {
                            id: shapeItem
                            required property inspectorMouthShape modelData
                            implicitWidth: modelData.animation.length > 0 ? shapeChip.implicitWidth
                                                                          : shapeText.implicitWidth + 16
                            implicitHeight: modelData.animation.length > 0 ? shapeChip.implicitHeight
                                                                           : shapeText.implicitHeight + 10

                            InspectorChip {
                                id: shapeChip
                                visible: shapeItem.modelData.animation.length > 0
                                title: shapeItem.modelData.shape
                                tint: PlumoraChrome.accentA
                                isActive: view.model.playingAnimation.length > 0
                                          && view.model.playingAnimation === shapeItem.modelData.animation
                                theme: view.theme
                                onActivated: view.model.playAnimation(shapeItem.modelData.animation)
                            }
                            Text {
                                id: shapeText
                                visible: shapeItem.modelData.animation.length === 0
                                x: 8
                                y: 5
                                textFormat: Text.PlainText
                                text: shapeItem.modelData.shape
                                font: PlumoraTypography.micro
                                color: view.theme.withOpacity(view.theme.secondaryText, 0.5)
                            }
                        }
                    }
                }
                InspectorHeading {
                    objectName: "inspectorUnmappedHeading"
                    visible: view.model.unmapped.length > 0
                    title: "UNMAPPED SKELETON (" + view.model.unmapped.length + ")"
                    color: Qt.rgba(PlumoraChrome.warmTint.r, PlumoraChrome.warmTint.g, PlumoraChrome.warmTint.b, 0.88)
                }
                FlowLayout {
                    visible: view.model.unmapped.length > 0
                    width: parent.width
                    spacing: 4

                    Repeater {
                        model: view.model.unmapped

                        delegate: InspectorChip {
                            required property inspectorChipEntry modelData
                            title: modelData.label
                            tint: PlumoraChrome.accentA
                            isActive: view.model.playingAnimation.length > 0
                                      && view.model.playingAnimation === modelData.animation
                            theme: view.theme
                            onActivated: view.model.playAnimation(modelData.animation)
                        }
                    }
                }
            }

            InspectorSectionCard {
                objectName: "inspectorExpressions"
                width: cards.width
                title: "Expressions"
                symbol: "face.smiling"
                accent: PlumoraChrome.accentB
                theme: view.theme
                expanded: view.isOpen(title)
                onToggled: view.model.toggleSection(title)

                Text {
                    visible: !view.model.hasExpressions
                    textFormat: Text.PlainText
                    text: "No expression manifest"
                    font: PlumoraTypography.micro
                    color: view.theme.secondaryText
                }
                FlowLayout {
                    visible: view.model.hasExpressions
                    width: parent.width
                    spacing: 4

                    Repeater {
                        model: view.model.expressions

                        delegate: InspectorChip {
                            required property inspectorChipEntry modelData
                            required property int index
                            objectName: "inspectorExpression-" + modelData.key
                            readonly property color accent: index === 0 ? PlumoraChrome.warmTint
                                                            : index === 1 ? PlumoraChrome.accentB
                                                                          : PlumoraChrome.destructiveTint
                            title: modelData.label
                            tint: accent
                            leadingDotTint: accent
                            isActive: view.model.playingAnimation.length > 0
                                      && view.model.playingAnimation === modelData.animation
                            theme: view.theme
                            onActivated: view.model.playExpression(modelData.animation)
                        }
                    }
                }
                InspectorHeading {
                    visible: view.model.overlays.length > 0
                    title: "OVERLAYS"
                    color: view.secondaryTitle
                }
                Repeater {
                    model: view.model.overlays

                    delegate: InspectorChipFamily {
                        required property inspectorChipGroup modelData
                        width: parent ? parent.width : 0
                        group: modelData
                        model: view.model
                        theme: view.theme
                        titleColor: view.theme.primaryText
                        isOverlayRow: true
                    }
                }
            }

            InspectorSectionCard {
                objectName: "inspectorEmotions"
                width: cards.width
                title: "Emotions"
                symbol: "heart.circle"
                accent: PlumoraChrome.accentC
                theme: view.theme
                expanded: view.isOpen(title)
                onToggled: view.model.toggleSection(title)

                FlowLayout {
                    width: parent.width
                    spacing: 4

                    Repeater {
                        model: view.model.moods

                        delegate: InspectorChip {
                            required property string modelData
                            objectName: "inspectorEmotion-" + modelData
                            readonly property color accent: modelData === "neutral"
                                                            ? view.theme.secondaryText
                                                            : view.model.moodAccent(modelData)
                            title: modelData.charAt(0).toUpperCase() + modelData.slice(1)
                            tint: accent
                            leadingDotTint: accent
                            isActive: view.model.activeMood === modelData
                            theme: view.theme
                            onActivated: view.model.chooseEmotion(modelData, isActive)
                        }
                    }
                }
            }

            InspectorSectionCard {
                objectName: "inspectorReactions"
                width: cards.width
                title: "Reactions"
                symbol: "theatermasks"
                accent: PlumoraChrome.warmTint
                theme: view.theme
                expanded: view.isOpen(title)
                onToggled: view.model.toggleSection(title)

                FlowLayout {
                    width: parent.width
                    spacing: 4

                    Repeater {
                        model: view.model.reactions

                        delegate: InspectorChip {
                            required property string modelData
                            objectName: "inspectorReaction-" + modelData
                            title: modelData.charAt(0).toUpperCase() + modelData.slice(1)
                            tint: PlumoraChrome.warmTint
                            theme: view.theme
                            onActivated: view.model.triggerReaction(modelData)
                        }
                    }
                }
            }

            InspectorSectionCard {
                objectName: "inspectorPackInfo"
                width: cards.width
                title: "Pack Info"
                symbol: "info.circle"
                accent: PlumoraChrome.accentB
                theme: view.theme
                expanded: view.isOpen(title)
                onToggled: view.model.toggleSection(title)

                Repeater {
                    model: view.model.packInfo

                    delegate: Item {
                        required property inspectorInfoRow modelData
                        objectName: "inspectorInfo-" + modelData.label
                        width: parent ? parent.width : 0
                        implicitHeight: Math.max(infoLabel.implicitHeight, infoValue.implicitHeight) + 4

                        Text {
                            id: infoLabel
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: parent.modelData.label
                            font: PlumoraTypography.eyebrow
                            color: view.theme.secondaryText
                        }
                        Text {
                            id: infoValue
                            anchors.left: infoLabel.right
                            anchors.leftMargin: 4
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignRight
                            textFormat: Text.PlainText
                            text: parent.modelData.value
                            font: PlumoraTypography.micro
                            color: view.theme.primaryText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
