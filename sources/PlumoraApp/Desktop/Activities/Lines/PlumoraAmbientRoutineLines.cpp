#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

#include <array>
#include <span>
#include <string_view>

namespace plumora::PlumoraAmbientCommentaryLibrary {

namespace {

// The desktop routines' lines by category: recharge, sit, hop and expressive hold. Categories
// that share a pool name it in the lookups below.

constexpr std::array<std::string_view, 4> rechargeMusic = {
    "Tiny nap. Wake me for the next chorus.",
    "Quick little recharge between songs.",
    "I'm taking a beat-sized nap.",
    "Save me the good part. I'm recharging for one minute.",
};

constexpr std::array<std::string_view, 4> rechargeVideo = {
    "I'll do a tiny recharge between scenes.",
    "Wake me if the plot does something wild.",
    "Quick little movie-friend nap.",
    "I'm taking an intermission-sized recharge.",
};

constexpr std::array<std::string_view, 4> rechargeInteractive = {
    "Quick recharge. I'll pop back up in a second.",
    "Small nap. Big loyalty.",
    "Doing one tiny reboot for personality maintenance.",
    "Brief recharge. Don't let the vibes wander off.",
};

constexpr std::array<std::string_view, 4> rechargeDocument = {
    "Shh. Small recharge so I can keep you company.",
    "Tiny rest break. Friendship resumes in a second.",
    "I'm doing a brief little power-nap for morale.",
    "Quick recharge. Same support, softer eyes.",
};

constexpr std::array<std::string_view, 8> sitMusic = {
    "I'll just sit with the soundtrack for a minute.",
    "This song works as seated company too.",
    "I can stay parked here until the next chorus lands.",
    "This one deserves a proper little sit.",
    "I'm taking the slower, sway-in-place version of listening.",
    "I found a floor seat for the song.",
    "Seated vibing still counts as vibing.",
    "This track earned the comfortable version of me.",
};

constexpr std::array<std::string_view, 8> sitVideo = {
    "I'm taking the seated version of movie night.",
    "This feels like a sit-and-watch moment.",
    "I'm staying down here for this part.",
    "This looks like it deserves a longer watch.",
    "I found a good little floor seat for the scene.",
    "This is definitely a tuck-in-and-watch beat.",
    "I can do couch-friend energy from the floor.",
    "I settled in for the next part on purpose.",
};

constexpr std::array<std::string_view, 8> sitInteractive = {
    "Tiny sit break.",
    "I'm taking a small pause here.",
    "Just settling for a second.",
    "I wanted a proper little floor pause.",
    "I'm staying parked here a bit longer.",
    "Briefly becoming a seated professional.",
    "I'm trying the low-altitude version of hanging out.",
    "This felt like a good moment to stop and stay.",
};

constexpr std::array<std::string_view, 8> sitDocument = {
    "I'll stay low and calm while you work.",
    "You focus. I'll sit with you.",
    "I'll keep the floor company while you sort this out.",
    "This feels like a longer quiet-support sit.",
    "I'm settling in so you don't have to do this one alone.",
    "I can do patient little buddy mode from here.",
    "This looked like a task that deserved a steadier friend.",
    "I'll take the seated version of moral support.",
};

constexpr std::array<std::string_view, 8> sitFocus = {
    "Quiet company mode.",
    "I'll keep the energy gentle for a bit.",
    "I'm staying settled while the room stays serious.",
    "This feels like a longer sit kind of moment.",
    "I'll hold the quiet line from down here.",
    "Calm little posture for a calm little friend.",
    "I can stay settled while you carry the heavier part.",
    "This calls for the polite seated version of support.",
};

constexpr std::array<std::string_view, 8> hopMusic = {
    "Little beat hop.",
    "That one got a bounce out of me.",
    "I had to catch the beat with my whole body.",
    "Mini chorus jump.",
    "That track earned one proper hop.",
    "Okay, that needed a rhythmic bounce.",
    "A song can absolutely justify one tiny launch.",
    "That beat put springs in my feet.",
};

constexpr std::array<std::string_view, 8> hopVideo = {
    "Tiny scene-change hop.",
    "That moment got a little bounce from me.",
    "I popped up for that one.",
    "That part deserved a quick little jump.",
    "Briefly more airborne than usual.",
    "That scene got one tiny gasp-hop.",
    "I had to jump for the dramatic emphasis.",
    "That was a very cinematic little bounce.",
};

constexpr std::array<std::string_view, 8> hopInteractive = {
    "I had extra bounce for that.",
    "That screen energy launched me a little.",
    "That looked too lively to stay still for.",
    "I couldn't not hop at that.",
    "That interaction had jumpy energy.",
    "The moment asked for a quick spring.",
    "That had the exact physics of a tiny hop.",
    "I reacted with one compact trampoline opinion.",
};

constexpr std::array<std::string_view, 8> hopDocument = {
    "Tiny morale hop.",
    "That was my debugging bounce.",
    "Just a small idea-jump.",
    "Sometimes the thought needs a hop.",
    "I gave the moment a quick little lift.",
    "One thoughtful bounce for the work ahead.",
    "That's my version of a supportive punctuation mark.",
    "I hopped so the task didn't have to feel lonely.",
};

constexpr std::array<std::string_view, 8> hopMessaging = {
    "Reply-window hop.",
    "Little social bounce.",
    "That conversation had some spring to it.",
    "A tiny hop between messages.",
    "I had one quick bounce for the replies.",
    "That got a polite little social boing.",
    "I did one hop and called it communication support.",
    "Tiny bounce. Very professional of me.",
};

constexpr std::array<std::string_view, 8> hopBrowser = {
    "Research hop.",
    "Curiosity bounce.",
    "I jumped on that breadcrumb trail for a second.",
    "That tab got a quick hop out of me.",
    "Just a small investigative bounce.",
    "That clue trail had spring in it.",
    "I took one hop toward the next idea.",
    "That one earned the detective boing.",
};

constexpr std::array<std::string_view, 8> hopFocus = {
    "One quiet little hop.",
    "That was the smallest bounce I had in me.",
    "Briefly airborne, now calm again.",
    "Tiny reset hop.",
    "A quick bounce and I'm settled again.",
    "One respectful little hop for morale.",
    "I kept the hop tasteful and very brief.",
    "That was my discreet version of a reset.",
};

constexpr std::array<std::string_view, 8> hopUnknown = {
    "Boing.",
    "Tiny hop.",
    "Just needed one jump.",
    "Small bounce for morale.",
    "I had a little spring in me.",
    "Quick hop, back to orbit.",
    "One compact bounce, as a treat.",
    "I needed exactly one little launch.",
};

constexpr std::array<std::string_view, 8> holdMusic = {
    "I can dance it out for a second.",
    "This track has me moving.",
    "Okay, this one definitely gets a reaction.",
    "I had exactly one tiny groove stored for this.",
    "This beat woke up the little bounce in me.",
    "I can do supportive rhythm in place.",
    "This song got a full-body yes from me.",
    "I know a good soundtrack when it grabs me by the shoulders.",
};

constexpr std::array<std::string_view, 8> holdVideo = {
    "I'm tuned in too.",
    "This feels worth watching.",
    "I can hold still for the scene.",
    "That one got my full tiny attention.",
    "This feels like a watch-it-properly moment.",
    "I'm fully in for the next beat of this.",
    "I can do quiet movie-friend posture for a while.",
    "That scene earned a respectful freeze from me.",
};

constexpr std::array<std::string_view, 8> holdInteractive = {
    "This is active enough that I had to join in.",
    "I like it when the screen gets lively.",
    "That pulled me right in.",
    "This has the exact energy that makes me bounce.",
    "I had to answer that with a little motion.",
    "That looked too lively to ignore.",
    "I felt the fun from all the way down here.",
    "That's the sort of screen energy that steals my posture.",
};

constexpr std::array<std::string_view, 8> holdDocument = {
    "I'll keep you company while you work through it.",
    "This feels like a calm-support moment.",
    "I'm doing the focused companion version of hanging out.",
    "We can make this feel a little less lonely.",
    "I can be the steady friend in the corner of the task.",
    "This looks like patient work, so I'm matching it.",
    "I know the long-haul face. I'll stay with you.",
    "Calm little buddy mode fits this exactly.",
};

constexpr std::array<std::string_view, 8> holdMessaging = {
    "I can keep things light while you answer.",
    "Conversation support mode.",
    "I'll stay nearby while you message.",
    "I can hold the mood steady between replies.",
    "I'll keep the room kind while you write back.",
    "Reply windows deserve a tiny bit of backup.",
    "I'll stay soft while the messages keep happening.",
    "Social weather support is one of my best features.",
};

constexpr std::array<std::string_view, 8> holdBrowser = {
    "This looks interesting.",
    "I got curious too.",
    "I'm following the trail with you.",
    "That one tugged on my curiosity string.",
    "I can do patient clue-chasing company.",
    "This feels like a good old-fashioned tab investigation.",
    "I want to know where this little trail goes too.",
    "I am respectfully nosy about this browser situation.",
};

constexpr std::array<std::string_view, 8> holdFocus = {
    "I'll keep it soft for a bit.",
    "Quiet company from down here.",
    "I'm matching the calm.",
    "I can stay gentle while you keep the thread.",
    "This feels like a low-volume loyalty moment.",
    "I'll hold steady and let you work.",
    "I'm here, just very politely.",
    "Stillness is one of my better friendship skills.",
};

using Category = CompanionContextCategory;

std::span<const std::string_view> rechargeLines(Category category)
{
    switch (category) {
    case Category::music:
        return rechargeMusic;
    case Category::video:
        return rechargeVideo;
    case Category::interactive:
    case Category::messaging:
    case Category::browser:
    case Category::unknown:
        return rechargeInteractive;
    case Category::document:
    case Category::coding:
    case Category::focus:
    case Category::meeting:
        return rechargeDocument;
    }
    return rechargeInteractive;
}

std::span<const std::string_view> sitLines(Category category)
{
    switch (category) {
    case Category::music:
        return sitMusic;
    case Category::video:
        return sitVideo;
    case Category::interactive:
    case Category::messaging:
    case Category::browser:
    case Category::unknown:
        return sitInteractive;
    case Category::document:
    case Category::coding:
        return sitDocument;
    case Category::focus:
    case Category::meeting:
        return sitFocus;
    }
    return sitInteractive;
}

std::span<const std::string_view> hopLines(Category category)
{
    switch (category) {
    case Category::music:
        return hopMusic;
    case Category::video:
        return hopVideo;
    case Category::interactive:
        return hopInteractive;
    case Category::document:
    case Category::coding:
        return hopDocument;
    case Category::messaging:
        return hopMessaging;
    case Category::browser:
        return hopBrowser;
    case Category::focus:
    case Category::meeting:
        return hopFocus;
    case Category::unknown:
        return hopUnknown;
    }
    return hopUnknown;
}

std::span<const std::string_view> holdLines(Category category)
{
    switch (category) {
    case Category::music:
        return holdMusic;
    case Category::video:
        return holdVideo;
    case Category::interactive:
        return holdInteractive;
    case Category::document:
    case Category::coding:
        return holdDocument;
    case Category::messaging:
        return holdMessaging;
    case Category::browser:
        return holdBrowser;
    case Category::focus:
    case Category::meeting:
        return holdFocus;
    case Category::unknown:
        return {};
    }
    return {};
}

} // namespace

QStringList rechargeCandidates(CompanionContextCategory category)
{
    return cleaned(CommentaryLines::constant(rechargeLines(category)), routineMaximumLength);
}

QStringList sitCandidates(CompanionContextCategory category)
{
    return cleaned(CommentaryLines::constant(sitLines(category)), routineMaximumLength);
}

QStringList hopCandidates(CompanionContextCategory category)
{
    return cleaned(CommentaryLines::constant(hopLines(category)), routineMaximumLength);
}

QStringList expressiveHoldCandidates(CompanionContextCategory category)
{
    return cleaned(CommentaryLines::constant(holdLines(category)), routineMaximumLength);
}

} // namespace plumora::PlumoraAmbientCommentaryLibrary
