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
            std::make_unique<MemoryWriter>(MemoryWriter::Parts{
                .client = sources.memoryClient, .clock = sources.clock, .diagnostics = sources.diagnostics}),
            sources.defaults);
    else
        m_memory = std::make_unique<DisabledMemoryService>();
    if (sources.historyKeychain)
        m_summarySeal = std::make_unique<ChatHistorySummarySeal>(*sources.historyKeychain);
    m_shortTermMemory =
        std::make_unique<ShortTermMemoryService>(sources.memoryClient, sources.defaults, m_summarySeal.get(),
                                                 sources.diagnostics, sources.memoryEnabled);
}

CompanionChatServices::~CompanionChatServices() = default;

} // namespace plumora
