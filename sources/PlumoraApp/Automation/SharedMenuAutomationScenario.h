#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The shared-menu scenarios an outside runner may name in PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO,
// in their fixed order.
enum class SharedMenuAutomationScenario {
    menuDrag,
    questsTab,
    friendsTab,
    friendsGiftCooldown,
    friendsEmojiSend,
    friendsEmojiMatrix,
    friendsEmojiReceive,
    friendsEmojiNotch,
    friendsEmojiLateBlocker,
    friendsLiveChat,
    friendsGiftDelivery,
    friendsGiftNotch,
};

namespace SharedMenuAutomationScenarios {

inline constexpr auto scenarioKey = "PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO";

// "menu-drag-smoke" and the other eleven raw values.
QString rawValue(SharedMenuAutomationScenario scenario);
// The scenario whose raw value is exactly `rawValue` (case-sensitive, nothing trimmed).
std::optional<SharedMenuAutomationScenario> fromRawValue(const QString& rawValue);
// Whether this program has a run for the scenario; a named scenario without one is not scheduled.
bool hasRun(SharedMenuAutomationScenario scenario);

} // namespace SharedMenuAutomationScenarios

} // namespace plumora
