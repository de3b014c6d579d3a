#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraAppSupport/Json.h"

#include <exception>

namespace plumora {

class AppSettingsModel;
class IntegrationsSession;
class PlumoraDiagnosticsStore;
struct ComposioServiceError;
struct ComposioToolExecutionResult;

// "use_integration" and "connect_integration": the model lists and runs the actions of the
// user's connected cloud apps, and starts connecting one. The call is checked here first (the
// feature, the toolkit against the last list, its connection, the arguments) so a wrong call is
// answered at once and nothing goes to the backend. Keeps no state. Main thread.
class ComposioToolAdapter
{
public:
    struct Parts
    {
        const AppSettingsModel& settings;
        IntegrationsSession& session;
        // Journals a failed backend call; every event it records also reaches error reporting.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ComposioToolAdapter(const Parts& parts) : m_parts(parts) {}

    QCoro::Task<MacAgentToolResult> execute(QString toolName, Json parameters);

    // The toolkit trimmed and lower-cased, when it is 1 to 60 characters and, while the list is
    // not empty, a listed slug.
    std::optional<QString> validatedToolkit(const Json& parameters) const;
    MacAgentToolResult invalidToolkitResult(const Json& parameters) const;
    MacAgentToolResult startConnect(const Json& parameters);
    MacAgentToolResult notConnectedResult(const QString& toolkit) const;
    MacAgentToolResult needsReconnectResult(const QString& toolkit) const;
    MacAgentToolResult serviceFailure(std::exception_ptr error, const QString& toolkit,
                                      const QString& phase) const;
    MacAgentToolResult mapResult(const ComposioToolExecutionResult& result, const QString& toolkit) const;

private:
    QCoro::Task<MacAgentToolResult> listActions(QString toolkit);
    QCoro::Task<MacAgentToolResult> run(QString toolkit, QString action, Json parameters);

    Parts m_parts;
};

} // namespace plumora
