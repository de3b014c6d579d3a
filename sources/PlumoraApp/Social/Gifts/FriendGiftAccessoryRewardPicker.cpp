#include "PlumoraApp/Social/Gifts/FriendGiftAccessoryRewardPicker.h"

#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"

#include <QCryptographicHash>

namespace plumora::FriendGiftAccessoryRewardPicker {

namespace {

quint64 bigEndianWord(const QByteArray& bytes, int offset)
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Commoner variations come up more often.
quint64 rarityWeight(CompanionAccessoryRarity rarity)
{
    switch (rarity) {
    case CompanionAccessoryRarity::common:
        return 32;
    case CompanionAccessoryRarity::uncommon:
        return 16;
    case CompanionAccessoryRarity::rare:
        return 8;
    case CompanionAccessoryRarity::epic:
        return 4;
    case CompanionAccessoryRarity::legendary:
        return 2;
    case CompanionAccessoryRarity::mythic:
        return 1;
    }
    return 1;
}

const CompanionAccessoryColorVariationManifest*
weightedVariation(const std::vector<CompanionAccessoryColorVariationManifest>& variations, quint64 word)
{
    if (variations.empty())
        return nullptr;
    quint64 total = 0;
    for (const auto& variation : variations)
        total += rarityWeight(variation.rarity);
    quint64 point = word % total;
    for (const auto& variation : variations) {
        const quint64 weight = rarityWeight(variation.rarity);
        if (point < weight)
            return &variation;
        point -= weight;
    }
    return &variations.back();
}

} // namespace

std::optional<PlumoraFriendGiftAccessoryReward>
randomFriendGiftAccessoryReward(const QUuid& giftID, const QString& packID,
                                const CompanionAccessoryCatalog* catalog)
{
    if (packID.isEmpty() || !catalog || catalog->accessories.empty())
        return std::nullopt;
    const QByteArray digest = QCryptographicHash::hash(
        giftID.toString(QUuid::WithoutBraces).toUpper().toUtf8(), QCryptographicHash::Sha256);
    const auto& accessory = catalog->accessories.at(bigEndianWord(digest, 0) % catalog->accessories.size());
    PlumoraFriendGiftAccessoryReward reward{.packID = packID,
                                            .accessoryID = accessory.id,
                                            .accessoryDisplayName = accessory.displayName,
                                            .fallbackSymbolName = QStringLiteral("sparkles")};
    if (const auto* variation = weightedVariation(accessory.colorVariations, bigEndianWord(digest, 8))) {
        reward.variationID = variation->id;
        reward.variationDisplayName = variation->displayName;
    }
    return reward;
}

} // namespace plumora::FriendGiftAccessoryRewardPicker
