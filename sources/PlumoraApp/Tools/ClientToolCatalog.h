#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraApp/Tools/ClientToolDeclarations.h"
#include "PlumoraApp/Tools/ClientToolRegistry.h"

namespace plumora {

// The client tools of this program: their declarations, their tool-note labels and a registry
// per turn. Only the tools this program can run are offered to the model. Main thread.
class ClientToolCatalog final : public MacAgentToolCatalog
{
public:
    ClientToolCatalog(ClientToolRegistry::Tools tools, const ClientToolTextHosts& hosts);

    // Every declaration, also of the tools not offered.
    const std::vector<MacAgentToolSchema>& declarations() const { return m_declarations; }

    std::vector<MacAgentToolSchema> all() const override;
    QSet<QString> composioToolNames() const override;
    QString progressLabel(const QString& toolName) const override;
    QString completedLabel(const QString& toolName) const override;
    QString failedLabel(const QString& toolName) const override;
    std::unique_ptr<MacAgentToolRegistry>
    makeRegistry(std::optional<MacAgentToolExecutionContext> context) override;

private:
    ClientToolRegistry::Tools m_tools;
    std::vector<MacAgentToolSchema> m_declarations;
};

} // namespace plumora
