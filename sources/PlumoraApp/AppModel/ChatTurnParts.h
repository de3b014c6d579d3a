#pragma once

#include "PlumoraApp/AppModel/CommunityChatBridges.h"
#include "PlumoraApp/AppModel/CompanionSystemPromptSource.h"
#include "PlumoraApp/AppModel/DesktopChatComposerBridges.h"
#include "PlumoraApp/AppModel/DesktopChatNookBridges.h"
#include "PlumoraApp/AppModel/DesktopChatTurnBridges.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatHistorySteps.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"

#include <memory>

namespace plumora {

class AccountParts;
struct AppModelEnvironment;
class AppStateParts;
class ChatParts;
class CompanionParts;
class DesktopParts;
class SettingsParts;
class SocialParts;
class SpeechParts;

class ChatTurnParts
{
public:
    ChatTurnParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                  SocialParts& socialParts, AccountParts& accountParts, CompanionParts& companionParts,
                  ChatParts& chatParts, SpeechParts& speechParts, DesktopParts& desktopParts);
    ~ChatTurnParts();

    ChatTurnParts(const ChatTurnParts&) = delete;
    ChatTurnParts& operator=(const ChatTurnParts&) = delete;

    std::unique_ptr<ChatTurnHostBridge> chatTurnHost;
    // Before the context bridge, which reads it.
    std::unique_ptr<CompanionSystemPromptSource> systemPrompt;
    std::unique_ptr<ChatTurnContextBridge> chatTurnContext;
    std::unique_ptr<ChatTurnEngagementBridge> chatTurnEngagement;
    std::unique_ptr<DesktopInteractionController> desktopInteraction;
    std::unique_ptr<DesktopChatHistorySteps> desktopChatHistory;
    std::unique_ptr<DesktopChatRoutingBridge> desktopChatRouting;
    std::unique_ptr<DesktopChatRouter> desktopChatRouter;
    std::unique_ptr<DesktopChatComposerModel> desktopChatComposer;
    std::unique_ptr<DesktopChatNookModel> desktopChatNook;
    std::unique_ptr<DesktopChatNookBridge> desktopChatNookBridge;
    std::unique_ptr<DesktopChatStageFeed> desktopChatStageFeed;
    std::unique_ptr<CommunityChatDesktopChatBridge> communityChatDesktopChat;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    SocialParts& m_socialParts;
    AccountParts& m_accountParts;
    CompanionParts& m_companionParts;
    ChatParts& m_chatParts;
    SpeechParts& m_speechParts;
    DesktopParts& m_desktopParts;
};

} // namespace plumora
