#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// Runs the tool calls of one chat turn through its registry: each call id once, at most 25
// runs, only the tools declared to the model in this turn, and only with arguments that fit
// the tool's parameters. A refused call answers a result the model reads (ok false) and runs
// nothing. The gate decides which of the model's calls run; the registry only runs them. Main
// thread.
class MacAgentToolCallGate
{
public:
    static constexpr int roundCap = 25;
    using SuccessCallback = std::function<void(const QString& toolName, const MacAgentToolResult& result)>;

    MacAgentToolCallGate(std::unique_ptr<MacAgentToolRegistry> registry,
                         std::vector<MacAgentToolSchema> declaredTools, SuccessCallback onToolSucceeded);

    // None when `toolCallID` was handled already in this turn (nothing runs). `onToolSucceeded`
    // hears of every result whose ok is true before this returns.
    QCoro::Task<std::optional<MacAgentToolResult>> run(QString name, QByteArray argumentsJSON,
                                                       QString toolCallID);

    // A call that carries no id (a voice agent's, which the session already runs once per id):
    // declared tools and fitting arguments only, no de-duplication and no cap.
    QCoro::Task<MacAgentToolResult> run(QString name, QByteArray argumentsJSON);

    int roundsUsed() const { return m_roundsUsed; }
    const QSet<QString>& handledToolCallIDs() const { return m_handledToolCallIDs; }

    static MacAgentToolResult roundCapResult();
    static MacAgentToolResult undeclaredToolResult(const QString& name);
    static MacAgentToolResult invalidParametersResult(const QString& name, const QString& reason);

private:
    QCoro::Task<MacAgentToolResult> runDeclared(QString name, QByteArray argumentsJSON, bool countsRound);

    std::unique_ptr<MacAgentToolRegistry> m_registry;
    std::vector<MacAgentToolSchema> m_declaredTools;
    SuccessCallback m_onToolSucceeded;
    QSet<QString> m_handledToolCallIDs;
    int m_roundsUsed = 0;
};

} // namespace plumora
