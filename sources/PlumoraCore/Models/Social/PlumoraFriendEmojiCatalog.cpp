#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/CompanionFamilies.h"

namespace plumora {

namespace {

using Owner = PlumoraFriendEmojiVisualOwner;

struct CatalogEntry
{
    const char16_t* id;
    const char16_t* symbol;
    const char16_t* title;
    Owner owner;
};

// In owner order, and within an owner in the order the picker shows them.
constexpr CatalogEntry kCatalog[] = {
    {u"heart", u"\u2764\uFE0F", u"Heart", Owner::universal},
    {u"fire", u"\U0001F525", u"Fire", Owner::universal},
    {u"laughing", u"\U0001F602", u"Laughing", Owner::universal},
    {u"thumbs_up", u"\U0001F44D", u"Thumbs Up", Owner::universal},
    {u"vavad_heart", u"\U0001F90E", u"Vavad Heart", Owner::vavad},
    {u"vavad_spiral", u"\U0001F300", u"Vavad Spiral", Owner::vavad},
    {u"vavad_sunglasses", u"\U0001F60E", u"Vavad Poker Face", Owner::vavad},
    {u"vavad_sweat", u"\U0001F605", u"Vavad Sweat", Owner::vavad},
    {u"tibbo_angry", u"\U0001F624", u"Tibbo Angry", Owner::tibbo},
    {u"tibbo_heart", u"\U0001F60D", u"Tibbo Heart Eyes", Owner::tibbo},
    {u"tibbo_question", u"\u2753", u"Tibbo Question", Owner::tibbo},
    {u"tibbo_sad", u"\U0001F97A", u"Tibbo Sad", Owner::tibbo},
    {u"marlo_celebrating", u"\U0001F389", u"Marlo Celebrating", Owner::marlo},
    {u"marlo_poker_face", u"\U0001F610", u"Marlo Deadpan", Owner::marlo},
    {u"marlo_saluting", u"\U0001FAE1", u"Marlo Saluting", Owner::marlo},
    {u"marlo_surprised", u"\U0001F62E", u"Marlo Surprised", Owner::marlo},
    {u"waddlo_angry", u"\U0001F624", u"Waddlo Angry", Owner::waddlo},
    {u"waddlo_laughing", u"\U0001F602", u"Waddlo Laughing", Owner::waddlo},
    {u"waddlo_sad", u"\U0001F97A", u"Waddlo Sad", Owner::waddlo},
    {u"waddlo_sunglasses", u"\U0001F60E", u"Waddlo Sunglasses", Owner::waddlo},
    {u"waddlo_surprised", u"\U0001F62E", u"Waddlo Surprised", Owner::waddlo},
    {u"doge_angry", u"\U0001F624", u"Doge Angry", Owner::doge},
    {u"doge_laughing", u"\U0001F602", u"Doge Laughing", Owner::doge},
    {u"doge_meme", u"\U0001F415", u"Doge Meme", Owner::doge},
    {u"doge_sad", u"\U0001F97A", u"Doge Sad", Owner::doge},
    {u"doge_sunglasses", u"\U0001F60E", u"Doge Sunglasses", Owner::doge},
    {u"doge_surprised", u"\U0001F62E", u"Doge Surprised", Owner::doge},
};

QList<QList<PlumoraFriendEmoji>> buildRows()
{
    QList<QList<PlumoraFriendEmoji>> rows;
    for (Owner owner : allCases<Owner>) {
        QList<PlumoraFriendEmoji> row;
        for (const CatalogEntry& entry : kCatalog)
            if (entry.owner == owner)
                row.append({QString::fromUtf16(entry.id), QString::fromUtf16(entry.symbol),
                            QString::fromUtf16(entry.title), entry.owner});
        rows.append(row);
    }
    return rows;
}

// The object as written, the owner still optional.
struct StoredEmoji
{
    QString id;
    QString symbol;
    QString title;
    std::optional<Owner> visualOwner;

    bool operator==(const StoredEmoji&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("id", &StoredEmoji::id),
                          record::field("symbol", &StoredEmoji::symbol),
                          record::field("title", &StoredEmoji::title),
                          record::field("visualOwner", &StoredEmoji::visualOwner)};
    }
};

} // namespace

namespace PlumoraFriendEmojiVisualOwners {

PlumoraFriendEmojiVisualOwner infer(const QString& emojiID)
{
    for (Owner owner : allCases<Owner>)
        if (owner != Owner::universal && emojiID.startsWith(rawValue(owner) + u'_'))
            return owner;
    return Owner::universal;
}

} // namespace PlumoraFriendEmojiVisualOwners

PlumoraFriendEmoji PlumoraFriendEmoji::fromJson(const Json& value)
{
    const auto stored = record::decodeRecord<StoredEmoji>(value);
    return {stored.id, stored.symbol, stored.title,
            stored.visualOwner.value_or(PlumoraFriendEmojiVisualOwners::infer(stored.id))};
}

Json PlumoraFriendEmoji::toJson() const
{
    return record::encodeRecord(StoredEmoji{id, symbol, title, visualOwner});
}

std::size_t qHash(const PlumoraFriendEmoji& emoji, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(emoji.id);
    hasher.add(emoji.symbol);
    hasher.add(emoji.title);
    hasher.add(emoji.visualOwner);
    return hasher.value();
}

namespace PlumoraFriendEmojiCatalog {

const QList<QList<PlumoraFriendEmoji>>& rows()
{
    static const QList<QList<PlumoraFriendEmoji>> rows = buildRows();
    return rows;
}

const QList<PlumoraFriendEmoji>& all()
{
    static const QList<PlumoraFriendEmoji> all = [] {
        QList<PlumoraFriendEmoji> flat;
        for (const auto& row : rows())
            flat.append(row);
        return flat;
    }();
    return all;
}

std::optional<PlumoraFriendEmoji> emoji(const QString& id)
{
    for (const PlumoraFriendEmoji& candidate : all())
        if (candidate.id == id)
            return candidate;
    return std::nullopt;
}

std::optional<PlumoraFriendEmoji> emojiWithSymbol(const QString& symbol)
{
    for (const PlumoraFriendEmoji& candidate : all())
        if (candidate.symbol == symbol)
            return candidate;
    return std::nullopt;
}

std::optional<PlumoraFriendEmojiVisualOwner> visualOwner(const std::optional<QString>& companionID)
{
    const auto family = companionID ? CompanionFamilies::familyID(*companionID) : std::nullopt;
    const auto owner = family ? fromRawValue<Owner>(*family) : std::nullopt;
    if (owner == Owner::universal)
        return std::nullopt;
    return owner;
}

QList<QList<PlumoraFriendEmoji>> visibleRows(const std::optional<QString>& companionID)
{
    const auto owner = visualOwner(companionID);
    QList<QList<PlumoraFriendEmoji>> visible;
    for (const auto& row : rows()) {
        QList<PlumoraFriendEmoji> kept;
        for (const PlumoraFriendEmoji& candidate : row)
            if (candidate.visualOwner == Owner::universal || candidate.visualOwner == owner)
                kept.append(candidate);
        if (!kept.isEmpty())
            visible.append(kept);
    }
    return visible;
}

} // namespace PlumoraFriendEmojiCatalog

} // namespace plumora
