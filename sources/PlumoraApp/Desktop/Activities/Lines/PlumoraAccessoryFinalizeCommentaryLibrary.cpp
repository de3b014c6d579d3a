#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAccessoryFinalizeCommentaryLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/AccessoryLineNames.h"
#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

namespace plumora::PlumoraAccessoryFinalizeCommentaryLibrary {

namespace {

// After everything was taken off, naming the accessory put on, and a remark on the look.

constexpr CommentaryLineItem bare[] = {
    {"Back to just me — no accessories today"},
    {"Feeling a little bare without anything on"},
    {"And… everything's off. Au naturel it is"},
    {"Stripped it all back — simple and clean"},
    {"Going accessory-free — back to basics"},
    {"Whoa, feeling breezy without my accessories"},
    {"No extras today? I feel oddly free"},
    {"Took it all off — just {name}, nothing added"},
    {"Bare and proud, honestly"},
    {"Just {name} as nature intended — no accessories"},
};

constexpr CommentaryLineItem named[] = {
    {"That {accessory} looks awesome"},           {"Loving how the {accessory} turned out"},
    {"The {accessory} really pulls it together"}, {"Okay, the {accessory} is a keeper"},
    {"That {accessory} suits me so well"},        {"I feel great in this {accessory}"},
    {"The {accessory} was the perfect touch"},    {"Not gonna lie, the {accessory} is a whole vibe"},
    {"{name} plus a {accessory} — unstoppable"},  {"{name} is officially rocking the {accessory}"},
};

constexpr CommentaryLineItem generic[] = {
    {"Love this new look"},
    {"New fit, feeling good"},
    {"This look really suits you"},
    {"Okay, this is a whole new me and I love it"},
    {"Feeling pretty great in this outfit"},
    {"This one's a keeper — great call"},
    {"New look, same great company"},
    {"I could get used to dressing up like this"},
    {"{name}, reporting for duty in a brand-new outfit"},
    {"Consider this the new signature {name} look"},
};

// Said when a list comes out empty; the named line falls back to its first template.
constexpr std::string_view bareFallback = "Back to just me — no accessories";
constexpr std::string_view genericFallback = "Love this new look";

QString drawnLine(std::span<const CommentaryLineItem> items, std::span<const CommentaryInsertion> insertions,
                  RandomSource& random, const QString& fallback)
{
    const QStringList lines = CommentaryLines::cleanedUnique(CommentaryLines::resolved(items, insertions));
    return CommentaryLines::drawn(lines, random).value_or(fallback);
}

} // namespace

QString bareLine(const QString& companionName, RandomSource& random)
{
    const CommentaryInsertion insertions[] = {{"name", AccessoryLineNames::companionName(companionName)}};
    return drawnLine(bare, insertions, random, CommentaryLines::text(bareFallback));
}

QString namedLine(const QString& accessoryDisplayName, const QString& companionName, RandomSource& random)
{
    const CommentaryInsertion insertions[] = {{"accessory", accessoryDisplayName},
                                              {"name", AccessoryLineNames::companionName(companionName)}};
    const QString fallback = CommentaryLines::resolved(named[0], insertions).value_or(QString());
    return drawnLine(named, insertions, random, fallback);
}

QString genericLine(const QString& companionName, RandomSource& random)
{
    const CommentaryInsertion insertions[] = {{"name", AccessoryLineNames::companionName(companionName)}};
    return drawnLine(generic, insertions, random, CommentaryLines::text(genericFallback));
}

} // namespace plumora::PlumoraAccessoryFinalizeCommentaryLibrary
