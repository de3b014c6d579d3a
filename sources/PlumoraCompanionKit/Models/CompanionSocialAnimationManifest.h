#pragma once

// Clips of the friends features: sending an emoji, presenting it on a friend's desktop and
// delivering a gift.

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QSet>

namespace plumora {

// The clip for one emoji. Readers take the first entry whose emojiID matches exactly.
struct CompanionEmojiAnimationManifest
{
    QString emojiID;
    QString animation;
    // Presentation time in seconds, used when greater than zero.
    std::optional<double> holdDuration;

    friend bool operator==(const CompanionEmojiAnimationManifest&,
                           const CompanionEmojiAnimationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionEmojiAnimationManifest;
        return std::tuple{record::field("emojiID", &M::emojiID), record::field("animation", &M::animation),
                          record::field("holdDuration", &M::holdDuration)};
    }
};

struct CompanionFriendEmojiSendAnimationManifest
{
    std::vector<CompanionEmojiAnimationManifest> pickup;
    std::vector<CompanionEmojiAnimationManifest> departing;

    friend bool operator==(const CompanionFriendEmojiSendAnimationManifest&,
                           const CompanionFriendEmojiSendAnimationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionFriendEmojiSendAnimationManifest;
        return std::tuple{record::field("pickup", &M::pickup), record::field("departing", &M::departing)};
    }
};

struct CompanionFriendEmojiReceiveAnimationManifest
{
    std::vector<CompanionEmojiAnimationManifest> presentation;

    friend bool operator==(const CompanionFriendEmojiReceiveAnimationManifest&,
                           const CompanionFriendEmojiReceiveAnimationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionFriendEmojiReceiveAnimationManifest;
        return std::tuple{record::field("presentation", &M::presentation)};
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

    friend bool operator==(const CompanionFriendGiftDeliveryAnimationManifest&,
                           const CompanionFriendGiftDeliveryAnimationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionFriendGiftDeliveryAnimationManifest;
        return std::tuple{record::field("carryingAnimation", &M::carryingAnimation),
                          record::field("dropAnimation", &M::dropAnimation),
                          record::field("exitAnimation", &M::exitAnimation),
                          record::field("receivingAnimation", &M::receivingAnimation),
                          record::field("celebrationAnimation", &M::celebrationAnimation)};
    }
};

struct CompanionSocialAnimationManifest
{
    std::optional<CompanionFriendEmojiSendAnimationManifest> friendEmojiSend;
    std::optional<CompanionFriendEmojiReceiveAnimationManifest> friendEmojiReceive;
    std::optional<CompanionFriendGiftDeliveryAnimationManifest> friendGiftDelivery;

    // The clip names this section contributes to the animation set's referenced names.
    void insertAnimationNames(QSet<QString>& names) const;

    friend bool operator==(const CompanionSocialAnimationManifest&,
                           const CompanionSocialAnimationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionSocialAnimationManifest;
        return std::tuple{record::field("friendEmojiSend", &M::friendEmojiSend),
                          record::field("friendEmojiReceive", &M::friendEmojiReceive),
                          record::field("friendGiftDelivery", &M::friendGiftDelivery)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionEmojiAnimationManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionFriendEmojiSendAnimationManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionFriendEmojiReceiveAnimationManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionFriendGiftDeliveryAnimationManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionSocialAnimationManifest);
