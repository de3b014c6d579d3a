#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"

#include "PlumoraAppSupport/Clock.h"

#include <QUuid>

namespace plumora {

namespace {

PlumoraMenuFriend seedFriend(const QString& handle, const QString& displayName,
                             PlumoraMenuFriendAvailability availability, qint64 giftStreak)
{
    return {.id = handle,
            .displayName = displayName,
            .userID = handle,
            .availability = availability,
            .giftStreak = giftStreak};
}

} // namespace

PlumoraMenuSocialSeedData::PlumoraMenuSocialSeedData(Parts parts) : m_parts(parts) {}

const QList<PlumoraMenuFriend>& PlumoraMenuSocialSeedData::friends()
{
    using Availability = PlumoraMenuFriendAvailability;
    static const QList<PlumoraMenuFriend> rows = {
        seedFriend(QStringLiteral("guest#0001"), QStringLiteral("Guest"), Availability::online, 7),
        seedFriend(QStringLiteral("maren.k#8820"), QStringLiteral("Maren"), Availability::online, 3),
        seedFriend(QStringLiteral("fenna.eth#1337"), QStringLiteral("Fenna"), Availability::offline, 0),
        seedFriend(QStringLiteral("dev.plumora#0001"), QStringLiteral("Dev"), Availability::offline, 12),
        seedFriend(QStringLiteral("mochi.fan#7777"), QStringLiteral("Mochi"), Availability::online, 1),
    };
    return rows;
}

const QHash<QString, QList<PlumoraMenuDirectChatMessage>>&
PlumoraMenuSocialSeedData::directMessagesByFriendID() const
{
    if (!m_directMessages) {
        using Sender = PlumoraMenuDirectChatMessage::Sender;
        const QDateTime builtAt = m_parts.clock.now();
        const auto line = [&](const QString& body, Sender sender) {
            return PlumoraMenuDirectChatMessage{
                QUuid::createUuid(), PlumoraMenuDirectChatPayload::fromBody(body), builtAt, sender};
        };
        m_directMessages = QHash<QString, QList<PlumoraMenuDirectChatMessage>>{
            {QStringLiteral("guest#0001"),
             {line(QStringLiteral("Send me a gift \U0001F381"), Sender::friendUser)}},
            {QStringLiteral("maren.k#8820"),
             {line(QStringLiteral("How's the new menu shell looking?"), Sender::friendUser)}},
            {QStringLiteral("mochi.fan#7777"),
             {line(QStringLiteral("hi"), Sender::friendUser),
              line(QStringLiteral("hi"), Sender::currentUser)}},
        };
    }
    return *m_directMessages;
}

const QStringList& PlumoraMenuSocialSeedData::giftReplySamples()
{
    static const QStringList samples = {
        QStringLiteral("A gift?? Thank you."),
        QStringLiteral("That landed. You're on a streak now."),
        QStringLiteral("Fablewisp gift delivery is elite."),
        QStringLiteral("Received. Sending grateful energy back."),
    };
    return samples;
}

const QStringList& PlumoraMenuSocialSeedData::emojiReplySamples()
{
    static const QStringList samples = {
        QStringLiteral("Received! Thank you."),
        QStringLiteral("That made me laugh."),
        QStringLiteral("Fablewisp delivery service is too strong."),
        QStringLiteral("Right back at you."),
    };
    return samples;
}

const QStringList& PlumoraMenuSocialSeedData::directReplySamples()
{
    static const QStringList samples = {
        QStringLiteral("Hey! I'm here."),        QStringLiteral("That looks good from my side."),
        QStringLiteral("Let's hang out later."), QStringLiteral("Haha nice."),
        QStringLiteral("Cool, keep me posted."),
    };
    return samples;
}

} // namespace plumora
