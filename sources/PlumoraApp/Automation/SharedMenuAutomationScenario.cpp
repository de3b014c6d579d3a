#include "PlumoraApp/Automation/SharedMenuAutomationScenario.h"

#include <array>
#include <utility>

namespace plumora::SharedMenuAutomationScenarios {

namespace {
using S = SharedMenuAutomationScenario;
constexpr std::array<std::pair<S, const char*>, 12> kRawValues{{
    {S::menuDrag, "menu-drag-smoke"},
    {S::questsTab, "quests-tab-smoke"},
    {S::friendsTab, "friends-tab-smoke"},
    {S::friendsGiftCooldown, "friends-gift-cooldown-smoke"},
    {S::friendsEmojiSend, "friends-emoji-send-smoke"},
    {S::friendsEmojiMatrix, "friends-emoji-matrix-smoke"},
    {S::friendsEmojiReceive, "friends-emoji-receive-smoke"},
    {S::friendsEmojiNotch, "friends-emoji-notch-smoke"},
    {S::friendsEmojiLateBlocker, "friends-emoji-late-blocker-smoke"},
    {S::friendsLiveChat, "friends-live-chat-smoke"},
    {S::friendsGiftDelivery, "friends-gift-delivery-smoke"},
    {S::friendsGiftNotch, "friends-gift-notch-smoke"},
}};
} // namespace

QString rawValue(SharedMenuAutomationScenario scenario)
{
    for (const auto& [value, raw] : kRawValues) {
        if (value == scenario)
            return QString::fromLatin1(raw);
    }
    return {};
}

std::optional<SharedMenuAutomationScenario> fromRawValue(const QString& rawValue)
{
    for (const auto& [value, raw] : kRawValues) {
        if (rawValue == QLatin1String(raw))
            return value;
    }
    return std::nullopt;
}

bool hasRun(SharedMenuAutomationScenario scenario)
{
    switch (scenario) {
    case S::menuDrag:
    case S::questsTab:
    case S::friendsTab:
    case S::friendsGiftCooldown:
    case S::friendsLiveChat:
    case S::friendsEmojiSend:
    case S::friendsEmojiMatrix:
    case S::friendsEmojiReceive:
    case S::friendsEmojiNotch:
    case S::friendsEmojiLateBlocker:
    case S::friendsGiftDelivery:
    case S::friendsGiftNotch:
        return true;
    default:
        return false;
    }
}

} // namespace plumora::SharedMenuAutomationScenarios
