#include "PlumoraApp/Menu/Pages/Friends/FriendsDevReceive.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"
#include "PlumoraApp/Social/Gifts/FriendGiftPreviewWardrobe.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomChoice.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"

namespace plumora {

FriendsDevReceive::FriendsDevReceive(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    connect(&m_parts.wardrobe, &FriendGiftPreviewWardrobe::changed, this, &FriendsDevReceive::sendersChanged);
    connect(&m_parts.companionScene, &CompanionSceneModel::packsChanged, this,
            &FriendsDevReceive::sendersChanged);
}

QStringList FriendsDevReceive::senderNames() const
{
    return m_parts.wardrobe.devGiftPreviewCompanionNames();
}

int FriendsDevReceive::senderIndex() const
{
    return m_parts.wardrobe.devGiftPreviewSelectedCompanionIndex();
}

void FriendsDevReceive::chooseSender(int index)
{
    if (m_parts.menu.devTabEnabled())
        m_parts.wardrobe.setDevGiftPreviewCompanionAt(index);
}

QString FriendsDevReceive::devSenderCompanionDisplayName() const
{
    const QString id = m_parts.wardrobe.devGiftPreviewSelectedCompanionID();
    for (const CompanionPack& pack : m_parts.companionScene.packs())
        if (pack.id() == id)
            return pack.displayName();
    return id;
}

void FriendsDevReceive::devReceiveGiftFromFriend(const QString& friendID)
{
    const std::optional<PlumoraMenuFriend> row = m_parts.roster.row(friendID);
    if (!m_parts.menu.devTabEnabled() || !row)
        return;
    m_parts.giftPreview.previewFriendGiftDelivery(PlumoraDevFriendGiftPreviewPreset::delivering);
    m_parts.status.setStatusMessage(row->displayName + QStringLiteral("'s ") +
                                    devSenderCompanionDisplayName() +
                                    QStringLiteral(" is bringing you a gift — hold to open"));
}

void FriendsDevReceive::devReceiveEmojiFromFriend(const QString& friendID)
{
    const std::optional<PlumoraMenuFriend> row = m_parts.roster.row(friendID);
    if (!m_parts.menu.devTabEnabled() || !row)
        return;
    const QString companionID = m_parts.wardrobe.devGiftPreviewSelectedCompanionID();
    QList<PlumoraFriendEmoji> choices;
    for (const QList<PlumoraFriendEmoji>& pickerRow : PlumoraFriendEmojiCatalog::visibleRows(companionID))
        choices.append(pickerRow);
    const std::optional<std::size_t> picked = uniformChoiceIndex(std::size_t(choices.size()), m_parts.random);
    if (!picked) {
        m_parts.status.setStatusMessage(QStringLiteral("No emoji available for ") +
                                        devSenderCompanionDisplayName());
        return;
    }
    const PlumoraFriendEmoji& emoji = choices.at(qsizetype(*picked));
    previewFriendEmojiReceive(emoji.id, companionID, row->displayName);
    m_parts.status.setStatusMessage(row->displayName + QStringLiteral("'s ") +
                                    devSenderCompanionDisplayName() + QStringLiteral(" is bringing you ") +
                                    emoji.symbol);
}

void FriendsDevReceive::previewFriendEmojiReceive(const QString& emojiID,
                                                  const std::optional<QString>& senderPackID,
                                                  const QString& senderDisplayName)
{
    const std::optional<PlumoraFriendEmoji> emoji = PlumoraFriendEmojiCatalog::emoji(emojiID);
    if (!emoji) {
        m_parts.status.setStatusMessage(QStringLiteral("Unknown emoji ") + emojiID);
        return;
    }
    const CompanionPack* sender = nullptr;
    if (senderPackID)
        for (const CompanionPack& pack : m_parts.companionScene.packs())
            if (pack.id() == *senderPackID) {
                sender = &pack;
                break;
            }
    if (!sender)
        sender = m_parts.companionScene.selectedPack();

    PlumoraFriendEmojiReceiveDeliveryRequest request;
    request.delivery.friendshipID = QUuid::createUuid();
    request.delivery.friendUserID = QUuid::createUuid();
    request.delivery.messageID = QUuid::createUuid();
    request.delivery.createdAt = m_parts.clock.now();
    request.delivery.senderCompanionID = sender ? sender->id() : QStringLiteral("zuva");
    request.delivery.senderCompanionName = sender ? sender->displayName() : QStringLiteral("Companion");
    request.delivery.emoji = *emoji;
    request.id = request.delivery.messageID;
    request.friendID = QStringLiteral("dev.emoji.preview");
    request.senderDisplayName = senderDisplayName;
    m_parts.emojiReceive.previewFriendEmojiReceive(request);
}

} // namespace plumora
