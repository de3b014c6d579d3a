#include "PlumoraApp/Desktop/Activities/Lines/PlumoraGiftAccessoryLineLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

namespace plumora::PlumoraGiftAccessoryLineLibrary {

namespace {

constexpr CommentaryLineItem giftLines[] = {
    {"{title}! For me? I love it!"},
    {"Ooh — {title}! Going straight into my collection."},
    {"{title}?! Okay, this is the best gift ever."},
    {"{title}, just for me? Amazing!"},
    {"Look at this — {title}! I have such great taste in friends."},
    {"So thoughtful — {title} is exactly my style."},
    {"{title}! Put it on me, put it on me!"},
    {"My new {titleLowercased}... I can't stop looking at it!"},
};

constexpr std::string_view giftFallback = "What a great gift — I love it!";

} // namespace

QString line(const QString& accessoryTitle, RandomSource& random)
{
    const QString title = CommentaryLines::trimmed(accessoryTitle);
    if (title.isEmpty())
        return CommentaryLines::text(giftFallback);
    const CommentaryInsertion insertions[] = {{"title", title}, {"titleLowercased", title.toLower()}};
    const QStringList lines =
        CommentaryLines::cleanedUnique(CommentaryLines::resolved(giftLines, insertions));
    return CommentaryLines::drawn(lines, random).value_or(CommentaryLines::text(giftFallback));
}

} // namespace plumora::PlumoraGiftAccessoryLineLibrary
