import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// Sends the figure to a spot on the floor in a gait, or in a jump or leap onto a window in view,
// landing at the slider's spot along its top edge.
Column {
    id: controls

    required property CreatorTabModel tab
    required property GlassTheme theme

    spacing: 8

    CreatorMobilityCardModel {
        id: mobility
        gait: gaitPick.effective
    }
    CreatorChoicePick {
        id: gaitPick
        choices: mobility.gaits
        selected: "walk"
    }
    CreatorChoicePick {
        id: windowPick
        choices: controls.tab.windowChoices
    }

    CreatorTileRow {
        width: controls.width
        pick: gaitPick
        accessibleName: "Gait"
        tint: PlumoraChrome.accentB
        theme: controls.theme
        tileName: "creator.mobility.go"
        icon: "figure.walk.circle"
        label: "Go"
        caption: "Move to the spot"
        onActivated: controls.tab.moveToFloor(mobility.destination, mobility.gait)
    }
    Column {
        width: controls.width
        spacing: 4

        Item {
            width: parent.width
            height: destinationValue.implicitHeight

            Text {
                textFormat: Text.PlainText
                text: "Destination"
                font: PlumoraTypography.caption
                color: controls.theme.secondaryText
            }
            Text {
                id: destinationValue
                objectName: "creatorDestinationValue"
                anchors.right: parent.right
                textFormat: Text.PlainText
                text: mobility.destinationText
                font: PlumoraTypography.caption
                color: controls.theme.primaryText
            }
        }
        PlumoraMenuLiquidGlassSlider {
            id: slider
            objectName: "creatorDestinationSlider"
            width: parent.width
            height: 34
            from: 0
            to: 1
            value: mobility.destination
            accent: PlumoraChrome.accentB
            glassTheme: controls.theme
            accessibilityLabel: "Destination"
            accessibilityValue: mobility.destinationAccessibilityValue
            onMoved: newValue => {
                mobility.destination = newValue;
                slider.value = Qt.binding(() => mobility.destination);
            }
        }
        Item {
            width: parent.width
            height: leftEdge.implicitHeight

            Text {
                id: leftEdge
                textFormat: Text.PlainText
                text: "Left edge"
                font: PlumoraTypography.micro
                color: controls.theme.secondaryText
            }
            Text {
                anchors.right: parent.right
                textFormat: Text.PlainText
                text: "Right edge"
                font: PlumoraTypography.micro
                color: controls.theme.secondaryText
            }
        }
    }
    Text {
        topPadding: 4
        textFormat: Text.PlainText
        text: "Jump & Leap"
        font: PlumoraTypography.caption
        color: controls.theme.secondaryText
    }
    CreatorEmptyText {
        objectName: "creatorNoWindow"
        visible: windowPick.choices.length === 0
        width: controls.width
        text: "No perchable window in view — bring a window onto this screen to jump onto it."
        theme: controls.theme
    }
    Column {
        objectName: "creatorWindowRows"
        visible: windowPick.choices.length > 0
        width: controls.width
        spacing: 8

        CreatorPicker {
            objectName: "creator.mobility.window"
            width: parent.width
            pick: windowPick
            accessibleName: "Window"
            tint: PlumoraChrome.accentC
            theme: controls.theme
        }
        Row {
            spacing: 8

            PlumoraActionTile {
                objectName: "creator.mobility.jump"
                width: 140
                clip: true
                icon: "arrow.up.forward.circle"
                label: "Jump"
                caption: "Onto the window"
                dark: controls.theme.dark
                onActivated: controls.tab.moveToWindow(windowPick.effective, mobility.destination, "jump")
            }
            PlumoraActionTile {
                objectName: "creator.mobility.leap"
                width: 140
                clip: true
                icon: "arrow.up.right.circle.fill"
                label: "Leap"
                caption: "Big arc onto it"
                dark: controls.theme.dark
                onActivated: controls.tab.moveToWindow(windowPick.effective, mobility.destination, "leap")
            }
        }
        CreatorEmptyText {
            width: parent.width
            font: PlumoraTypography.micro
            text: "It perches on the window's top edge and rides it — the slider picks the landing spot along the edge."
            theme: controls.theme
        }
    }
}
