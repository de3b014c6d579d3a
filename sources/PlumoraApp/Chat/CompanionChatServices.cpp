#include "PlumoraApp/Chat/CompanionChatServices.h"

#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"

namespace plumora {

CompanionChatServices::CompanionChatServices(Sources sources)
{
    m_conversation = std::make_unique<CompanionConversationService>(sources.conversationClient, sources.clock,
                                                                    sources.diagnostics);
    m_conversation->setScreenReadingEnabled(sources.screenAwareQAEnabled);
    if (sources.memoryEnabledAtStart)
        m_memory = std::make_unique<MemoryService>(
            std::make_unique<MemoryWriter>(sources.memoryClient, sources.clock, sources.diagnostics),
            sources.defaults);
    else
        m_memory = std::make_unique<DisabledMemoryService>();
    m_shortTermMemory = std::make_unique<ShortTermMemoryService>(
        sources.memoryClient, sources.defaults, nullptr, sources.diagnostics, sources.memoryEnabled);
}

CompanionChatServices::~CompanionChatServices() = default;

void CompanionChatServices::setHistoryKeychain(ChatHistoryKeychain* keychain)
{
    // The service forgets the old seal before it goes.
    auto seal = keychain ? std::make_unique<ChatHistorySummarySeal>(*keychain) : nullptr;
    m_shortTermMemory->setSeal(seal.get());
    m_summarySeal = std::move(seal);
}

} // namespace plumora
