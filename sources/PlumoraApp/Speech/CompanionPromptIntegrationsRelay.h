#pragma once

#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The integrations line as the chat prompt holds it from its construction on. The cloud
// integrations are built long after the prompt: the speech composition makes the relay first
// and hands it to the prompt, and the tools' composition joins the integrations session for its
// lifetime (Joined). Until one joins, and after it leaves, the prompt has no integrations line.
// Main thread.
class CompanionPromptIntegrationsRelay final : public CompanionPromptIntegrations,
                                               public JoinedRelay<CompanionPromptIntegrations>
{
public:
    std::optional<QString> composioIntegrationsPromptLine() const override;
};

} // namespace plumora
