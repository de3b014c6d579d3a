#include "PlumoraApp/Chat/MacAgentToolCallGate.h"

#include "PlumoraAppSupport/JsonParsing.h"

#include <algorithm>

namespace plumora {

MacAgentToolCallGate::MacAgentToolCallGate(std::unique_ptr<MacAgentToolRegistry> registry,
                                           std::vector<MacAgentToolSchema> declaredTools,
                                           SuccessCallback onToolSucceeded)
    : m_registry(std::move(registry)), m_declaredTools(std::move(declaredTools)),
      m_onToolSucceeded(std::move(onToolSucceeded))
{
}

MacAgentToolResult MacAgentToolCallGate::roundCapResult()
{
    return MacAgentToolResult{
        false,
        QStringLiteral("tool_round_cap"),
        QStringLiteral("Reached the limit of %1 tool actions for this request.").arg(roundCap),
        {{QStringLiteral("limit"), QString::number(roundCap)}},
        {}};
}

MacAgentToolResult MacAgentToolCallGate::undeclaredToolResult(const QString& name)
{
    return MacAgentToolResult{false,
                              QStringLiteral("tool_not_declared"),
                              QStringLiteral("The tool \"%1\" is not available for this request.").arg(name),
                              {{QStringLiteral("tool"), name}},
                              {}};
}

MacAgentToolResult MacAgentToolCallGate::invalidParametersResult(const QString& name, const QString& reason)
{
    return MacAgentToolResult{
        false,
        QStringLiteral("invalid_parameters"),
        QStringLiteral("The tool \"%1\" was called with invalid parameters: %2.").arg(name, reason),
        {{QStringLiteral("reason"), reason}},
        {}};
}

QCoro::Task<std::optional<MacAgentToolResult>>
MacAgentToolCallGate::run(QString name, QByteArray argumentsJSON, QString toolCallID)
{
    if (m_handledToolCallIDs.contains(toolCallID))
        co_return std::nullopt;
    m_handledToolCallIDs.insert(toolCallID);
    if (m_roundsUsed >= roundCap)
        co_return roundCapResult();
    co_return co_await runDeclared(std::move(name), std::move(argumentsJSON), true);
}

QCoro::Task<MacAgentToolResult> MacAgentToolCallGate::run(QString name, QByteArray argumentsJSON)
{
    co_return co_await runDeclared(std::move(name), std::move(argumentsJSON), false);
}

QCoro::Task<MacAgentToolResult> MacAgentToolCallGate::runDeclared(QString name, QByteArray argumentsJSON,
                                                                  bool countsRound)
{
    const auto declared = std::find_if(m_declaredTools.begin(), m_declaredTools.end(),
                                       [&](const MacAgentToolSchema& schema) { return schema.name == name; });
    if (declared == m_declaredTools.end() || !m_registry)
        co_return undeclaredToolResult(name);
    // No arguments at all means no parameters; anything else must be an object that fits.
    Json arguments = argumentsJSON.trimmed().isEmpty() ? Json::object() : parseJsonOrDiscarded(argumentsJSON);
    if (arguments.is_discarded())
        co_return invalidParametersResult(name, QStringLiteral("the arguments are not JSON"));
    if (const auto failure = declared->validationFailure(arguments))
        co_return invalidParametersResult(name, *failure);

    if (countsRound)
        ++m_roundsUsed;
    MacAgentToolResult result = co_await m_registry->execute(name, std::move(arguments));
    if (result.ok && m_onToolSucceeded)
        m_onToolSucceeded(name, result);
    co_return result;
}

} // namespace plumora
