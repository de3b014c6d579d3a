#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QString>

#include <optional>

namespace plumora {

// One reward reveal: a box the user holds to open, then the reward (a part, a completed
// accessory, an ember chest, tokens). Identified by the key of the grant it belongs to.
struct PlumoraRewardRevealContent
{
    enum class Kind { questPart, milestoneChest, duplicateTokens, assembly };

    Kind kind = Kind::questPart;
    QString title;
    // An image asset (the accessory ID for part and accessory reveals); absent: the symbol only.
    std::optional<QString> iconAssetName;
    // The system symbol shown without an image asset.
    QString fallbackSymbol;
    // Part progress, present only when the builder knew it at the moment of the reward.
    std::optional<qint64> partProgressBefore;
    std::optional<qint64> partProgressAfter;
    std::optional<qint64> partTarget;
    // Absent when the reward brings no tokens.
    std::optional<qint64> tokenAmount;
    QString idempotencyKey;

    bool operator==(const PlumoraRewardRevealContent&) const = default;
    static constexpr auto jsonFields()
    {
        using R = PlumoraRewardRevealContent;
        return std::tuple{record::field("kind", &R::kind),
                          record::field("title", &R::title),
                          record::field("iconAssetName", &R::iconAssetName),
                          record::field("fallbackSymbol", &R::fallbackSymbol),
                          record::field("partProgressBefore", &R::partProgressBefore),
                          record::field("partProgressAfter", &R::partProgressAfter),
                          record::field("partTarget", &R::partTarget),
                          record::field("tokenAmount", &R::tokenAmount),
                          record::field("idempotencyKey", &R::idempotencyKey)};
    }
};

PLUMORA_JSON_TEXT_ENUM(PlumoraRewardRevealContent::Kind,
                       {PlumoraRewardRevealContent::Kind::questPart, "questPart"},
                       {PlumoraRewardRevealContent::Kind::milestoneChest, "milestoneChest"},
                       {PlumoraRewardRevealContent::Kind::duplicateTokens, "duplicateTokens"},
                       {PlumoraRewardRevealContent::Kind::assembly, "assembly"})

PLUMORA_JSON_RECORD_EXTERN(PlumoraRewardRevealContent);

} // namespace plumora
