#include "PlumoraApp/Automation/SocialAutomationRules.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace plumora::SocialAutomationRules {

namespace {
bool isEmojiFrom(const PlumoraMenuDirectChatMessage& message, PlumoraMenuDirectChatMessage::Sender sender,
                 const QString& companionName, const PlumoraFriendEmoji& emoji)
{
    if (message.sender != sender)
        return false;
    const auto* delivery = std::get_if<PlumoraMenuDirectChatPayload::EmojiDelivery>(&message.payload.value);
    return delivery && delivery->companionName == companionName && delivery->emoji == emoji;
}
} // namespace

bool transcriptHasExpectedIncomingEmoji(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                        const QString& companionName, const PlumoraFriendEmoji& emoji)
{
    return !transcript.isEmpty() &&
           isEmojiFrom(transcript.last(), PlumoraMenuDirectChatMessage::Sender::friendUser, companionName,
                       emoji);
}

qsizetype currentUserEmojiCount(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                const QString& companionName, const PlumoraFriendEmoji& emoji)
{
    return std::count_if(transcript.begin(), transcript.end(),
                         [&](const PlumoraMenuDirectChatMessage& message) {
                             return isEmojiFrom(message, PlumoraMenuDirectChatMessage::Sender::currentUser,
                                                companionName, emoji);
                         });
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
