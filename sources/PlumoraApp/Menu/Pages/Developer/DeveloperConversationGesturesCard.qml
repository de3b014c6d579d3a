import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Conversation Gestures" card: previews of the figure's listening, thinking and talking
// beats with no chat request, and the tile that restores the idle pose. The beat tiles are off
// while the selected companion carries no conversation gestures.
PlumoraRoutePanelCard {
    id: gestures
    objectName: "developerConversationGesturesCard"

    required property PlumoraMenuSurface surface
    required property DeveloperConversationGesturesCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    Column {
        width: parent.width
        spacing: 12

        DeveloperCardHeader {
            objectName: "conversationGesturesHeader"
            width: parent.width
            eyebrow: "Conversation Gestures"
            title: "Talking / Listening Preview"
            note: gestures.card.note
            theme: gestures.theme
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: gestures.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraActionTile {
                objectName: "dev.conversation.listening"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                enabled: gestures.card.gestureDataAvailable
                opacity: enabled ? 1 : 0.45
                icon: "ear"
                label: "Listening"
                caption: "Mic-on gestures"
                dark: gestures.theme.dark
                onActivated: gestures.card.startPreview("listening")
            }
            PlumoraActionTile {
                objectName: "dev.conversation.thinking"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                enabled: gestures.card.gestureDataAvailable
                opacity: enabled ? 1 : 0.45
                icon: "brain"
                label: "Thinking"
                caption: "Generating gestures"
                dark: gestures.theme.dark
                onActivated: gestures.card.startPreview("thinking")
            }
            PlumoraActionTile {
                objectName: "dev.conversation.talkingHappy"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                enabled: gestures.card.gestureDataAvailable
                opacity: enabled ? 1 : 0.45
                icon: "face.smiling"
                label: "Talk: Happy"
                caption: "Happy answer"
                dark: gestures.theme.dark
                onActivated: gestures.card.startPreview("talkingHappy")
            }
            PlumoraActionTile {
                objectName: "dev.conversation.talkingNeutral"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                enabled: gestures.card.gestureDataAvailable
                opacity: enabled ? 1 : 0.45
                icon: "bubble.left.and.bubble.right"
                label: "Talk: Neutral"
                caption: "Neutral answer"
                dark: gestures.theme.dark
                onActivated: gestures.card.startPreview("talkingNeutral")
            }
            PlumoraActionTile {
                objectName: "dev.conversation.talkingSad"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                enabled: gestures.card.gestureDataAvailable
                opacity: enabled ? 1 : 0.45
                icon: "cloud.rain"
                label: "Talk: Sad"
                caption: "Sad answer"
                dark: gestures.theme.dark
                onActivated: gestures.card.startPreview("talkingSad")
            }
            PlumoraActionTile {
                objectName: "dev.conversation.talkingAngry"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                enabled: gestures.card.gestureDataAvailable
                opacity: enabled ? 1 : 0.45
                icon: "flame"
                label: "Talk: Angry"
                caption: "Angry answer"
                dark: gestures.theme.dark
                onActivated: gestures.card.startPreview("talkingAngry")
            }
            PlumoraActionTile {
                objectName: "dev.conversation.stop"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "stop.circle"
                label: "Stop"
                caption: "Restore idle"
                dark: gestures.theme.dark
                onActivated: gestures.card.stopPreview()
            }
            PlumoraActionTile {
                objectName: "dev.realtimeVoice.start"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                visible: gestures.card.realtimeVoiceAvailable
                icon: "waveform.circle"
                label: "Realtime"
                caption: "Start realtime session"
                dark: gestures.theme.dark
                onActivated: gestures.card.startRealtimeSession()
            }
        }
    }
}
