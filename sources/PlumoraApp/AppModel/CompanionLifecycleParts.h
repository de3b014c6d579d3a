#pragma once

#include "PlumoraApp/AppModel/CompanionLifecycleBridges.h"
#include "PlumoraApp/AppModel/CompanionSwapStageBridge.h"
#include "PlumoraApp/AppModel/SpeechCaptureBridges.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionMenuFacts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"

#include <memory>

namespace plumora {

class AccountParts;
struct AppModelEnvironment;
class AppStateParts;
class ChatParts;
class ChatTurnParts;
class CompanionParts;
class DesktopLifeParts;
class DesktopParts;
class MenuParts;
class SettingsParts;
class SpeechParts;

class CompanionLifecycleParts
{
public:
    CompanionLifecycleParts(const AppModelEnvironment& env, AppStateParts& state,
                            SettingsParts& settingsParts, MenuParts& menuParts, AccountParts& accountParts,
                            CompanionParts& companionParts, ChatParts& chatParts, SpeechParts& speechParts,
                            DesktopParts& desktopParts, ChatTurnParts& chatTurnParts,
                            DesktopLifeParts& desktopLifeParts);
    ~CompanionLifecycleParts();

    CompanionLifecycleParts(const CompanionLifecycleParts&) = delete;
    CompanionLifecycleParts& operator=(const CompanionLifecycleParts&) = delete;

    std::unique_ptr<CompanionSwapStageBridge> companionSwapStage;
    std::unique_ptr<CompanionSwapChoreography> companionSwap;
    std::unique_ptr<CompanionActivationGateBridge> companionActivationGate;
    std::unique_ptr<CompanionActivation> companionActivation;
    std::unique_ptr<CompanionRemoval> companionRemoval;
    std::unique_ptr<CompanionActivationBannerBridge> companionActivationBanner;
    std::unique_ptr<AccountCompanionLifecycleBridge> accountCompanion;
    std::unique_ptr<CompanionInspector> companionInspector;
    std::unique_ptr<CompanionSwapResetsBridge> companionSwapResets;
    std::unique_ptr<CompanionSwapPresenceFactsBridge> companionSwapPresenceFacts;
    std::unique_ptr<CompanionSuppressionHooksBridge> companionSuppressionHooks;
    // What the menu's tabs ask of the active companion.
    std::unique_ptr<CompanionMenuFacts> companionMenuFacts;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    MenuParts& m_menuParts;
    AccountParts& m_accountParts;
    CompanionParts& m_companionParts;
    ChatParts& m_chatParts;
    SpeechParts& m_speechParts;
    DesktopParts& m_desktopParts;
    ChatTurnParts& m_chatTurnParts;
    DesktopLifeParts& m_desktopLifeParts;
};

} // namespace plumora
