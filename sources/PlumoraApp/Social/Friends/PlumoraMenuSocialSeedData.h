#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

class Clock;

// The sample friends, transcripts and replies the friends feature shows while no hosted roster
// applies (a guest, or before sign-in). Built once per launch: the transcripts take fresh message
// IDs and the clock's time when they are first asked for, and keep them from then on.
class PlumoraMenuSocialSeedData
{
public:
    struct Parts
    {
        const Clock& clock;
    };
    explicit PlumoraMenuSocialSeedData(Parts parts);

    // Five rows; each one's userID is its id.
    static const QList<PlumoraMenuFriend>& friends();
    // Transcripts by seed row id; rows without one have an empty transcript.
    const QHash<QString, QList<PlumoraMenuDirectChatMessage>>& directMessagesByFriendID() const;

    // What a seed friend answers after a gift, after an emoji (each followed by a space and the
    // emoji's symbol), and after a text message.
    static const QStringList& giftReplySamples();
    static const QStringList& emojiReplySamples();
    static const QStringList& directReplySamples();

private:
    Parts m_parts;
    mutable std::optional<QHash<QString, QList<PlumoraMenuDirectChatMessage>>> m_directMessages;
};

} // namespace plumora
