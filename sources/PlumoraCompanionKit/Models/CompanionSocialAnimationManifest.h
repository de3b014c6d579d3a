#pragma once

// Clips of the friends features: sending an emoji, presenting it on a friend's desktop and
// delivering a gift.

#include "PlumoraCompanionKit/Models/ManifestCoding.h"

#include <QSet>

namespace plumora {

// The clip for one emoji. Readers take the first entry whose emojiID matches exactly.
struct CompanionEmojiAnimationManifest
{
    QString emojiID;
    QString animation;
    // Presentation time in seconds, used when greater than zero.
    std::optional<double> holdDuration;

    friend bool operator==(const CompanionEmojiAnimationManifest&, const CompanionEmojiAnimationManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionEmojiAnimationManifest;
        return std::tuple{manifest::field("emojiID", &M::emojiID), manifest::field("animation", &M::animation),
            manifest::field("holdDuration", &M::holdDuration)};
    }
};

struct CompanionFriendEmojiSendAnimationManifest
{
    std::vector<CompanionEmojiAnimationManifest> pickup;
    std::vector<CompanionEmojiAnimationManifest> departing;

    friend bool operator==(const CompanionFriendEmojiSendAnimationManifest&, const CompanionFriendEmojiSendAnimationManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionFriendEmojiSendAnimationManifest;
        return std::tuple{manifest::field("pickup", &M::pickup), manifest::field("departing", &M::departing)};
    }
};

struct CompanionFriendEmojiReceiveAnimationManifest
{
    std::vector<CompanionEmojiAnimationManifest> presentation;

    friend bool operator==(const CompanionFriendEmojiReceiveAnimationManifest&, const CompanionFriendEmojiReceiveAnimationManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionFriendEmojiReceiveAnimationManifest;
        return std::tuple{manifest::field("presentation", &M::presentation)};
    }
};

// Courier clips (carrying, drop, exit) come from the sender's pack; receiving and celebration
// clips from the receiver's own pack.
struct CompanionFriendGiftDeliveryAnimationManifest
{
    QString carryingAnimation;
    std::optional<QString> dropAnimation;
    std::optional<QString> exitAnimation;
    std::optional<QString> receivingAnimation;
    std::optional<QString> celebrationAnimation;

    friend bool operator==(const CompanionFriendGiftDeliveryAnimationManifest&, const CompanionFriendGiftDeliveryAnimationManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionFriendGiftDeliveryAnimationManifest;
        return std::tuple{manifest::field("carryingAnimation", &M::carryingAnimation),
            manifest::field("dropAnimation", &M::dropAnimation), manifest::field("exitAnimation", &M::exitAnimation),
            manifest::field("receivingAnimation", &M::receivingAnimation),
            manifest::field("celebrationAnimation", &M::celebrationAnimation)};
    }
};

struct CompanionSocialAnimationManifest
{
    std::optional<CompanionFriendEmojiSendAnimationManifest> friendEmojiSend;
    std::optional<CompanionFriendEmojiReceiveAnimationManifest> friendEmojiReceive;
    std::optional<CompanionFriendGiftDeliveryAnimationManifest> friendGiftDelivery;

    // The clip names this section contributes to the animation set's referenced names.
    void insertAnimationNames(QSet<QString>& names) const;

    friend bool operator==(const CompanionSocialAnimationManifest&, const CompanionSocialAnimationManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionSocialAnimationManifest;
        return std::tuple{manifest::field("friendEmojiSend", &M::friendEmojiSend),
            manifest::field("friendEmojiReceive", &M::friendEmojiReceive),
            manifest::field("friendGiftDelivery", &M::friendGiftDelivery)};
    }
};

} // namespace plumora
