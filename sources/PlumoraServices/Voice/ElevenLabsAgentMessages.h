#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>

namespace plumora {

// What the owner puts into the start of a conversation: the agent's prompt and voice, and the
// values of the prompt's variables.
struct ElevenLabsConversationOverrides
{
    std::optional<QString> prompt;
    std::optional<QString> voiceID;
    std::optional<double> speed;
    std::optional<double> stability;
    std::optional<double> similarityBoost;
    std::optional<std::map<QString, QString>> dynamicVariables;

    bool operator==(const ElevenLabsConversationOverrides&) const = default;
};

// One message the voice agent sent, as far as the client reads it.
struct ElevenLabsAgentMessage
{
    enum class Kind {
        unparseable, // not JSON at all
        ignored,     // JSON of no type we read, or missing what its type needs
        metadata,
        audio,
        userTranscript,
        agentResponse,
        interruption,
        ping,
        toolCall,
        conversationEnd,
    };

    Kind kind = Kind::ignored;
    // metadata: the agent's output format ("pcm_22050"), when it named one.
    std::optional<QString> outputFormat;
    // audio: the decoded PCM and its timings (none unless every list lines up).
    QByteArray pcm;
    std::optional<CompanionTimedTextAlignment> alignment;
    // userTranscript, agentResponse: the text as received.
    QString text;
    // ping
    qint64 eventID = 0;
    // toolCall
    QString toolName;
    QString toolCallID;
    QByteArray parametersJSON;
    bool expectsResponse = true;
};

// The wire of a voice-agent conversation: the frames the client sends and its reading of what
// it receives. Every frame is one JSON object in one text frame.
namespace ElevenLabsAgentWire {

// The first frame: the initiation with the overrides that are set (blank prompt and voice
// left out), "dynamic_variables" only when there are some.
Json conversationInitiation(const std::optional<ElevenLabsConversationOverrides>& overrides);
Json userAudioChunk(const QByteArray& pcm);
Json pong(qint64 eventID);
Json contextualUpdate(const QString& text);
Json clientToolResult(const QString& toolCallID, const QString& resultJSON, bool isError);

ElevenLabsAgentMessage read(const QByteArray& frame);

// The sample rate of "pcm_<rate>", for a rate of 8,000 to 48,000 Hz; none for any other text.
std::optional<int> pcmSampleRate(const QString& format);

// Where a conversation may go: a secure socket anywhere, or a plain one to this machine only.
bool isAllowedAgentAddress(const QUrl& address);
// The same for the vendor's HTTP API: https, or http to this machine.
bool isAllowedVendorAddress(const QUrl& address);

// The text with the query and fragment cut off every address in it, so a signature or token
// never reaches a log.
QString withoutAddressQueries(const QString& text);

} // namespace ElevenLabsAgentWire

} // namespace plumora
