#include "PlumoraApp/Automation/SocialAutomationRules.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace plumora::SocialAutomationRules {

bool transcriptHasExpectedIncomingEmoji(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                        const QString& companionName, const PlumoraFriendEmoji& emoji)
{
    if (transcript.isEmpty())
        return false;
    const PlumoraMenuDirectChatMessage& last = transcript.last();
    if (last.sender != PlumoraMenuDirectChatMessage::Sender::friendUser)
        return false;
    const auto* delivery = std::get_if<PlumoraMenuDirectChatPayload::EmojiDelivery>(&last.payload.value);
    return delivery && delivery->companionName == companionName && delivery->emoji == emoji;
}

qint64 remainingSecondsCeiling(double remainingSeconds)
{
    // NaN and what has ended both count as nothing left.
    if (!(remainingSeconds > 0))
        return 0;
    return qint64(std::ceil(remainingSeconds));
}

double giftRevealTimeout(std::optional<double> deliveryDuration)
{
    constexpr double withoutDelivery = 5.3;
    constexpr double shortest = 4.0;
    constexpr double afterTheWalk = 1.5;
    constexpr double longest = 9.0;
    const double timeout =
        deliveryDuration ? std::max(shortest, *deliveryDuration + afterTheWalk) : withoutDelivery;
    // A duration that is not a number leaves std::max with the shortest wait.
    return std::min(longest, timeout);
}

} // namespace plumora::SocialAutomationRules
