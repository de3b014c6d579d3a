#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <QString>

#include <vector>

namespace plumora {

// The host names the tool texts name: the product's own site and the video site whose tag page
// the model is told to open.
struct ClientToolTextHosts
{
    QString productSite;
    QString tiktok;
};

// Every client tool the model may be offered, in catalog order: ten desktop tools, then the two
// integration tools ("use_integration", "connect_integration").
std::vector<MacAgentToolSchema> clientToolDeclarations(const ClientToolTextHosts& hosts);

} // namespace plumora
