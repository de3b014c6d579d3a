#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiPackRouting.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <array>
#include <cmath>

namespace plumora::PlumoraFriendEmojiPackRouting {

namespace {

const CompanionSocialAnimationManifest* social(const CompanionPack* pack)
{
    if (!pack || !pack->animations() || !pack->animations()->social)
        return nullptr;
    return &*pack->animations()->social;
}

const CompanionEmojiAnimationManifest* firstFor(const std::vector<CompanionEmojiAnimationManifest>& entries,
                                                const QString& emojiID)
{
    for (const CompanionEmojiAnimationManifest& entry : entries)
        if (entry.emojiID == emojiID)
            return &entry;
    return nullptr;
}

const CompanionEmojiAnimationManifest* departingEntry(const CompanionPack* pack, const QString& emojiID)
{
    const auto* lists = social(pack);
    return lists && lists->friendEmojiSend ? firstFor(lists->friendEmojiSend->departing, emojiID) : nullptr;
}

const CompanionEmojiAnimationManifest* presentationEntry(const CompanionPack* pack, const QString& emojiID)
{
    const auto* lists = social(pack);
    return lists && lists->friendEmojiReceive ? firstFor(lists->friendEmojiReceive->presentation, emojiID)
                                              : nullptr;
}

// A character's own emoji: its pack word and these endings.
struct Character
{
    QString packWord;
    std::array<const char*, 4> endings;
};

QHash<QString, QHash<QString, QString>> makeApprovedTable()
{
    const std::array<Character, 3> characters = {{
        {QStringLiteral("vavad"), {"heart", "spiral", "sunglasses", "sweat"}},
        {QStringLiteral("tibbo"), {"angry", "heart", "question", "sad"}},
        {QStringLiteral("marlo"), {"celebrating", "poker_face", "saluting", "surprised"}},
    }};
    const std::array<const char*, 4> shared = {"heart", "fire", "laughing", "thumbs_up"};
    QHash<QString, QHash<QString, QString>> table;
    for (std::size_t row = 0; row < characters.size(); ++row) {
        const QString& word = characters[row].packWord;
        const QString prefix = word + QStringLiteral("_notch_emoji_");
        QHash<QString, QString> clips;
        for (const char* emoji : shared)
            clips.insert(QLatin1String(emoji), prefix + QLatin1String(emoji));
        for (std::size_t owner = 0; owner < characters.size(); ++owner)
            for (const char* ending : characters[owner].endings) {
                const QString emojiID = characters[owner].packWord + u'_' + QLatin1String(ending);
                // The first two characters call each other "friend" in their clip names.
                const bool pairedFriend = (row == 0 && owner == 1) || (row == 1 && owner == 0);
                clips.insert(emojiID, pairedFriend
                                          ? prefix + QStringLiteral("friend_") + QLatin1String(ending)
                                          : prefix + emojiID);
            }
        table.insert(word, clips);
    }
    return table;
}

} // namespace

const QHash<QString, QHash<QString, QString>>& approvedReceiverPresentationAnimationsByCompanionID()
{
    static const QHash<QString, QHash<QString, QString>> table = makeApprovedTable();
    return table;
}

std::optional<QString> senderDepartingClipName(const CompanionPack* pack, const QString& emojiID)
{
    if (const auto* entry = departingEntry(pack, emojiID))
        return entry->animation;
    return std::nullopt;
}

std::optional<TravelVariant> preferredTravelVariant(const CompanionPack* pack)
{
    if (!pack || !pack->animations())
        return std::nullopt;
    const CompanionMovementAnimationsManifest& movement = pack->animations()->movement;
    if (!movement.run.empty())
        return TravelVariant{DesktopTravelPace::run, movement.run.front()};
    if (!movement.trot.empty())
        return TravelVariant{DesktopTravelPace::trot, movement.trot.front()};
    if (!movement.walk.empty())
        return TravelVariant{DesktopTravelPace::walk, movement.walk.front()};
    return std::nullopt;
}

std::optional<NativeSpinePlayback> senderPickupPlayback(const CompanionPack* pack, const QString& emojiID)
{
    if (const auto* lists = social(pack); lists && lists->friendEmojiSend)
        if (const auto* entry = firstFor(lists->friendEmojiSend->pickup, emojiID))
            return NativeSpinePlayback::single(entry->animation, false);
    if (!pack || !pack->animations() || pack->animations()->pickup.empty())
        return std::nullopt;
    const CompanionPickupVariantManifest& variant = pack->animations()->pickup.front();
    NativeSpineTrackPlayback track{.trackIndex = 0,
                                   .animationName = variant.up,
                                   .loops = false,
                                   .timeScale = 1,
                                   .queued = {{.animationName = variant.idle, .loops = true, .delay = 0}}};
    return NativeSpinePlayback{.tracks = {std::move(track)}};
}

std::optional<QString> senderDepartureAnimationName(const CompanionPack* pack, const QString& emojiID)
{
    if (const auto clip = senderDepartingClipName(pack, emojiID))
        return clip;
    if (const auto variant = preferredTravelVariant(pack))
        return variant->second.animation;
    return std::nullopt;
}

std::optional<QString> receiverPresentationAnimationName(const CompanionPack* pack,
                                                         const QString& senderCompanionID,
                                                         const QString& emojiID)
{
    if (const auto* entry = presentationEntry(pack, emojiID))
        return entry->animation;
    const auto& table = approvedReceiverPresentationAnimationsByCompanionID();
    const auto row = table.constFind(senderCompanionID);
    if (row == table.constEnd())
        return std::nullopt;
    const auto clip = row->constFind(emojiID);
    if (clip == row->constEnd() || !pack || !pack->animations())
        return std::nullopt;
    // An approved clip the pack never refers to is not in its skeleton.
    if (!pack->animations()->referencedAnimationNames().contains(*clip))
        return std::nullopt;
    return *clip;
}

std::optional<double> receiverPresentationHoldDuration(const CompanionPack* pack, const QString& emojiID)
{
    const auto* entry = presentationEntry(pack, emojiID);
    if (!entry || !entry->holdDuration || !std::isfinite(*entry->holdDuration) || *entry->holdDuration <= 0)
        return std::nullopt;
    return *entry->holdDuration;
}

} // namespace plumora::PlumoraFriendEmojiPackRouting
