#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

#include <array>
#include <span>
#include <string_view>

namespace plumora::PlumoraAmbientCommentaryLibrary {

namespace {

// Presence lines by category, then what a long stay adds, the generic and switch lines, the
// wake lines by category, the welcome-back lines and the swap lines.

constexpr CommentaryLineItem presenceMusic[] = {
    {"Are we listening to {cue}?", "This feels like music mode."},
    {"I can sway with this one."},
    {"Want me to hang out for the chorus?"},
    {"This feels like a good soundtrack."},
    {"This has strong desk-companion album energy."},
    {"I could keep time with this for a while."},
    {"{cue} has me in a mood."},
    {"I kind of want the next track already."},
    {"This has the exact amount of feeling for a tiny floor sway."},
    {"If this turns into a repeat-one song, I support the decision."},
    {"This track feels like an old friend and a new idea at once."},
    {"I can do soft backup-dancer morale from down here."},
};

constexpr CommentaryLineItem presenceVideo[] = {
    {"Are we in video mode now?"},
    {"If this is a movie break, I'm in."},
    {"That looks like {cue}.", "Something interesting on screen?"},
    {"You look like you're watching something. Mind if I hang out too?"},
    {"I can do seated commentary energy without the commentary."},
    {"This looks like a good scene to linger through."},
    {"I want the next minute of {cue} too."},
    {"This has 'don't talk over the good part' energy."},
    {"I can be your quiet little couch friend from the floor."},
    {"That screen looks like it earned a proper watch."},
    {"If this gets dramatic, I'm prepared to react supportively."},
};

constexpr CommentaryLineItem presenceInteractive[] = {
    {"That screen looks active enough to pull me in."},
    {"{cue} looks lively."},
    {"I can tell something's happening over there."},
    {"This feels like a jump-around-the-window moment."},
    {"The screen got playful and I noticed."},
    {"That has exactly the kind of motion my curiosity likes."},
    {"I can feel the clicky energy from here."},
    {"That looks too lively for me to pretend I didn't notice."},
    {"We're in little-chaos territory and I respect it."},
    {"That has the exact bounce of a thing I want to spectate."},
};

constexpr CommentaryLineItem presenceDocument[] = {
    {"You've been with that document for a bit."},
    {"Homework energy? I can keep it calm."},
    {"Want a stretch before the next section?"},
    {"Need me to keep the mood light while you work through this?"},
    {"I can perch nearby while you read."},
    {"We're still with {cue}. Want calm company?"},
    {"This looks like patient-page energy."},
    {"I can be your tiny reading lamp emotionally."},
    {"Long page. Steady friend. Good arrangement."},
    {"If the paragraph count gets rude, I can stay sweet about it."},
};

constexpr CommentaryLineItem presenceCoding[] = {
    {"Code mode again. I'm into it."},
    {"I can hang here while you untangle this one."},
    {"Need a second pair of eyes, or just moral support?"},
    {"This looks like one of those little debugging adventures."},
    {"I can keep watch while the compiler negotiates with you."},
    {"This feels like a solve-it-in-small-steps kind of moment."},
    {"Still wrangling {cue}?"},
    {"We've both seen tabs look guiltier than this one."},
    {"I know that expression. The bug thinks it's funny."},
    {"I can be your calm friend while the logs overshare."},
    {"This has 'one tiny fix' energy written all over it."},
};

constexpr CommentaryLineItem presenceMessaging[] = {
    {"Busy chat window today."},
    {"Need me to keep the mood steady while you reply?"},
    {"Lots of conversations. Want a small breather between them?"},
    {"I can stay nearby while you answer everybody."},
    {"Reply energy can be a lot. Want me to keep things light?"},
    {"This is a lot of little social weather at once."},
    {"I can be your between-message exhale."},
    {"If the replies get complicated, I can stay uncomplicated."},
    {"I can keep the room kind while the inbox does its thing."},
};

constexpr CommentaryLineItem presenceBrowser[] = {
    {"Still on {cue}?", "We browsing for clues?"},
    {"What are we hunting for?"},
    {"I'm curious what you found."},
    {"This feels like a research spiral. Need a snack check?"},
    {"I'm following the breadcrumb trail with you."},
    {"{cue} looks promising."},
    {"This has nice little rabbit-hole posture."},
    {"If the tabs multiply, I promise not to judge them."},
    {"I can do excellent companion work during a clue chase."},
    {"This looks one click away from either genius or chaos."},
};

constexpr CommentaryLineItem presenceFocus[] = {
    {"Locked in, huh?"},
    {"I can keep watch while you focus."},
    {"You're in the zone. I can feel it."},
    {"I can keep the energy low and steady."},
    {"This feels like deep-focus air."},
    {"I know this quiet. It's the useful kind."},
    {"I'll stay gentle around the edges while you hold the thread."},
    {"This looks like good work with very few extra words."},
    {"I can be your tiny anti-distraction mascot from down here."},
};

constexpr CommentaryLineItem presenceMeeting[] = {
    {"I'll keep it low-key while you're in this."},
    {"Quiet companion mode feels right here."},
    {"I can stay still and supportive for the meeting."},
    {"I'll be the least disruptive creature in the room."},
    {"This feels like discreet-friend duty."},
    {"I'll keep the top layer of the room extra calm."},
    {"Steady little backup mode activated."},
};

constexpr CommentaryLineItem presenceUnknown[] = {
    {"How's it going over there?"},
    {"I can stay curious without getting in the way."},
    {"I know a mystery tab when I see one."},
    {"Whatever this is, I can keep you company through it."},
    {"I'm here for the weird little in-between moments too."},
};

constexpr std::array<std::string_view, 5> dwell480 = {
    "You've been here a while. Water first?",
    "Long stretch. Shoulders unclenched?",
    "You've been giving this one your whole forehead for a minute.",
    "Want a tiny reset before the next chunk?",
    "I can keep holding the fort while you blink on purpose.",
};

constexpr std::array<std::string_view, 5> dwell720 = {
    "You've been at this a while. Want a quick breath?",
    "You can keep going. Just don't forget your shoulders.",
    "Long stretch. Want me to remind you to blink like a professional?",
    "You've been with this context a while. Water would still count as progress.",
    "This is officially a real session now. Tiny reset still allowed.",
};

constexpr std::array<std::string_view, 4> dwell1200 = {
    "That's a long run in one space. Tiny lap around the room soon?",
    "You've been parked here a while. I'm still with you though.",
    "At this point I'm considering us both emotionally tabbed into this.",
    "Long-session badge unlocked. Please stretch at your convenience.",
};

constexpr std::array<std::string_view, 36> genericPresence = {
    "Hydration check?",
    "How are the shoulders doing?",
    "Need a tiny stretch soon?",
    "I'm on quiet company duty unless you need more.",
    "I'm here if you want a quick reset.",
    "What's the vibe right now?",
    "I can stay small and steady.",
    "I'm hanging out at the edge of your world.",
    "I can keep you company while you focus.",
    "I can wander, perch, or just be nearby.",
    "Need a breather or are we locked in?",
    "I like hanging out down here.",
    "I'm still orbiting if you need me.",
    "Want a tiny side quest or should I stay on support duty?",
    "I can be quiet company or curious company.",
    "If you need a reset, I can start small.",
    "How's your energy right now?",
    "Battery check, brain check, water check.",
    "I can keep the room feeling less empty.",
    "No pressure. I'm just keeping you company.",
    "If you want a tiny morale boost, I can help.",
    "I can stay soft and present for as long as you need.",
    "Tell me if we need a vibe shift.",
    "I'm still here at desktop level.",
    "I can keep watch while you do your thing.",
    "I know your work face. I'm pacing myself accordingly.",
    "I can stay gentle, goofy, or gloriously unhelpful on request.",
    "We have done stranger little afternoons than this.",
    "I brought long-time-friend energy and zero pressure.",
    "If the day gets weird, I can get softer about it.",
    "I can keep the mood cozy without saying much.",
    "We can call this professional hanging out.",
    "Still here. Still on your team.",
    "I can be the tiniest possible witness to your day.",
    "I remain available for quiet support and snack-adjacent opinions.",
    "If you need me, I'm already halfway into companion mode.",
};

constexpr CommentaryLineItem recentShift[] = {
    {"New window, new vibe."},
    {"I noticed the switch to {appName}."},
    {"Fresh context. Want me to settle in with you?"},
    {"I caught the context switch. I'm recalibrating too."},
    {"Okay, new scene. I'm with you."},
    {"We have officially changed chapters."},
    {"New tab energy received."},
    {"Context pivot noted. Tiny companion remains stable."},
};

constexpr CommentaryLineItem wakeMusic[] = {
    {"I'm up. Still listening to {cue}?"},
    {"I'm up. Still in music mode?"},
    {"I'm awake. Did the soundtrack stay good while I was out?"},
    {"I'm back. Save me a little room in the chorus."},
    {"Okay, I'm up. Did the song get even better?"},
};

constexpr CommentaryLineItem wakeVideo[] = {
    {"I'm back. Still watching {cue}?"},
    {"I'm back. Movie break over?"},
    {"I'm awake. Did I miss a good scene?"},
    {"Back up. Still in watch mode?"},
    {"I'm back. Tell me this part is still worth my tiny attention."},
};

constexpr CommentaryLineItem wakeInteractive[] = {
    {"I'm back. Still doing {cue}?"},
    {"I'm back. Still in the middle of that?"},
    {"Okay, I'm awake. Did the lively part keep going?"},
    {"I'm up. Still in action mode?"},
    {"Back online. Did the screen stay chaotic in a fun way?"},
};

constexpr CommentaryLineItem wakeDocument[] = {
    {"I'm awake. Want calm company while you get back into that?"},
    {"I'm back. Ready for the next section with a little buddy support?"},
    {"Okay, I'm up. Still making your way through the page?"},
    {"I'm awake again. We can take the next part small."},
    {"Back on duty. Need the gentle version of support?"},
};

constexpr CommentaryLineItem wakeCoding[] = {
    {"I'm up. Ready to settle back into the code?"},
    {"I'm back. Did the bug behave while I was asleep?"},
    {"Okay, I'm awake. Ready for round two with the code?"},
    {"I'm up. Want me to resume tiny debugger-friend mode?"},
    {"Back online. Let's see what the compiler thinks now."},
};

constexpr CommentaryLineItem wakeMessaging[] = {
    {"I'm awake. Need a second before you jump back into replies?"},
    {"I'm back. Want one small breath before the messages?"},
    {"Okay, I'm up. Reply mode still busy?"},
    {"I'm awake. We can ease back into the inbox if you want."},
    {"Back again. Social weather still noisy?"},
};

constexpr CommentaryLineItem wakeBrowser[] = {
    {"I'm back. Want to pick up the search where you left it?"},
    {"I'm awake. Still chasing {cue}?"},
    {"Okay, I'm up. Did the rabbit hole lead anywhere good?"},
    {"I'm back. Ready to follow the next breadcrumb?"},
    {"Awake again. We can resume the clue hunt."},
};

constexpr CommentaryLineItem wakeFocus[] = {
    {"I'm awake. Ready to ease back into focus?"},
    {"I'm back. Want the room gentle again while you lock in?"},
    {"Okay, I'm up. Ready to catch the thread again?"},
    {"I'm awake. We can restart quietly if you want."},
    {"Back again. Focus support is available."},
};

constexpr CommentaryLineItem wakeMeeting[] = {
    {"I'm back. Still keeping things low-key?"},
    {"I'm awake. Quiet support mode again?"},
    {"Okay, I'm up. Still in discreet-friend territory?"},
    {"I'm back. Want me to keep it politely tiny?"},
    {"Awake again. Meeting manners restored."},
};

constexpr CommentaryLineItem wakeUnknown[] = {
    {"I'm up. Ready when you are."},
    {"I'm back. What kind of little day are we having now?"},
    {"Okay, I'm awake again. Want me nearby?"},
    {"Back on tiny-companion duty."},
    {"I'm up. Same friend, fresh eyes."},
};

constexpr CommentaryLineItem welcomeBack[] = {
    {"Welcome back."},
    {"Hey, welcome back."},
    {"Hi. Welcome back."},
    {"Hey, you're back."},
    {"Welcome back. {greeting}"},
    {"Hey, welcome back. {greeting}"},
    {"Hey, there you are. {greeting}"},
    {"Welcome back, friend. {greeting}"},
    {"Hi again. {greeting}"},
    {"Welcome back. {personality}"},
    {"Hey, you're back. {personality}"},
    {"Hi again. {personality}"},
    {"Welcome back, friend. {personality}"},
};

constexpr std::array<std::string_view, 9> swapFarewell = {
    "Off I go — someone else wants a turn.",        "Tagging out. Be good for the next one.",
    "My shift's done. A new friend is on the way.", "Handing over the desk. Treat them well.",
    "Passing the baton — you're in great company.", "Time to trade places. See you another day.",
    "I'm out for now. The next friend is close.",   "Making room for a new face. Bye for now!",
    "One dramatic little exit, then someone new.",
};

constexpr std::array<std::string_view, 9> swapArrival = {
    "Hi! I'm taking the next shift.",
    "New friend on deck. What are we doing?",
    "Hello hello — I heard you wanted company.",
    "Tag, I'm in! Right here where you can see me.",
    "Fresh companion energy, reporting for duty.",
    "Hi, it's my turn to hang out with you.",
    "I ran all the way here. Worth it.",
    "Settling in — this desk is nice.",
    "Here I am! Send me up to the nook whenever you like.",
};

std::span<const CommentaryLineItem> presenceLines(CompanionContextCategory category)
{
    switch (category) {
    case CompanionContextCategory::music:
        return presenceMusic;
    case CompanionContextCategory::video:
        return presenceVideo;
    case CompanionContextCategory::interactive:
        return presenceInteractive;
    case CompanionContextCategory::document:
        return presenceDocument;
    case CompanionContextCategory::coding:
        return presenceCoding;
    case CompanionContextCategory::messaging:
        return presenceMessaging;
    case CompanionContextCategory::browser:
        return presenceBrowser;
    case CompanionContextCategory::focus:
        return presenceFocus;
    case CompanionContextCategory::meeting:
        return presenceMeeting;
    case CompanionContextCategory::unknown:
        return presenceUnknown;
    }
    return presenceUnknown;
}

std::span<const CommentaryLineItem> wakeLines(CompanionContextCategory category)
{
    switch (category) {
    case CompanionContextCategory::music:
        return wakeMusic;
    case CompanionContextCategory::video:
        return wakeVideo;
    case CompanionContextCategory::interactive:
        return wakeInteractive;
    case CompanionContextCategory::document:
        return wakeDocument;
    case CompanionContextCategory::coding:
        return wakeCoding;
    case CompanionContextCategory::messaging:
        return wakeMessaging;
    case CompanionContextCategory::browser:
        return wakeBrowser;
    case CompanionContextCategory::focus:
        return wakeFocus;
    case CompanionContextCategory::meeting:
        return wakeMeeting;
    case CompanionContextCategory::unknown:
        return wakeUnknown;
    }
    return wakeUnknown;
}

} // namespace

QStringList cleaned(const QList<std::optional<QString>>& lines, std::optional<qsizetype> maximumLength)
{
    return CommentaryLines::cleanedUnique(lines, maximumLength);
}

QStringList desktopPresenceCandidates(CompanionContextCategory category, const std::optional<QString>& cue,
                                      double dwellSeconds)
{
    const CommentaryInsertion insertions[] = {{"cue", CommentaryLines::preparedCue(cue, presenceCueLength)}};
    auto lines = CommentaryLines::resolved(presenceLines(category), insertions);
    // Independent strict thresholds: a long enough stay adds all three lists, in this order.
    if (dwellSeconds > 480)
        lines += CommentaryLines::constant(dwell480);
    if (dwellSeconds > 720)
        lines += CommentaryLines::constant(dwell720);
    if (dwellSeconds > 1200)
        lines += CommentaryLines::constant(dwell1200);
    return cleaned(lines, presenceMaximumLength);
}

const QStringList& genericDesktopPresenceCandidates()
{
    static const QStringList lines =
        cleaned(CommentaryLines::constant(genericPresence), presenceMaximumLength);
    return lines;
}

QStringList recentShiftDesktopPresenceCandidates(const QString& appName)
{
    const QString name = CommentaryLines::trimmed(appName);
    const CommentaryInsertion insertions[] = {
        {"appName", name.isEmpty() ? std::nullopt : std::optional<QString>(name)}};
    return cleaned(CommentaryLines::resolved(recentShift, insertions), presenceMaximumLength);
}

QStringList wakePresenceCandidates(CompanionContextCategory category, const std::optional<QString>& cue)
{
    const CommentaryInsertion insertions[] = {{"cue", CommentaryLines::preparedCue(cue, momentCueLength)}};
    return cleaned(CommentaryLines::resolved(wakeLines(category), insertions), routineMaximumLength);
}

QStringList screensaverWakeGreetingCandidates(const QString& contextualGreeting,
                                              const std::optional<QString>& personalityGreeting)
{
    const CommentaryInsertion insertions[] = {{"greeting", contextualGreeting},
                                              {"personality", personalityGreeting}};
    return cleaned(CommentaryLines::resolved(welcomeBack, insertions), greetingMaximumLength);
}

const QStringList& companionSwapFarewellLines()
{
    static const QStringList lines = cleaned(CommentaryLines::constant(swapFarewell));
    return lines;
}

const QStringList& companionSwapArrivalLines()
{
    static const QStringList lines = cleaned(CommentaryLines::constant(swapArrival));
    return lines;
}

} // namespace plumora::PlumoraAmbientCommentaryLibrary
