#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace plumora {

// The two rooms of the community chat. The raw value is also the channel's id.
enum class PlumoraCommunityChatChannel { general, support };
PLUMORA_JSON_TEXT_ENUM(PlumoraCommunityChatChannel, {PlumoraCommunityChatChannel::general, "general"},
                       {PlumoraCommunityChatChannel::support, "support"})

namespace PlumoraCommunityChatChannels {
QString title(PlumoraCommunityChatChannel channel);
QString subtitle(PlumoraCommunityChatChannel channel);
} // namespace PlumoraCommunityChatChannels

struct PlumoraCommunityChatAuthor
{
    // The author's user id.
    QString id;
    QString displayName;
    std::optional<QUrl> avatarURL;

    // What the generated avatar is drawn from: the id, or the name when there is no id.
    QString avatarSeed() const { return id.isEmpty() ? displayName : id; }
    // The author as a guest-like profile for the shared avatar view: the id, name and picture,
    // nothing else.
    PlumoraUserProfile avatarProfile() const
    {
        PlumoraUserProfile profile;
        profile.id = id;
        profile.displayName = displayName;
        profile.avatarURL = avatarURL;
        profile.setAuthProviders(std::nullopt, {});
        return profile;
    }

    bool operator==(const PlumoraCommunityChatAuthor&) const = default;
};

struct PlumoraCommunityChatMessage
{
    QUuid id;
    PlumoraCommunityChatChannel channel = PlumoraCommunityChatChannel::general;
    PlumoraCommunityChatAuthor author;
    // As posted.
    QString body;
    // When the backend created it.
    QDateTime createdAt;

    bool operator==(const PlumoraCommunityChatMessage&) const = default;
};

} // namespace plumora
