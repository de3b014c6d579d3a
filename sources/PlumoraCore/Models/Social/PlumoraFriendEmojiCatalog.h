#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QList>
#include <QString>

#include <optional>

namespace plumora {

// Who an emoji belongs to: every companion, or one companion family.
enum class PlumoraFriendEmojiVisualOwner { universal, vavad, tibbo, marlo, waddlo, doge };
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendEmojiVisualOwner, {PlumoraFriendEmojiVisualOwner::universal, "universal"},
                       {PlumoraFriendEmojiVisualOwner::vavad, "vavad"},
                       {PlumoraFriendEmojiVisualOwner::tibbo, "tibbo"},
                       {PlumoraFriendEmojiVisualOwner::marlo, "marlo"},
                       {PlumoraFriendEmojiVisualOwner::waddlo, "waddlo"},
                       {PlumoraFriendEmojiVisualOwner::doge, "doge"})

namespace PlumoraFriendEmojiVisualOwners {
// The owner an emoji ID's family prefix ("tibbo_") names, universal for any other ID; whether
// the catalogue has that emoji does not matter.
PlumoraFriendEmojiVisualOwner infer(const QString& emojiID);
} // namespace PlumoraFriendEmojiVisualOwners

// One emoji a companion carries to a friend.
struct PlumoraFriendEmoji
{
    // Stable, lower case; a family's emoji begin with the family's raw value and "_".
    QString id;
    // The emoji as shown, possibly with a variation selector.
    QString symbol;
    // A short English name.
    QString title;
    PlumoraFriendEmojiVisualOwner visualOwner = PlumoraFriendEmojiVisualOwner::universal;

    bool operator==(const PlumoraFriendEmoji&) const = default;

    // An object with "id", "symbol", "title" and "visualOwner"; a missing or null owner is
    // inferred from the ID, an unknown one fails. Writing always gives all four keys.
    static PlumoraFriendEmoji fromJson(const Json& value);
    Json toJson() const;
};

std::size_t qHash(const PlumoraFriendEmoji& emoji, std::size_t seed = 0);

// The built-in emoji, one row per owner in the owner order.
namespace PlumoraFriendEmojiCatalog {

const QList<QList<PlumoraFriendEmoji>>& rows();
// The rows in order, one after another.
const QList<PlumoraFriendEmoji>& all();

// Exact matches; a symbol several owners share gives its first owner's emoji in catalogue order.
std::optional<PlumoraFriendEmoji> emoji(const QString& id);
std::optional<PlumoraFriendEmoji> emojiWithSymbol(const QString& symbol);

// The family whose emoji a companion pack may send; none for a pack of no emoji family.
std::optional<PlumoraFriendEmojiVisualOwner> visualOwner(const std::optional<QString>& companionID);
// The picker's rows for a companion: the universal row, then its family's row if it has one.
QList<QList<PlumoraFriendEmoji>> visibleRows(const std::optional<QString>& companionID);

} // namespace PlumoraFriendEmojiCatalog

} // namespace plumora
