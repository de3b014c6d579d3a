#pragma once

#include "PlumoraApp/Chat/CompanionChatStreamFrames.h"
#include "PlumoraApp/Chat/CompanionChatStreamRequest.h"
#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/CompanionStreamEvents.h"
#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraApp/Chat/ScreenContextPayload.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;
class BackendError;
class Clock;
class PlumoraDiagnosticsStore;
class UserCalendar;
struct PlumoraFeatureFlags;

// One image the user attached to a message.
struct ChatImageAttachment
{
    QString imageBase64;
    QString mediaType;

    bool operator==(const ChatImageAttachment&) const = default;
};

// What one chat turn sends: the conversation so far, the new message and the turn's options.
struct CompanionChatTurnRequest
{
    QString companionID;
    std::optional<QString> systemPrompt;
    // The earlier turns, oldest first.
    std::vector<CompanionChatTurn> history;
    QString userMessage;
    bool memoryEnabled = false;
    std::optional<ScreenContextPayload> screenContext;
    bool clientToolsEnabled = false;
    // The turn was started by the companion (a reminder or a check-in).
    bool checkIn = false;
    // The integration tools that may be declared.
    QSet<QString> composioToolNames;
    std::vector<ChatImageAttachment> attachments;
    // Tools that must not be declared.
    QSet<QString> excludedToolNames;
};

// Streams companion chat turns from the backend's "ai-chat" function: builds each request,
// sends it with the signed-in user's token, reads the streamed reply, retries once when the
// connection was lost before any text arrived, runs the client tools the model asks for and
// sends the follow-ups, and hands everything to the caller as one stream of events per turn.
// Any number of turns may run at once; they share only the client. Main thread.
class CompanionConversationService : public QObject
{
    Q_OBJECT

public:
    using ServiceError = CompanionConversationServiceError;
    // At most this many follow-up requests per turn (the gate runs at most 25 tools).
    static constexpr int followUpCap = 26;
    static constexpr auto functionName = "ai-chat";

    struct Parts
    {
        // None when the backend is not configured: every turn then ends at once with
        // missingAuthenticatedSession.
        std::shared_ptr<BackendClient> client;
        Clock& clock;
        // Its time zone's name goes with every request.
        const UserCalendar& calendar;
        // Read for every turn: "read_screen" is declared only while screen questions are on.
        const PlumoraFeatureFlags& featureFlags;
        // The client tools the turns declare, run and label; the tools' composition joins its
        // catalog to the relay the chat's services hand in here.
        MacAgentToolCatalog& toolCatalog;
        // Optional: without it the turns keep no journal entry.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CompanionConversationService(Parts parts, QObject* parent = nullptr);
    ~CompanionConversationService() override;

    // The catalog the turns declare and label their tools from.
    const MacAgentToolCatalog& toolCatalog() const { return m_parts.toolCatalog; }

    bool hasClient() const { return bool(m_parts.client); }

    // Starts one turn and returns its events at once.
    std::unique_ptr<CompanionStreamEvents> streamCompanionMessage(CompanionChatTurnRequest request);

    // The tools declared for a turn: the catalog's, in order, less the excluded ones, the
    // integration tools not allowed and "read_screen" while screen questions are off. None when
    // client tools are off.
    std::optional<std::vector<MacAgentToolSchema>>
    declaredTools(const CompanionChatTurnRequest& request) const;
    // The first request of a turn (time zone left empty).
    static CompanionChatStreamRequest firstRequest(const CompanionChatTurnRequest& request,
                                                   std::optional<std::vector<MacAgentToolSchema>> tools);
    // The tool message's content: the result's JSON text, or its spoken summary when that
    // cannot be written.
    static QString encodeToolResult(const MacAgentToolResult& result);
    // The service error an HTTP failure of the function stands for; none for a transport
    // failure, which ends the turn as it is.
    static std::optional<ServiceError> classifyFunctionsError(const BackendError& error);

Q_SIGNALS:
    // A tool of a turn answered with `ok` true (the day's missions count it).
    void toolSucceeded(const QString& toolName, const MacAgentToolResult& result);

private:
    Parts m_parts;
};

} // namespace plumora
