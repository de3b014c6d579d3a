#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace plumora {

// Where the desktop chat composer sends: the companion, one friend of the roster (direct chat)
// or a community channel. Equal when the kind and its payload are equal.
class DesktopChatTarget
{
public:
    // `friendChat` stands for the friend case; `friend` is a C++ keyword.
    enum class Kind { companion, friendChat, community };

    static DesktopChatTarget companion() { return DesktopChatTarget(Kind::companion, {}, {}); }
    // `friendID` is the friend's roster row id.
    static DesktopChatTarget friendChat(const QString& friendID)
    {
        return DesktopChatTarget(Kind::friendChat, friendID, {});
    }
    static DesktopChatTarget community(PlumoraCommunityChatChannel channel)
    {
        return DesktopChatTarget(Kind::community, {}, channel);
    }

    DesktopChatTarget() = default; // the companion

    Kind kind() const { return m_kind; }
    // The roster row id, for a friend target only.
    std::optional<QString> friendID() const
    {
        return m_kind == Kind::friendChat ? std::optional<QString>(m_friendID) : std::nullopt;
    }
    // The channel, for a community target only.
    std::optional<PlumoraCommunityChatChannel> channel() const
    {
        return m_kind == Kind::community ? std::optional(m_channel) : std::nullopt;
    }

    // "companion", "friend:" + the friend id, or "community:" + the channel's raw value.
    QString id() const;

    friend bool operator==(const DesktopChatTarget&, const DesktopChatTarget&) = default;
    friend size_t qHash(const DesktopChatTarget& target, size_t seed = 0) { return qHash(target.id(), seed); }

private:
    DesktopChatTarget(Kind kind, QString friendID, PlumoraCommunityChatChannel channel)
        : m_kind(kind), m_friendID(std::move(friendID)), m_channel(channel)
    {
    }

    Kind m_kind = Kind::companion;
    QString m_friendID;
    PlumoraCommunityChatChannel m_channel = PlumoraCommunityChatChannel::general;
};

} // namespace plumora

template <> struct std::hash<plumora::DesktopChatTarget>
{
    size_t operator()(const plumora::DesktopChatTarget& target) const noexcept { return qHash(target); }
};
