#pragma once

#include "PlumoraApp/Chat/MacAgentToolCatalogRelay.h"

#include <memory>

namespace plumora {

class BackendClient;
class ChatHistoryKeychain;
class ChatHistorySummarySeal;
class Clock;
class CompanionConversationService;
class PlumoraDiagnosticsStore;
class PlumoraMemoryServicing;
class ShortTermMemoryService;
class UserCalendar;
class UserDefaults;
struct PlumoraFeatureFlags;

// The chat's hosted services, made once with the model and kept for the life of the process:
// the conversation service, the long-term memory service chosen by the memory feature as it was
// at start, and the short-term summary.
class CompanionChatServices
{
public:
    struct Sources
    {
        Clock& clock;
        // The person's time zone, sent with every conversation request.
        const UserCalendar& calendar;
        UserDefaults& defaults;
        // None when the backend is not configured.
        std::shared_ptr<BackendClient> conversationClient;
        std::shared_ptr<BackendClient> memoryClient;
        // Read for every turn and summary: screen questions and memory follow them. The long-term
        // memory service is chosen by memory's availability when the model is built.
        const PlumoraFeatureFlags& featureFlags;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // The history's keychain, shared with the local history: summaries are kept only with it.
        // None without a secret store for the history, which keeps no summary.
        ChatHistoryKeychain* historyKeychain = nullptr;
    };

    explicit CompanionChatServices(Sources sources);
    ~CompanionChatServices();

    // The tools the conversation offers: the tools' composition joins its catalog.
    MacAgentToolCatalogRelay& toolCatalog() { return m_toolCatalog; }
    CompanionConversationService& conversation() const { return *m_conversation; }
    PlumoraMemoryServicing& memory() const { return *m_memory; }
    ShortTermMemoryService& shortTermMemory() const { return *m_shortTermMemory; }

private:
    MacAgentToolCatalogRelay m_toolCatalog;
    std::unique_ptr<CompanionConversationService> m_conversation;
    std::unique_ptr<PlumoraMemoryServicing> m_memory;
    std::unique_ptr<ChatHistorySummarySeal> m_summarySeal;
    std::unique_ptr<ShortTermMemoryService> m_shortTermMemory;
};

} // namespace plumora
