#include "PlumoraApp/AppModel/ChatParts.h"

#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/CompanionAnimationTextBridges.h"
#include "PlumoraApp/AppModel/CompanionConversationFlagsBridge.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

ChatParts::ChatParts(const AppModelEnvironment& env, AppStateParts& state, MenuParts& menuParts,
                     CompanionParts& companionParts)
    : m_state(state), m_menuParts(menuParts), m_companionParts(companionParts)
{

    companionIdentity = std::make_unique<CompanionIdentityStore>(env.defaults);
    desktopChat =
        std::make_unique<DesktopChatModel>(env.clock, env.defaults, *m_companionParts.companionScene,
                                           companionIdentity.get(), m_state.userState.get());
    companionName = std::make_unique<CompanionNameBridge>(*desktopChat);
    conversationFlags = std::make_unique<CompanionConversationFlagsBridge>(*desktopChat);
    chatServices = std::make_unique<CompanionChatServices>(CompanionChatServices::Sources{
        .clock = env.clock,
        .defaults = env.defaults,
        .conversationClient = m_state.backendClients.client(BackendAdapter::conversation),
        .memoryClient = m_state.backendClients.client(BackendAdapter::shortTermMemory),
        .memoryEnabledAtStart = env.configuration.featureFlags.memory == PlumoraFeatureAvailability::enabled,
        .memoryEnabled =
            [flags = &env.configuration.featureFlags] {
                return flags->memory == PlumoraFeatureAvailability::enabled;
            },
        .screenAwareQAEnabled =
            [flags = &env.configuration.featureFlags] {
                return flags->screenAwareQA == PlumoraFeatureAvailability::enabled;
            },
        .diagnostics = env.diagnostics});
    if (env.chatHistorySecrets) {
        chatHistoryDisk = std::make_shared<ChatHistoryDisk>(env.paths.applicationSupport());
        chatHistoryKeychain = std::make_unique<ChatHistoryKeychain>(*env.chatHistorySecrets);
        chatHistoryStore =
            std::make_unique<LocalCompanionChatStore>(chatHistoryDisk, *chatHistoryKeychain, env.clock);
        // The cloud copy has a client only while cloud chat storage is switched on.
        if (const auto cloudClient = m_state.backendClients.client(BackendAdapter::cloudChat))
            chatCloudCopy = std::make_unique<CompanionChatCloudTable>(
                std::make_shared<SupabaseCompanionChatTable>(cloudClient));
        chatSession = std::make_unique<CompanionChatSessionController>(*chatHistoryStore, chatCloudCopy.get(),
                                                                       env.clock, env.diagnostics);
    }
    m_companionParts.companionSelection->setDesktopChat(desktopChat.get());
    QObject::connect(desktopChat.get(), &DesktopChatModel::desktopChatFocusTokenChanged,
                     m_menuParts.menu->lifecycle(), &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
    QObject::connect(desktopChat.get(), &DesktopChatModel::menuChatFocusTokenChanged,
                     m_menuParts.menu->lifecycle(), &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
    m_companionParts.animationParts->neighbours().naming = companionName.get();
    m_companionParts.animationParts->neighbours().conversation = conversationFlags.get();
    chatServices->setHistoryKeychain(chatHistoryKeychain.get());
}

ChatParts::~ChatParts() = default;

} // namespace plumora
