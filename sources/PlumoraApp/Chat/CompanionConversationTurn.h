#pragma once

#include "PlumoraApp/Chat/CompanionChatStreamRequest.h"
#include "PlumoraApp/Chat/CompanionStreamEvents.h"
#include "PlumoraApp/Chat/MacAgentTool.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;
class Clock;
class PlumoraDiagnosticsStore;
class UserCalendar;

// Everything one turn needs, fixed when it starts; the turn keeps its own copy so it never
// reaches back into the service.
struct CompanionConversationTurnSetup
{
    std::shared_ptr<BackendClient> client;
    Clock* clock = nullptr;
    // The first request; the message list grows with each tool round trip.
    CompanionChatStreamRequest request;
    // The tools declared to the model; none when client tools are off.
    std::optional<std::vector<MacAgentToolSchema>> tools;
    MacAgentToolExecutionContext context;
    MacAgentToolCatalog* catalog = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    // Its zone's name is read again for every request.
    const UserCalendar* calendar = nullptr;
    // Hears of every tool result with `ok` true; none: nobody does.
    std::function<void(const QString& toolName, const MacAgentToolResult& result)> onToolSucceeded;
};

// Runs one turn to its end and finishes `state` exactly once.
QCoro::Task<> runCompanionConversationTurn(CompanionConversationTurnSetup setup,
                                           std::shared_ptr<detail::CompanionStreamState> state);

} // namespace plumora
