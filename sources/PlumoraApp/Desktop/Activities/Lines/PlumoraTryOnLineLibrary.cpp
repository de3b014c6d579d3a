#include "PlumoraApp/Desktop/Activities/Lines/PlumoraTryOnLineLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/AccessoryLineNames.h"
#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

namespace plumora::PlumoraTryOnLineLibrary {

namespace {

constexpr CommentaryLineItem tryOn[] = {
    {"Ooh — how do I look?"},
    {"This might be my new favorite. What do you think?"},
    {"A whole new look, and I am into it."},
    {"Do a little spin with me — I love this one."},
    {"Okay, this suits me, right? Right?"},
    {"Hmm, wasn't sure at first, but it's growing on me."},
    {"Bold choice — and honestly, I kind of love it."},
    {"Tell me the truth: is this a good look on me?"},
    {"New fit, new me. I feel great."},
    {"Not totally sold yet, but I'll happily wear it for you."},
    {"Consider this the new signature {name} look."},
    {"{name}, reporting for duty in a brand-new outfit."},
};

constexpr std::string_view tryOnFallback = "Ooh — how do I look?";

} // namespace

QString line(const QString& accessory, const QString& companionName, RandomSource& random)
{
    Q_UNUSED(accessory)
    const CommentaryInsertion insertions[] = {{"name", AccessoryLineNames::companionName(companionName)}};
    const QStringList lines = CommentaryLines::cleanedUnique(CommentaryLines::resolved(tryOn, insertions));
    return CommentaryLines::drawn(lines, random).value_or(CommentaryLines::text(tryOnFallback));
}

} // namespace plumora::PlumoraTryOnLineLibrary
