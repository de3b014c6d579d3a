#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The client tools as the conversation holds them from its construction on. The tools are built
// long after the chat's services, over them: the services make the relay first and hand it to
// the conversation, and the tools' composition joins its catalog for its lifetime (Joined).
// Until one joins, and after it leaves, no tool is declared or run, and a tool's note is its own
// name. Main thread.
class MacAgentToolCatalogRelay final : public MacAgentToolCatalog, public JoinedRelay<MacAgentToolCatalog>
{
public:
    std::vector<MacAgentToolSchema> all() const override;
    QSet<QString> composioToolNames() const override;
    QString progressLabel(const QString& toolName) const override;
    QString completedLabel(const QString& toolName) const override;
    QString failedLabel(const QString& toolName) const override;
    // None while nothing is joined.
    std::unique_ptr<MacAgentToolRegistry>
    makeRegistry(std::optional<MacAgentToolExecutionContext> context) override;
};

} // namespace plumora
