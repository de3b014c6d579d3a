#pragma once

#include "PlumoraApp/AppModel/DesktopAttentionBridges.h"
#include "PlumoraApp/AppModel/DesktopAutonomyBridges.h"
#include "PlumoraApp/AppModel/DesktopInteractionPointerWiring.h"
#include "PlumoraApp/AppModel/DesktopInteractionTapBridges.h"
#include "PlumoraApp/AppModel/NotchPresenceBridges.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttention.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"

#include <memory>

namespace plumora {

class AccountParts;
struct AppModelEnvironment;
class AppStateParts;
class ChatParts;
class ChatTurnParts;
class CompanionLifecycleParts;
class CompanionParts;
class DesktopLifeParts;
class DesktopParts;
class MenuParts;
class SettingsParts;
class SocialParts;
class SpeechParts;

class DesktopInteractionParts
{
public:
    DesktopInteractionParts(const AppModelEnvironment& env, AppStateParts& state,
                            SettingsParts& settingsParts, SocialParts& socialParts, MenuParts& menuParts,
                            AccountParts& accountParts, CompanionParts& companionParts, ChatParts& chatParts,
                            SpeechParts& speechParts, DesktopParts& desktopParts,
                            ChatTurnParts& chatTurnParts, DesktopLifeParts& desktopLifeParts,
                            CompanionLifecycleParts& companionLifecycleParts);
    ~DesktopInteractionParts();

    DesktopInteractionParts(const DesktopInteractionParts&) = delete;
    DesktopInteractionParts& operator=(const DesktopInteractionParts&) = delete;

    std::unique_ptr<DesktopOrbitalPatting> orbitalPatting;
    std::unique_ptr<DesktopCursorAttention> cursorAttention;
    std::unique_ptr<DesktopCursorSamplesBridge> cursorSamples;
    std::unique_ptr<DesktopCursorAttentionTracker> cursorAttentionTracker;
    std::unique_ptr<DesktopChatPasteEventMonitor> chatPasteMonitor;
    std::unique_ptr<DesktopSpeechInput> speechInput;
    std::unique_ptr<DesktopSpeechInputBridge> speechInputHost;
    std::unique_ptr<DesktopOnboardingCoachmarkLook> onboardingCoachmark;
    std::unique_ptr<NotchPresenceBridge> notchPresence;
    std::unique_ptr<CompanionNotchPresenceBridge> companionNotchPresence;
    std::unique_ptr<QueuedRestRemindersBridge> queuedRestReminders;
    std::unique_ptr<CompanionSpeechAutonomyBridge> speechAutonomy;
    std::unique_ptr<DesktopTapStageBridge> desktopTapStage;
    std::unique_ptr<DesktopDragReportsBridge> desktopDragReports;
    std::unique_ptr<DesktopDragDisplaysBridge> desktopDragDisplays;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    SocialParts& m_socialParts;
    MenuParts& m_menuParts;
    AccountParts& m_accountParts;
    CompanionParts& m_companionParts;
    ChatParts& m_chatParts;
    SpeechParts& m_speechParts;
    DesktopParts& m_desktopParts;
    ChatTurnParts& m_chatTurnParts;
    DesktopLifeParts& m_desktopLifeParts;
    CompanionLifecycleParts& m_companionLifecycleParts;
};

} // namespace plumora
