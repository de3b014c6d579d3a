#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"

#include <array>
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

} // namespace plumora
