#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class Clock;
class CompanionChatSessionController;
class CompanionReplyBeats;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopStageModel;
class PlumoraDiagnosticsStore;
class SpeechCaptureControl;
class CompanionReplySpeaker;
class UserStateModel;
struct DesktopChatReplyTurn;

// What every step of a desktop chat turn reads (the chat, the selected companion, the user, the
// parts around the turn) and the few things each of them sets on the stage, the status line and
// the journal. The parts built above the turn are relays they join (DesktopChatTurnRelays.h).
// Main thread.
class DesktopChatTurnContext
{
public:
    static constexpr auto diagnosticsCategory = "chat";

    struct Parts
    {
        Clock& clock;
        DesktopChatModel& chat;
        DesktopStageModel& stage;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        CompanionSceneModel& scene;
        const UserStateModel& userState;
        ChatTurnAutonomy& autonomy;
        // Built above the turn; while none is joined, their steps are skipped.
        ChatTurnQuestKnock& questKnock;
        const ChatTurnRealtimeVoice& realtimeVoice;
        const ChatTurnOnboardingSeed& onboardingSeed;
        ChatTurnIntegrations& integrations;
        // Hands-free listening, which the desktop interaction owns.
        ChatTurnListening& listening;
        // The microphone: whether it listens, and its stop.
        SpeechCaptureControl& capture;
        // The companion's speech.
        CompanionReplySpeaker& speaker;
        // None without the chat history's secrets: lines are shown but not stored.
        CompanionChatSessionController* session = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // The figure's conversation beats.
        CompanionReplyBeats& beats;
    };

    explicit DesktopChatTurnContext(Parts parts);

    Clock& clock() const { return m_parts.clock; }
    DesktopChatModel& chat() const { return m_parts.chat; }
    DesktopStageModel& stage() const { return m_parts.stage; }
    const AppSettingsModel& settings() const { return m_parts.settings; }
    CompanionSceneModel& scene() const { return m_parts.scene; }
    CompanionChatSessionController* session() const { return m_parts.session; }
    CompanionReplyBeats& beats() const { return m_parts.beats; }
    SpeechCaptureControl& capture() const { return m_parts.capture; }
    CompanionReplySpeaker& speaker() const { return m_parts.speaker; }
    ChatTurnAutonomy& autonomy() const { return m_parts.autonomy; }

    ChatTurnQuestKnock& questKnock() const { return m_parts.questKnock; }
    const ChatTurnRealtimeVoice& realtimeVoice() const { return m_parts.realtimeVoice; }
    const ChatTurnOnboardingSeed& onboardingSeed() const { return m_parts.onboardingSeed; }
    ChatTurnIntegrations& integrations() const { return m_parts.integrations; }

    std::optional<QString> stateUserKey() const;
    std::optional<QString> selectedPackID() const;
    bool chatAttachmentsEnabled() const;
    bool memoryEnabled() const;
    // The turn's conversation is still the chat's: not overtaken, reset or switched away from.
    bool turnIsCurrent(const DesktopChatReplyTurn& turn) const;

    void setStatusMessage(const QString& message);
    void setPresenceMessage(const std::optional<QString>& message);
    void holdInteractionFor(double seconds);
    void record(PlumoraDiagnosticsLogLevel level, const QString& message, DiagnosticsMetadata metadata = {});

    // Starts listening again on `surface` when the turn began with continuous listening and it
    // is still on.
    QCoro::Task<> restartListeningIfStillOn(bool speechEnabled, SpeechCaptureFocusSurface surface);
    QCoro::Task<> startListening(SpeechCaptureFocusSurface surface);

private:
    Parts m_parts;
};

} // namespace plumora
