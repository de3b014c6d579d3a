#include "PlumoraApp/Chat/ChatParts.h"

#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

ChatParts::Needs ChatParts::Needs::from(const AppFoundationParts& foundation)
{
    return Needs{
        .env = foundation.env, .calendar = foundation.calendar, .backendClients = foundation.backendClients};
}

ChatParts::ChatParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    if (env.chatHistorySecrets) {
        chatHistoryDisk = std::make_shared<ChatHistoryDisk>(env.paths.applicationSupport(), env.diagnostics);
        chatHistoryKeychain = std::make_unique<ChatHistoryKeychain>(
            ChatHistoryKeychain::Parts{.secrets = *env.chatHistorySecrets, .disk = chatHistoryDisk.get()});
    }
    companionIdentity = std::make_unique<CompanionIdentityStore>(env.defaults);
    chatServices = std::make_unique<CompanionChatServices>(CompanionChatServices::Sources{
        .clock = env.clock,
        .calendar = m_needs.calendar,
        .defaults = env.defaults,
        .conversationClient = m_needs.backendClients.client(BackendAdapter::conversation),
        .memoryClient = m_needs.backendClients.client(BackendAdapter::shortTermMemory),
        .featureFlags = env.configuration.featureFlags,
        .diagnostics = env.diagnostics,
        .historyKeychain = chatHistoryKeychain.get()});
    if (env.chatHistorySecrets) {
        chatHistoryStore = std::make_unique<LocalCompanionChatStore>(LocalCompanionChatStore::Parts{
            .disk = chatHistoryDisk, .keychain = *chatHistoryKeychain, .clock = env.clock});
        // The cloud copy has a client only while cloud chat storage is switched on.
        if (const auto cloudClient = m_needs.backendClients.client(BackendAdapter::cloudChat))
            chatCloudCopy = std::make_unique<CompanionChatCloudTable>(
                std::make_shared<SupabaseCompanionChatTable>(cloudClient));
        chatSession = std::make_unique<CompanionChatSessionController>(
            CompanionChatSessionController::Parts{.store = *chatHistoryStore,
                                                  .cloudStore = chatCloudCopy.get(),
                                                  .clock = env.clock,
                                                  .diagnostics = env.diagnostics});
    }
}

ChatParts::~ChatParts() = default;

} // namespace plumora
