import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The floating companion inspector: a header with the companion's name and the close button,
// over a scrolling column of six cards that list what the active pack holds and play it on the
// desktop figure. Dragging the header moves the window.
Item {
    id: inspectorView
    objectName: "companionInspectorView"

    required property CompanionInspectorModel model

    readonly property GlassTheme theme: GlassTheme {
        depth: inspectorView.model.glassDepth
        reduceTransparency: PlumoraAccessibility.reduceTransparency
        minimumContrastTransition: 0
    }
    readonly property real depth: Math.max(0, Math.min(1, model.glassDepth))

    implicitWidth: 340
    implicitHeight: 540

    readonly property var openSections: model.expandedSections

    function isOpen(title: string): bool {
        return inspectorView.openSections.indexOf(title) >= 0
    }

    // No desktop blur lies behind the window: a near-opaque sheet keeps the text readable over
    // whatever the inspector floats above.
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: inspectorView.theme.dark ? Qt.rgba(0.1, 0.12, 0.16, 0.94) : Qt.rgba(0.96, 0.97, 0.99, 0.94)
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
        width: inspectorView.width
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
                color: inspectorView.theme.primaryText
            }
            Text {
                objectName: "inspectorCompanionName"
                width: parent.width
                textFormat: Text.PlainText
                text: inspectorView.model.companionName
                font: PlumoraTypography.micro
                color: inspectorView.theme.secondaryText
                elide: Text.ElideRight
            }
        }
        InspectorCloseButton {
            id: close
            objectName: "inspectorCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            theme: inspectorView.theme
            onClicked: inspectorView.model.close()
        }
    }

    Rectangle {
        id: divider
        y: header.height
        width: inspectorView.width
        height: 1
        color: Qt.rgba(0.1 + 0.8 * inspectorView.depth, 0.14 + 0.8 * inspectorView.depth, 0.2 + 0.79 * inspectorView.depth,
                       0.22 - 0.02 * inspectorView.depth)
    }

    Flickable {
        id: scroller
        objectName: "inspectorScroller"
        y: divider.y + 1
        width: inspectorView.width
        height: inspectorView.height - y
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
                theme: inspectorView.theme
                expanded: inspectorView.isOpen(title)
                onToggled: inspectorView.model.toggleSection(title)

                InspectorAnimationsSection {
                    width: parent.width
                    model: inspectorView.model
                    theme: inspectorView.theme
                }
            }

            InspectorSectionCard {
                objectName: "inspectorBehaviors"
                width: cards.width
                title: "Behaviors"
                symbol: "figure.walk"
                accent: PlumoraChrome.activeStatusTint
                theme: inspectorView.theme
                expanded: inspectorView.isOpen(title)
                onToggled: inspectorView.model.toggleSection(title)

                InspectorBehaviorsSection {
                    width: parent.width
                    model: inspectorView.model
                    theme: inspectorView.theme
                }
            }

            InspectorSectionCard {
                objectName: "inspectorExpressions"
                width: cards.width
                title: "Expressions"
                symbol: "face.smiling"
                accent: PlumoraChrome.accentB
                theme: inspectorView.theme
                expanded: inspectorView.isOpen(title)
                onToggled: inspectorView.model.toggleSection(title)

                InspectorExpressionsSection {
                    width: parent.width
                    model: inspectorView.model
                    theme: inspectorView.theme
                }
            }

            InspectorSectionCard {
                objectName: "inspectorEmotions"
                width: cards.width
                title: "Emotions"
                symbol: "heart.circle"
                accent: PlumoraChrome.accentC
                theme: inspectorView.theme
                expanded: inspectorView.isOpen(title)
                onToggled: inspectorView.model.toggleSection(title)

                InspectorEmotionsSection {
                    width: parent.width
                    model: inspectorView.model
                    theme: inspectorView.theme
                }
            }

            InspectorSectionCard {
                objectName: "inspectorReactions"
                width: cards.width
                title: "Reactions"
                symbol: "theatermasks"
                accent: PlumoraChrome.warmTint
                theme: inspectorView.theme
                expanded: inspectorView.isOpen(title)
                onToggled: inspectorView.model.toggleSection(title)

                InspectorReactionsSection {
                    width: parent.width
                    model: inspectorView.model
                    theme: inspectorView.theme
                }
            }

            InspectorSectionCard {
                objectName: "inspectorPackInfo"
                width: cards.width
                title: "Pack Info"
                symbol: "info.circle"
                accent: PlumoraChrome.accentB
                theme: inspectorView.theme
                expanded: inspectorView.isOpen(title)
                onToggled: inspectorView.model.toggleSection(title)

                InspectorPackInfoSection {
                    width: parent.width
                    model: inspectorView.model
                    theme: inspectorView.theme
                }
            }
        }
    }
}
