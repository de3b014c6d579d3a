#pragma once

#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"
#include "PlumoraServices/Voice/ElevenLabsAgentVoiceSession.h"

#include <QDateTime>
#include <QString>

#include <variant>

namespace plumora {

// What a voice conversation tells the application, one value per thing the agent session
// reported. Transcripts keep the session's turn index, one counter over both speakers.
struct RealtimeVoiceSessionEvent
{
    struct Status
    {
        ElevenLabsAgentVoiceSession::Status status;
        bool operator==(const Status&) const = default;
    };
    struct UserTranscript
    {
        QString text;
        int turnIndex = 0;
        bool operator==(const UserTranscript&) const = default;
    };
    struct AgentResponse
    {
        QString text;
        int turnIndex = 0;
        bool operator==(const AgentResponse&) const = default;
    };
    struct Alignment
    {
        CompanionTimedTextAlignment alignment;
        QDateTime startsAt;
        bool operator==(const Alignment&) const = default;
    };
    struct MicLevel
    {
        float level = 0;
        bool operator==(const MicLevel&) const = default;
    };
    struct ToolActivityChanged
    {
        bool inFlight = false;
        bool operator==(const ToolActivityChanged&) const = default;
    };
    struct AgentTurnEnded
    {
        bool operator==(const AgentTurnEnded&) const = default;
    };

    using Value = std::variant<Status, UserTranscript, AgentResponse, Alignment, MicLevel,
                               ToolActivityChanged, AgentTurnEnded>;
    Value value;

    bool operator==(const RealtimeVoiceSessionEvent&) const = default;
};

} // namespace plumora
