#include "PlumoraApp/Chat/CompanionChatServices.h"

#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

namespace plumora {

CompanionChatServices::CompanionChatServices(Sources sources)
{
    m_conversation = std::make_unique<CompanionConversationService>(
        CompanionConversationService::Parts{.client = sources.conversationClient,
                                            .clock = sources.clock,
                                            .calendar = sources.calendar,
                                            .featureFlags = sources.featureFlags,
                                            .toolCatalog = m_toolCatalog,
                                            .diagnostics = sources.diagnostics});
    if (sources.featureFlags.memory == PlumoraFeatureAvailability::enabled)
        m_memory = std::make_unique<MemoryService>(
            std::make_unique<MemoryWriter>(MemoryWriter::Parts{
                .client = sources.memoryClient, .clock = sources.clock, .diagnostics = sources.diagnostics}),
            sources.defaults);
    else
        m_memory = std::make_unique<DisabledMemoryService>();
    if (sources.historyKeychain)
        m_summarySeal = std::make_unique<ChatHistorySummarySeal>(*sources.historyKeychain);
    m_shortTermMemory = std::make_unique<ShortTermMemoryService>(
        ShortTermMemoryService::Parts{.client = sources.memoryClient,
                                      .defaults = sources.defaults,
                                      .seal = m_summarySeal.get(),
                                      .diagnostics = sources.diagnostics,
                                      .featureFlags = sources.featureFlags});
}

CompanionChatServices::~CompanionChatServices() = default;

} // namespace plumora
