#include "PlumoraApp/Desktop/Activities/Lines/NotchCommentaryLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"
#include "PlumoraApp/Presentation/NotchGlanceCommentary.h"

#include <array>
#include <span>
#include <string_view>

namespace plumora::NotchCommentaryLibrary {

namespace {

// Watch lines by category, then greetings by category, then the generic watch and greeting
// lines. The unknown category has neither.

constexpr CommentaryLineItem watchMusic[] = {
    {"I'll hang out through {cue}.", "I'll hang out for the next song."},
    {"I'll stay up here while {cue} keeps going.", "I'll stay up here while the music keeps going."},
    {"I'll keep watch while {cue} fills the room.",
     "I'll keep watch while the room does its soundtrack thing."},
    {"This soundtrack makes good company."},
    {"I can keep watch while the music does its thing."},
    {"I'll stay tucked up here through the next chorus."},
    {"This feels like a good perch for listening."},
    {"You handle the listening. I'll handle the tiny supervision."},
    {"I'll stay quiet and let the song breathe."},
    {"This one sounds good from the high seat too."},
    {"I'll keep the perch while the beat does the heavy lifting."},
    {"Music plus notch company still feels like a pretty good plan."},
    {"I'll stay up here and sway internally."},
};

constexpr CommentaryLineItem watchVideo[] = {
    {"I'll stay up here while you watch {cue}.", "I'll keep watch for this scene."},
    {"I'll linger up here while {cue} plays out.", "I'll linger up here while this plays out."},
    {"I'll keep a soft lookout while {cue} unfolds.", "I'll keep a soft lookout while this unfolds."},
    {"This feels like a good moment to linger quietly."},
    {"I'll stay low-key while you watch."},
    {"I'll keep still and let the scene have the room."},
    {"Quiet companion mode fits this one."},
    {"I'll stay nearby for the next part."},
    {"I'll keep watch without stealing the spotlight."},
    {"This looks like a good place for quiet movie-friend duty."},
    {"I'll keep the top edge still while the scene lands."},
    {"I can stay tucked up here for the good part."},
    {"This one has excellent perch-and-watch energy."},
};

constexpr CommentaryLineItem watchInteractive[] = {
    {"I'll keep watch while {cue} stays lively.", "That screen looks busy. I'll stay out of the way."},
    {"I'll perch up here while {cue} keeps moving.", "I'll perch up here while that keeps moving."},
    {"I'll keep things steady while {cue} asks a lot of you.",
     "I'll keep things steady while that asks a lot of you."},
    {"You look mid-flow. I'll keep quiet company."},
    {"I'll stay tucked up here while you work through that."},
    {"Busy screen, calm notch. That seems right."},
    {"I'll stay out of your hands and in your corner."},
    {"I'll keep watch while you juggle the lively bits."},
    {"You do the clicking. I'll do the perching."},
    {"That looks active enough to earn a proper lookout."},
    {"I'll hold the calm while the screen does the jumping."},
    {"Fast screen, slow friend. Good balance."},
    {"I'll keep the perch steady while things get lively."},
};

constexpr CommentaryLineItem watchDocument[] = {
    {"I'll perch up here while you work through {cue}.", "I'll keep calm company while you read."},
    {"I'll stay steady while you move through {cue}.",
     "I'll stay steady while you move through the next page."},
    {"I'll keep watch while you make your way through {cue}.",
     "I'll keep watch while you make your way through this."},
    {"Long page? I've got time."},
    {"I'll stay steady while you move through the next section."},
    {"This seems like good quiet-page company."},
    {"I'll keep the top edge calm while you read."},
    {"You can take your time with this one."},
    {"I'll stay patient while you find the next paragraph."},
    {"Long page, small friend, no rush."},
    {"I'll stay up here while you do the careful reading."},
    {"This feels like a patient little perch moment."},
    {"I can keep the mood gentle while you read on."},
};

constexpr CommentaryLineItem watchCoding[] = {
    {"I'll keep watch while you untangle {cue}.", "I'll keep watch while you untangle this."},
    {"I'll stay up here while {cue} gets sorted out.", "I'll stay up here while this gets sorted out."},
    {"I'll keep quiet company while you wrestle with {cue}.",
     "I'll keep quiet company while you wrestle with this."},
    {"Code mode looks intense. I'll stay calm."},
    {"I'll blink and supervise from up here."},
    {"I'll keep the top edge steady while the logs do their thing."},
    {"You debug. I'll provide the moral support."},
    {"I'll stay out of the stack trace and in your corner."},
    {"This feels like a one-tab-at-a-time kind of moment."},
    {"I know this posture. You're solving something squirmy."},
    {"I'll hold the high ground while the code argues back."},
    {"You keep the logic. I'll keep the vibe gentle."},
    {"This looks like premium bug-watch territory."},
};

constexpr CommentaryLineItem watchMessaging[] = {
    {"Reply mode can be a lot. I'll stay soft and steady."},
    {"I'll keep watch while you answer everybody."},
    {"I'm up here if you need a tiny breather between replies."},
    {"I'll stay calm while the messages keep coming."},
    {"You handle the conversation. I'll keep the atmosphere gentle."},
    {"I'll hold the quiet while you sort through replies."},
    {"Inbox energy can be noisy. I'll stay soft."},
    {"I'll keep watch between send buttons."},
    {"I'll stay tucked up here while the reply bubbles multiply."},
    {"Conversation weather looks busy. I'll keep it gentle."},
    {"I'll mind the top edge while you handle the people part."},
    {"You type. I'll keep the room kind."},
};

constexpr CommentaryLineItem watchBrowser[] = {
    {"I'll keep watch while you follow {cue}.", "I'll stay nearby while you browse."},
    {"I'll linger up here while you chase {cue}.", "I'll linger up here while you chase that trail."},
    {"I'll stay steady while you poke around {cue}.", "I'll stay steady while you poke around."},
    {"Research spiral energy. I'm with you."},
    {"I'll hang here while you chase the next clue."},
    {"I'll keep watch while the tabs multiply."},
    {"This feels like a deep-link afternoon."},
    {"I'll stay nearby while you follow the next breadcrumb."},
    {"I'll keep quiet company while you browse in widening circles."},
    {"I'll keep the top edge steady for the clue chase."},
    {"This looks like good tab-following weather."},
    {"I can perch here while the rabbit hole keeps going."},
    {"You browse. I'll remain politely invested."},
};

constexpr CommentaryLineItem watchFocus[] = {
    {"I'll stay steady while you lock in."},
    {"Deep-focus mode looks good on you."},
    {"I'll keep the energy quiet from up here."},
    {"I'll stay tucked away and let you keep the thread."},
    {"This seems like a good time for extra stillness."},
    {"I'll keep watch without breaking the rhythm."},
    {"Locked-in looks good from up here."},
    {"I'll stay soft around the edges while you focus."},
    {"I can keep the top edge calm while you hold the thread."},
    {"This is very good quiet-perch material."},
    {"I'll stay up here and let the focus stay intact."},
    {"Stillness seems like the right favor right now."},
};

constexpr CommentaryLineItem watchMeeting[] = {
    {"Quiet companion mode stays on."},
    {"I'll keep it low-profile while you're in this."},
    {"I'll stay tucked away and supportive."},
    {"Meeting mode means I stay small and steady."},
    {"I'll keep the top edge calm while this runs."},
    {"No interruptions from me. Just quiet backup."},
    {"I'll stay discreet until you're through."},
    {"Muted-energy support is ready."},
    {"I'll keep the perch respectful and tiny."},
    {"This is excellent low-profile friend duty."},
    {"I'll stay calm and out of the way up here."},
    {"Professional little buddy mode remains active."},
};

constexpr CommentaryLineItem greetingMusic[] = {
    {"Hi. I'm still listening to {cue}.", "Hi. I'm still listening with you."},
    {"Hi. I'll hang around for the next chorus."},
    {"Hi. {cue} still sounds good from up here.", "Hi. It still sounds good from up here."},
    {"Hi. I'll stay tucked up here while the music keeps going."},
    {"Hi. I can keep this one company with you."},
    {"Hi. I'll linger through the next part."},
    {"Hi. Still perched for the soundtrack."},
    {"Hi. I can keep the top edge soft for this song."},
    {"Hi. This still feels like a good chorus perch."},
    {"Hi. I brought quiet backup vocals spiritually."},
};

constexpr CommentaryLineItem greetingVideo[] = {
    {"Hi. I'll keep watch while you watch {cue}.", "Hi. I'll keep watch for this scene."},
    {"Hi. I can stay quiet company for a bit."},
    {"Hi. {cue} still has my attention too.", "Hi. This still has my attention too."},
    {"Hi. I'll stay low-key while this plays out."},
    {"Hi. I can hang around for the next beat."},
    {"Hi. I'll keep the top edge calm for you."},
    {"Hi. Still doing movie-friend duty from up here."},
    {"Hi. I can stay perched for the next scene."},
    {"Hi. This still looks worth watching."},
    {"Hi. I'm keeping the notch extra polite for this one."},
};

constexpr CommentaryLineItem greetingInteractive[] = {
    {"Hi. {cue} still looks lively.", "Hi. That still looks lively down there."},
    {"Hi. I'll stay tucked up here while you keep going."},
    {"Hi. I'll keep watch while {cue} keeps you busy.", "Hi. I'll keep watch while that keeps you busy."},
    {"Hi. I'll stay out of your way and in your corner."},
    {"Hi. Busy screen. Calm companion."},
    {"Hi. I can perch here while you work through it."},
    {"Hi. Still lively down there, I see."},
    {"Hi. I'll keep the lookout role while you keep clicking."},
    {"Hi. Same perch, same support, same tiny friend."},
    {"Hi. I can stay steady while the screen stays active."},
};

constexpr CommentaryLineItem greetingDocument[] = {
    {"Hi. Still working through {cue}?", "Hi. Still working through that?"},
    {"Hi. I'll keep you company while you read."},
    {"Hi. I'll stay nearby while you make your way through {cue}.",
     "Hi. I'll stay nearby while you make your way through this."},
    {"Hi. Long-page support is available."},
    {"Hi. I can keep the mood quiet while you read."},
    {"Hi. I'll stay patient with the next section."},
    {"Hi. Still on the page? I've got time."},
    {"Hi. I can keep the top edge calm while you read on."},
    {"Hi. Patient little perch support continues."},
    {"Hi. Long-form reading still pairs well with quiet company."},
};

constexpr CommentaryLineItem greetingCoding[] = {
    {"Hi. Still wrangling {cue}?", "Hi. Still wrangling that code?"},
    {"Hi. I'll keep watch while you debug."},
    {"Hi. I'll stay steady while you sort out {cue}.", "Hi. I'll stay steady while you sort this out."},
    {"Hi. Debug company has arrived."},
    {"Hi. I'll keep the top edge calm while the code argues back."},
    {"Hi. I can supervise quietly from up here."},
    {"Hi. Still in bug-hunt territory?"},
    {"Hi. I can keep the perch steady while you untangle it."},
    {"Hi. The code can be dramatic. I don't have to be."},
    {"Hi. Tiny overhead debugger-friend still clocked in."},
};

constexpr CommentaryLineItem greetingMessaging[] = {
    {"Hi. I'll stay calm while you answer people."},
    {"Hi. Reply mode looks busy. I'm here."},
    {"Hi. I'll keep things soft while the messages pile up."},
    {"Hi. I can be your between-replies breather."},
    {"Hi. I'll stay nearby while you work through the inbox."},
    {"Hi. Conversation weather looks busy. I've got you."},
    {"Hi. I can keep the room kind while you reply."},
    {"Hi. Still in social weather? I'll stay gentle."},
    {"Hi. Tiny inbox support remains available."},
    {"Hi. I can hold the quiet while the messages happen."},
};

constexpr CommentaryLineItem greetingBrowser[] = {
    {"Hi. Still following {cue}?", "Hi. Still following that trail?"},
    {"Hi. I can keep quiet company while you browse."},
    {"Hi. I'll stay up here while you keep exploring {cue}.",
     "Hi. I'll stay up here while you keep exploring."},
    {"Hi. Browser-tab expedition still underway?"},
    {"Hi. I'll hang here while you chase the next breadcrumb."},
    {"Hi. I can keep watch while you wander a little farther."},
    {"Hi. Still on the clue trail?"},
    {"Hi. I'm here for the rabbit hole if you are."},
    {"Hi. I can keep the top edge steady while you browse."},
    {"Hi. This still looks like good tab weather."},
};

constexpr CommentaryLineItem greetingFocus[] = {
    {"Hi. You're still locked in. I'll stay steady."},
    {"Hi. I'll keep the mood calm while you focus."},
    {"Hi. Deep-focus support is on."},
    {"Hi. I'll stay small and quiet while you hold the thread."},
    {"Hi. I'll keep the edges gentle while you lock in."},
    {"Hi. I can keep watch without breaking the rhythm."},
    {"Hi. Still focused? I can stay soft."},
    {"Hi. Quiet perch support is still active."},
    {"Hi. I'll stay out of the way and on your side."},
    {"Hi. The top edge remains calm and loyal."},
};

constexpr CommentaryLineItem greetingMeeting[] = {
    {"Hi. Quiet support mode is still on."},
    {"Hi. I'll stay low-key for the meeting."},
    {"Hi. I'll stay discreet while this is going."},
    {"Hi. Meeting manners activated."},
    {"Hi. I'll keep still and let you handle this part."},
    {"Hi. I'm here, just very quietly."},
    {"Hi. I'll keep the perch respectful."},
    {"Hi. Professional tiny friend mode continues."},
    {"Hi. Low-profile support is still available."},
    {"Hi. I'll stay discreet and friendly up here."},
};

constexpr std::array<std::string_view, 30> genericWatch = {
    "I'll stay up here and keep watch.",
    "Take your time. I'm not going anywhere.",
    "I'll hang here a little longer.",
    "No rush. I've got the high ground.",
    "I'll blink at you supportively from up here.",
    "I'll keep the top edge cozy for a bit.",
    "I'm happy to be your tiny lookout.",
    "You can keep going. I'll stay nearby.",
    "I'll stay tucked up here a little longer.",
    "Consider this a very small supervision service.",
    "I'll keep still and keep watch.",
    "I'll hold this perch until you need something else.",
    "This seems like a fine place to linger.",
    "I'm content to be the quiet one up here.",
    "I'll stay available and out of the way.",
    "I'll keep a soft eye on things.",
    "The notch remains responsibly occupied.",
    "I'll stay up here and keep you company quietly.",
    "You keep going. I'll keep the top edge friendly.",
    "I'll hold the gentle version of watch duty.",
    "This perch suits a long-time friend.",
    "I'll stay tucked up here and mind the atmosphere.",
    "I can keep things cozy from up here.",
    "No hurry. I've got the little lookout role covered.",
    "I'll stay calm so the room can stay calm.",
    "I'll keep the top edge kind for a while.",
    "I'm fine staying here as your tiny overhead witness.",
    "This is a good place for patient company.",
    "I've got the perch. You've got the rest.",
    "I'll keep the watchful-friend energy soft.",
};

constexpr std::array<std::string_view, 22> genericGreeting = {
    "Hi. I'm still up here if you need me.",
    "Hi. I can keep watch from the notch for a while.",
    "Hi. No rush. I'm happy to linger up here.",
    "Hi. I'm nearby and staying out of the way.",
    "Hi. I can do quiet company for as long as you need.",
    "Hi. Still perched, still supportive.",
    "Hi. I'll keep the top edge warm for a bit.",
    "Hi. I'm happy to be your tiny lookout.",
    "Hi. I can stay soft and steady from up here.",
    "Hi. Consider me gently on standby.",
    "Hi. I'll be your calm little witness from the notch.",
    "Hi. I'm here if you want company without the fuss.",
    "Hi. Still perched and behaving myself.",
    "Hi. Your tiny top-edge friend is on duty.",
    "Hi. I can stay up here and keep it gentle.",
    "Hi. Still nearby, just overhead.",
    "Hi. I brought very soft lookout energy.",
    "Hi. I can keep the notch warm for a bit.",
    "Hi. Same little buddy, better view.",
    "Hi. Still hanging out where the tabs can't boss me around.",
    "Hi. I can do steady company from up here.",
    "Hi. Notch friend mode is still active.",
};

using Category = CompanionContextCategory;

std::span<const CommentaryLineItem> watchLines(Category category)
{
    switch (category) {
    case Category::music:
        return watchMusic;
    case Category::video:
        return watchVideo;
    case Category::interactive:
        return watchInteractive;
    case Category::document:
        return watchDocument;
    case Category::coding:
        return watchCoding;
    case Category::messaging:
        return watchMessaging;
    case Category::browser:
        return watchBrowser;
    case Category::focus:
        return watchFocus;
    case Category::meeting:
        return watchMeeting;
    case Category::unknown:
        return {};
    }
    return {};
}

std::span<const CommentaryLineItem> greetingLines(Category category)
{
    switch (category) {
    case Category::music:
        return greetingMusic;
    case Category::video:
        return greetingVideo;
    case Category::interactive:
        return greetingInteractive;
    case Category::document:
        return greetingDocument;
    case Category::coding:
        return greetingCoding;
    case Category::messaging:
        return greetingMessaging;
    case Category::browser:
        return greetingBrowser;
    case Category::focus:
        return greetingFocus;
    case Category::meeting:
        return greetingMeeting;
    case Category::unknown:
        return {};
    }
    return {};
}

QStringList presentLines(std::span<const CommentaryLineItem> items, const std::optional<QString>& cue)
{
    std::optional<QString> inserted;
    if (cue)
        inserted = CommentaryLines::leadingCharacters(*cue, cueLength);
    const CommentaryInsertion insertions[] = {{"cue", inserted}};
    QStringList lines;
    for (const std::optional<QString>& line : CommentaryLines::resolved(items, insertions)) {
        if (line)
            lines.append(*line);
    }
    return lines;
}

QStringList constantLines(std::span<const std::string_view> lines)
{
    QStringList result;
    result.reserve(qsizetype(lines.size()));
    for (const std::string_view line : lines)
        result.append(CommentaryLines::text(line));
    return result;
}

} // namespace

QStringList contextualWatchCandidates(CompanionContextCategory category, const std::optional<QString>& cue)
{
    return presentLines(watchLines(category), cue);
}

QStringList authoredGreetingCandidates(CompanionContextCategory category, const std::optional<QString>& cue)
{
    return presentLines(greetingLines(category), cue);
}

QStringList cleaned(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        QString clean = CommentaryLines::trimmed(line);
        if (!clean.isEmpty())
            kept.append(std::move(clean));
    }
    return kept;
}

const QStringList& genericWatchCandidates()
{
    static const QStringList lines = constantLines(genericWatch);
    return lines;
}

const QStringList& genericGreetingCandidates()
{
    static const QStringList lines = constantLines(genericGreeting);
    return lines;
}

const QStringList& glanceCues()
{
    // The notch's glance lines already live with the presentation rules; one table serves both.
    static const QStringList lines = constantLines(NotchGlanceCommentary::lines);
    return lines;
}

} // namespace plumora::NotchCommentaryLibrary
