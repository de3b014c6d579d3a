#include "PlumoraApp/Speech/CompanionPromptIntegrationsRelay.h"

namespace plumora {

std::optional<QString> CompanionPromptIntegrationsRelay::composioIntegrationsPromptLine() const
{
    return target() ? target()->composioIntegrationsPromptLine() : std::nullopt;
}

} // namespace plumora
