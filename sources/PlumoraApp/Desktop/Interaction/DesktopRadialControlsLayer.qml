pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Chat
import Plumora.Desktop.Interaction
import Plumora.Desktop.Stage

// The stage's radial controls layer: the action menu's buttons on their arc (mute, camera, chat,
// menu, nook) for a signed-in user, or the profile button for a guest, each appearing as
// the radial menu presentation reveals its id, the hover label beside the hovered button, and
// the slot of the cursor attention tracker, which is handed the rectangles round the visible
// buttons in which the pointer is ignored.
Item {
    id: root
    objectName: "desktopRadialControls"

    // The interaction controller; without it the layer is empty.
    property DesktopInteractionController interaction: null
    // The stage's computed state: the buttons' positions.
    property DesktopCompanionStageState stageState: null
    // The chat composer behind the chat button; may be none.
    property DesktopChatComposerModel chatComposer: null
    // The cursor attention tracker this layer hosts; none until that part exists.
    property DesktopCursorAttentionTracker cursorAttentionTracker: null
    // The camera button shows while the camera exists; its click asks for the camera.
    property bool cameraAvailable: false
    signal cameraRequested()
    // Hides the whole layer (camera chrome, an emoji send, a gift past its notification).
    readonly property bool suppressed: root.stageState !== null && root.stageState.radialControlsSuppressed

    readonly property DesktopRadialMenuPresentation presentation: root.interaction ? root.interaction.radialMenu : null
    readonly property bool guest: root.interaction ? root.interaction.radialMenuForGuest : true
    readonly property var positions: root.stageState ? root.stageState.radialPositions : ({})
    readonly property bool menuVisible: root.presentation !== null && root.presentation.menuVisible
    readonly property bool mounted: !root.suppressed && root.presentation !== null && root.presentation.mounted
    readonly property var visibleIDs: root.presentation ? root.presentation.visibleIDs : []
    readonly property real animationSeconds: root.presentation ? root.presentation.revealAnimationSeconds : 0.22
    // The button the onboarding's tour is speaking about.
    readonly property string highlighted: root.stageState ? root.stageState.highlightedRadialButton : ""

    function point(id) {
        const p = root.positions[id]
        return p === undefined ? Qt.point(0, 0) : p
    }
    function hover(id, title) {
        if (root.presentation)
            root.presentation.updateRadialHoverTitle(id, title)
    }

    Binding {
        target: root.cursorAttentionTracker
        when: root.cursorAttentionTracker !== null
        property: "active"
        value: !root.suppressed
    }
    Binding {
        target: root.cursorAttentionTracker
        when: root.cursorAttentionTracker !== null
        property: "stageSize"
        value: Qt.size(root.width, root.height)
    }
    Binding {
        target: root.cursorAttentionTracker
        when: root.cursorAttentionTracker !== null && root.stageState !== null
        property: "avatarSize"
        value: root.stageState ? root.stageState.avatarSize : Qt.size(0, 0)
    }
    Binding {
        target: root.cursorAttentionTracker
        when: root.cursorAttentionTracker !== null
        property: "exclusionRects"
        value: root.menuVisible
               ? root.presentation.exclusionRects(root.positions, root.guest) : []
    }

    // One row per control: id, its title and symbol, accent, z and what it does.
    readonly property var controls: root.guest ? [
        { "id": "profile", "z": 4 }
    ] : root.cameraAvailable ? [
        { "id": "chat", "z": 4 },
        { "id": "mute_audio", "z": 4.1 },
        { "id": "camera", "z": 4.2 },
        { "id": "menu", "z": 4.3 },
        { "id": "nook", "z": 4.4 }
    ] : [
        { "id": "chat", "z": 4 },
        { "id": "mute_audio", "z": 4.1 },
        { "id": "menu", "z": 4.3 },
        { "id": "nook", "z": 4.4 }
    ]

    Repeater {
        model: root.mounted ? root.controls : []

        Item {
            id: slot

            required property var modelData
            readonly property string controlID: slot.modelData.id
            readonly property bool shown: root.visibleIDs.indexOf(slot.controlID) >= 0

            objectName: "radialControl_" + slot.controlID
            x: root.point(slot.controlID).x - width / 2
            y: root.point(slot.controlID).y - height / 2
            z: slot.modelData.z
            width: 66
            height: 80
            opacity: slot.shown ? 1 : 0
            scale: slot.shown ? 1 : 0.84
            enabled: root.menuVisible
            Behavior on opacity { NumberAnimation { duration: root.animationSeconds * 1000; easing.type: Easing.OutCubic } }
            Behavior on scale { NumberAnimation { duration: root.animationSeconds * 1000; easing.type: Easing.OutCubic } }

            // A repeater of one button rather than a Loader: Qt 6.4's Loader refuses the components
            // bound to this file. Each button centres itself in the slot.
            Repeater {
                model: 1
                delegate: slot.controlID === "chat" ? (root.chatComposer ? chatOrb : chatButton)
                        : slot.controlID === "mute_audio" ? muteButton
                        : slot.controlID === "camera" ? cameraButton
                        : slot.controlID === "menu" ? menuButton
                        : slot.controlID === "nook" ? nookButton
                        : profileButton
            }
        }
    }

    // The hovered button's title. It is made with the first hover and kept: its face and surface
    // have nothing to show before. A repeater of at most one, as above.
    readonly property bool hoverLabelShown: root.mounted && root.presentation.hoverSourceID !== ""
                                            && root.presentation.hoverTitle !== ""
    property bool hoverLabelMade: false
    onHoverLabelShownChanged: {
        if (root.hoverLabelShown)
            root.hoverLabelMade = true
    }
    Repeater {
        model: root.hoverLabelMade ? 1 : 0

        DesktopCompanionRadialHoverLabel {
            objectName: "radialHoverLabel"
            readonly property point at: root.presentation && root.stageState
                ? root.stageState.radialTooltipPosition(root.presentation.hoverSourceID) : Qt.point(0, 0)
            visible: root.hoverLabelShown
            title: root.presentation ? root.presentation.hoverTitle : ""
            x: at.x - width / 2
            y: at.y - height / 2
            z: 5
        }
    }

    // The chat orb is the composer control's round look, named by its address so that the control
    // and what it imports load when the menu first shows rather than with the stage at launch.
    Component {
        id: chatOrb
        Loader {
            id: chatOrbLoader
            anchors.centerIn: parent
            Component.onCompleted: setSource("qrc:/qt/qml/Plumora/Chat/DesktopChatComposerControl.qml",
                                             { "composer": root.chatComposer, "style": "orb" })
            Binding {
                target: chatOrbLoader.item
                when: chatOrbLoader.item !== null
                property: "isOnboardingHighlighted"
                value: root.highlighted === "chat"
            }
        }
    }
    Component {
        id: chatButton
        DesktopCompanionRadialActionButton {
            isOnboardingHighlighted: root.highlighted === "chat"
            anchors.centerIn: parent
            symbol: "bubble.left.fill"
            accent: PlumoraChrome.accentA
            onActivated: root.interaction.toggleDesktopChatComposer()
            onHoverTitleChanged: (title) => root.hover("chat", title)
        }
    }
    Component {
        id: muteButton
        DesktopCompanionRadialActionButton {
            isOnboardingHighlighted: root.highlighted === "mute_audio"
            objectName: "radialMuteButton"
            anchors.centerIn: parent
            title: root.interaction ? root.interaction.desktopAudioToggleTitle : "Mute Audio"
            symbol: root.interaction && root.interaction.desktopAudioMuted ? "speaker.slash.fill" : "speaker.wave.2.fill"
            accent: PlumoraChrome.accentA
            isActive: root.interaction ? root.interaction.desktopAudioMuted : false
            onActivated: root.interaction.toggleDesktopAudioMuted()
            onHoverTitleChanged: (title) => root.hover("mute_audio", title)
        }
    }
    Component {
        id: cameraButton
        DesktopCompanionRadialActionButton {
            isOnboardingHighlighted: root.highlighted === "camera"
            objectName: "radialCameraButton"
            anchors.centerIn: parent
            title: "Camera"
            symbol: "camera.fill"
            accent: PlumoraChrome.accentB
            onActivated: root.cameraRequested()
            onHoverTitleChanged: (title) => root.hover("camera", title)
        }
    }
    Component {
        id: menuButton
        DesktopCompanionRadialActionButton {
            isOnboardingHighlighted: root.highlighted === "menu"
            anchors.centerIn: parent
            title: "Menu"
            symbol: "square.grid.2x2.fill"
            accent: PlumoraChrome.accentC
            onActivated: root.interaction.openDesktopSharedMenuFromActionMenu()
            onHoverTitleChanged: (title) => root.hover("menu", title)
        }
    }
    Component {
        id: nookButton
        DesktopCompanionRadialActionButton {
            isOnboardingHighlighted: root.highlighted === "nook"
            anchors.centerIn: parent
            title: "Nook"
            symbol: "arrow.up.to.line"
            accent: PlumoraChrome.warmTint
            holdPress: root.presentation ? root.presentation.nookPress : null
            holdTitle: "Dismiss"
            holdSymbol: "rectangle.portrait.and.arrow.right"
            holdAccent: PlumoraChrome.destructiveTint
            onHoverTitleChanged: (title) => root.hover("nook", title)
        }
    }
    Component {
        id: profileButton
        DesktopCompanionRadialActionButton {
            anchors.centerIn: parent
            symbol: "person.crop.circle.badge.plus"
            accent: PlumoraChrome.brandBlue
            onActivated: root.interaction.openProfileEditorFromDesktop()
            onHoverTitleChanged: (title) => root.hover("profile", title)
        }
    }
}
