#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace plumora {

namespace {
using Phase = PlumoraFriendGiftDeliveryPhase;
constexpr std::array<std::pair<Phase, const char*>, 5> kPhaseWords{{{Phase::notification, "notification"},
                                                                    {Phase::delivering, "delivering"},
                                                                    {Phase::boxReady, "boxReady"},
                                                                    {Phase::revealing, "revealing"},
                                                                    {Phase::completing, "completing"}}};
} // namespace

PlumoraFriendGiftDeliveryPhase friendGiftResumePhase(const PlumoraFriendGift& gift)
{
    if (gift.inventoryGrantedAt)
        return PlumoraFriendGiftDeliveryPhase::revealing;
    return gift.acceptedAt ? PlumoraFriendGiftDeliveryPhase::delivering
                           : PlumoraFriendGiftDeliveryPhase::notification;
}

QString rawValue(PlumoraFriendGiftDeliveryPhase phase)
{
    for (const auto& [value, word] : kPhaseWords)
        if (value == phase)
            return QString::fromLatin1(word);
    return {};
}

std::optional<PlumoraFriendGiftDeliveryPhase> friendGiftDeliveryPhase(const QString& raw)
{
    for (const auto& [value, word] : kPhaseWords)
        if (raw == QLatin1String(word))
            return value;
    return std::nullopt;
}

std::optional<PlumoraFriendGiftDeliveryState> withMeasuredTravel(const PlumoraFriendGiftDeliveryState& state,
                                                                 double enterDuration, double exitDuration)
{
    constexpr double floor = 0.1;
    constexpr double threshold = 0.05;
    const double enter = std::max(enterDuration, floor);
    const double exit = std::max(exitDuration, floor);
    if (std::abs(state.enterDuration - enter) <= threshold &&
        std::abs(state.exitDuration - exit) <= threshold)
        return std::nullopt;
    PlumoraFriendGiftDeliveryState timed = state;
    timed.enterDuration = enter;
    timed.exitDuration = exit;
    timed.deliveryDuration = enter + timed.dropDuration + exit;
    return timed;
}

} // namespace plumora
