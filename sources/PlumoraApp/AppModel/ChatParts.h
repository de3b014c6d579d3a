#pragma once

#include "PlumoraApp/AppModel/CompanionAnimationTextBridges.h"
#include "PlumoraApp/AppModel/CompanionConversationFlagsBridge.h"
#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppStateParts;
class CompanionParts;
class MenuParts;

class ChatParts
{
public:
    ChatParts(const AppModelEnvironment& env, AppStateParts& state, MenuParts& menuParts,
              CompanionParts& companionParts);
    ~ChatParts();

    ChatParts(const ChatParts&) = delete;
    ChatParts& operator=(const ChatParts&) = delete;

    std::unique_ptr<CompanionIdentityStore> companionIdentity;
    std::unique_ptr<DesktopChatModel> desktopChat;
    std::unique_ptr<CompanionChatServices> chatServices;
    std::shared_ptr<ChatHistoryDisk> chatHistoryDisk;
    std::unique_ptr<ChatHistoryKeychain> chatHistoryKeychain;
    std::unique_ptr<LocalCompanionChatStore> chatHistoryStore;
    std::unique_ptr<CompanionChatCloudTable> chatCloudCopy;
    std::unique_ptr<CompanionChatSessionController> chatSession;
    std::unique_ptr<CompanionNameBridge> companionName;
    std::unique_ptr<CompanionConversationFlagsBridge> conversationFlags;

private:
    AppStateParts& m_state;
    MenuParts& m_menuParts;
    CompanionParts& m_companionParts;
};

} // namespace plumora
