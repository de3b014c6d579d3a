#include "PlumoraApp/Automation/FriendsAutomationChecks.h"

#include <algorithm>
#include <cmath>

namespace plumora::FriendsAutomationChecks {

namespace {
using Sender = PlumoraMenuDirectChatMessage::Sender;
} // namespace

qint64 remainingSecondsCeiling(double remainingSeconds)
{
    if (!std::isfinite(remainingSeconds) || remainingSeconds <= 0)
        return 0;
    return qint64(std::ceil(remainingSeconds));
}

QStringList transcriptBodies(const QList<PlumoraMenuDirectChatMessage>& transcript)
{
    QStringList bodies;
    bodies.reserve(transcript.size());
    for (const PlumoraMenuDirectChatMessage& message : transcript)
        bodies.append(message.payload.body());
    return bodies;
}

QStringList ownMessageBodiesMatching(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                     const QString& marker)
{
    QStringList bodies;
    for (const PlumoraMenuDirectChatMessage& message : transcript)
        if (message.sender == Sender::currentUser && message.payload.body() == marker)
            bodies.append(marker);
    return bodies;
}

bool transcriptHasExpectedEmojiDelivery(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                        const QString& companionName, const PlumoraFriendEmoji& emoji)
{
    return std::any_of(
        transcript.cbegin(), transcript.cend(), [&](const PlumoraMenuDirectChatMessage& message) {
            if (message.sender != Sender::currentUser)
                return false;
            const auto* delivery =
                std::get_if<PlumoraMenuDirectChatPayload::EmojiDelivery>(&message.payload.value);
            return delivery && delivery->companionName == companionName && delivery->emoji == emoji;
        });
}

} // namespace plumora::FriendsAutomationChecks
