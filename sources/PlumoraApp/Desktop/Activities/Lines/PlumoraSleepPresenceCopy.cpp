#include "PlumoraApp/Desktop/Activities/Lines/PlumoraSleepPresenceCopy.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace plumora::PlumoraSleepPresenceCopy {

namespace {

// Plain ASCII throughout: each "..." is three full stops.
constexpr std::array<std::string_view, 77> sleepSounds = {
    "ZzZzZzzzzzz",
    "zzz... zzz... zzz...",
    "Zzz...",
    "zZzZzZz...",
    "... snort!",
    "honk-shoo... zzz...",
    "honk... shoo... honk...",
    "snrrt... zzz...",
    "pffft... zzz...",
    "snuffle... zzz...",
    "snuf... snuf... zzz...",
    "hnnngk... shoo...",
    "tiny snores...",
    "little honk... zzz...",
    "pfoo... pfoo... zzz...",
    "mrrrp... zzz...",
    "mweep... zzz...",
    "mmrph...",
    "mlem... zzz...",
    "mrr... mrr...",
    "nyeh... zzz...",
    "ehehe... zzz...",
    "mm... mmm...",
    "brrr... cozy...",
    "purr... zzz...",
    "purrrrrr...",
    "dozy little mmm...",
    "sleepy murmur... zzz...",
    "tiny snooze noises...",
    "soft little sigh...",
    "dreamy hum... zzz...",
    "gentle wheeze... zzz...",
    "whisper snore...",
    "itty bitty snore...",
    "mm... five more minutes...",
    "no no... that's MY cloud...",
    "hehe... tickles...",
    "mm... moon snack...",
    "zz... blanket fort...",
    "hmm... cloud crumbs...",
    "zz... marshmallow moon...",
    "mm... warm soup...",
    "the stars are... so fluffy...",
    "shh... the fish are singing...",
    "no wait... come back pancake...",
    "mm... giant pillow...",
    "the moon is... made of cheese...",
    "hehe... floaty...",
    "shhh... secret nap club...",
    "mm... infinite blanket...",
    "zz... wiggle... zzz...",
    "zz... soft boing...",
    "shuffle... zzz...",
    "roll... thud... zzz...",
    "wiggle wiggle... zzz...",
    "scootch... zzz...",
    "flop... zzz...",
    "nuzzle... zzz...",
    "tuck tuck... zzz...",
    "eepy little zzz...",
    "eep... nap patrol...",
    "so eepy...",
    "maximum eepy...",
    "eepy mode engaged...",
    "eep...",
    "smol snooze...",
    "tiny zzz...",
    "baby snore...",
    "lil dreamboat...",
    "mrr... cozy mission...",
    "zzz... blanket burrito...",
    "snug as a bug... zzz...",
    "toasty... zzz...",
    "warm and fuzzy... zzz...",
    "cozy cocoon... zzz...",
    "nest mode... zzz...",
    "pillow fort secured...",
};

constexpr std::array<std::string_view, 10> sleepTransitions = {
    "Nap time...",
    "Good idea... a little rest...",
    "Getting sleepy...",
    "Okay... nap time...",
    "Mmm... rest sounds nice...",
    "Eepy... shutting down...",
    "Gonna close my eyes for a bit...",
    "Thanks... I'll take a nap...",
    "Nighty night...",
    "So cozy... zzz incoming...",
};

QStringList textLines(std::span<const std::string_view> lines)
{
    QStringList result;
    result.reserve(qsizetype(lines.size()));
    for (const std::string_view line : lines)
        result.append(CommentaryLines::text(line));
    return result;
}

QDateTime randomlyAfter(const QDateTime& now, double minimumSeconds, double maximumSeconds,
                        RandomSource& random)
{
    const double seconds = random.uniform(minimumSeconds, maximumSeconds);
    return now.addMSecs(qint64(std::llround(seconds * 1000)));
}

// A sleep line other than the previous one, each as likely.
QString nextSleepCommentary(const std::optional<QString>& previous, RandomSource& random)
{
    QStringList candidates = sleepSoundLibrary();
    if (previous)
        candidates.removeAll(*previous);
    if (candidates.isEmpty())
        candidates = sleepSoundLibrary();
    return *CommentaryLines::drawn(candidates, random);
}

SleepCommentaryCycleState nextSleepCycle(const std::optional<QString>& currentMessage,
                                         const std::optional<QString>& lastMessage,
                                         const std::optional<QDateTime>& visibleUntil,
                                         const std::optional<QDateTime>& nextShowAt, const QDateTime& now,
                                         RandomSource& random)
{
    if (isSleepSound(currentMessage)) {
        if (visibleUntil && now < *visibleUntil)
            return {currentMessage, lastMessage ? lastMessage : currentMessage, visibleUntil, std::nullopt};
        return {std::nullopt, currentMessage, std::nullopt,
                randomlyAfter(now, hiddenMinimumSeconds, hiddenMaximumSeconds, random)};
    }
    if (nextShowAt && now < *nextShowAt)
        return {std::nullopt, lastMessage, std::nullopt, nextShowAt};
    const QString line = nextSleepCommentary(lastMessage, random);
    return {line, line, randomlyAfter(now, visibleMinimumSeconds, visibleMaximumSeconds, random),
            std::nullopt};
}

} // namespace

const QStringList& sleepSoundLibrary()
{
    static const QStringList lines = textLines(sleepSounds);
    return lines;
}

const QStringList& sleepTransitionLibrary()
{
    static const QStringList lines = textLines(sleepTransitions);
    return lines;
}

bool isSleepSound(const std::optional<QString>& message)
{
    return message && sleepSoundLibrary().contains(*message);
}

SleepCommentaryCycleState nextNotchSleepCycle(const std::optional<QString>& currentMessage,
                                              const std::optional<QString>& lastMessage,
                                              const std::optional<QDateTime>& visibleUntil,
                                              const std::optional<QDateTime>& nextShowAt,
                                              const QDateTime& now, RandomSource& random)
{
    return nextSleepCycle(currentMessage, lastMessage, visibleUntil, nextShowAt, now, random);
}

SleepCommentaryCycleState nextDesktopSleepCycle(const std::optional<QString>& currentMessage,
                                                const std::optional<QString>& lastMessage,
                                                const std::optional<QDateTime>& visibleUntil,
                                                const std::optional<QDateTime>& nextShowAt,
                                                const QDateTime& now, RandomSource& random)
{
    return nextSleepCycle(currentMessage, lastMessage, visibleUntil, nextShowAt, now, random);
}

} // namespace plumora::PlumoraSleepPresenceCopy
