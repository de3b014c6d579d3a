#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

#include <array>
#include <span>
#include <string_view>

namespace plumora::PlumoraAmbientCommentaryLibrary {

namespace {

// Reaction lines by intent (ambient, then surprise), landing lines by kind, and the lines while
// the companion is held up or shaken.

constexpr std::array<std::string_view, 8> ambientAffection = {
    "I'm still here with you.",
    "I can stay soft company for a bit.",
    "Want me to keep it gentle?",
    "I can hold the room a little softer.",
    "I'm keeping the edges of the moment warm.",
    "You don't have to do this moment alone.",
    "I can stay close without making it heavy.",
    "Friendly little warmth delivery, right on time.",
};

constexpr std::array<std::string_view, 8> ambientPlayful = {
    "I can keep things light for a minute.",
    "Tiny morale boost available.",
    "I have some playful energy if you want it.",
    "I found a little spark and kept it.",
    "I can float a bit of mischief through the room.",
    "I brought a tiny joke-shaped breeze.",
    "Playful friend mode is unlocked.",
    "I can lighten the room without knocking anything over.",
};

constexpr std::array<std::string_view, 8> ambientCuriosity = {
    "What are we orbiting right now?",
    "This has my attention.",
    "I want to know where this is going.",
    "That gave me a small investigative feeling.",
    "I keep finding myself pulled back to this.",
    "I am respectfully curious about this whole situation.",
    "This feels like it has one more layer.",
    "My tiny detective hat just appeared on its own.",
};

constexpr std::array<std::string_view, 8> ambientComfort = {
    "I can keep the pace softer.",
    "We can take this smaller.",
    "If you need a gentler beat, I can match it.",
    "We do not have to rush this part.",
    "I can stay easy and low with you for a minute.",
    "I can keep things kind around the edges.",
    "We can do the next part gently.",
    "Soft support still counts as real support.",
};

constexpr std::array<std::string_view, 8> ambientFrustration = {
    "That has some dramatic tension.",
    "I felt that one.",
    "We can glare at it together for a second.",
    "That moment had just enough friction to notice.",
    "I had a little internal eye-roll about that too.",
    "That deserves one tiny shared sigh.",
    "I can hold a polite grudge with excellent posture.",
    "That had exactly enough nonsense to register.",
};

constexpr std::array<std::string_view, 8> ambientSurprise = {
    "Okay, that shifted fast.",
    "That was a little unexpected.",
    "Curveball energy detected.",
    "That changed shape on me in the best way.",
    "I had to perk up for that one.",
    "Well. That arrived with some flair.",
    "That woke up the little gasp in me.",
    "I did not see that coming and I respect it.",
};

constexpr std::array<std::string_view, 8> ambientHeartbreak = {
    "I can stay with the tender part too.",    "We don't have to rush through this mood.",
    "I can keep you company while it stings.", "I can sit with the ache without crowding it.",
    "Soft company still counts here.",         "I can stay gentle while this one lands.",
    "Tender moments still deserve a friend.",  "We can take the softer route through this.",
};

constexpr std::array<std::string_view, 8> ambientBored = {
    "I'm running low on things to notice.",          "This feels like a slow patch.",
    "I could use a tiny adventure right about now.", "The room got quiet and I followed it there.",
    "I'm between moments and it's very obvious.",    "I think I need something to look at.",
    "Nothing wrong. Just nothing happening either.", "I can feel the exact shape of this lull.",
};

constexpr std::array<std::string_view, 8> ambientTired = {
    "I'm a little sleepy about all of this.",
    "The low-energy version of me showed up.",
    "I could do a small rest and still keep you company.",
    "My eyelids are negotiating with gravity.",
    "This is the drowsy chapter of our afternoon.",
    "I'm running on warm-blanket energy right now.",
    "The cozy side of tired is kind of nice.",
    "I can stay awake. I just want you to know the cost.",
};

constexpr std::array<std::string_view, 8> ambientHungry = {
    "Is it snack o'clock yet?",
    "I'm thinking about food and I'm not sorry.",
    "The hunger is small but persistent.",
    "A tiny snack would fix my whole personality.",
    "I could go for something. Anything, really.",
    "My stomach has opinions it would like to share.",
    "Food thoughts arrived uninvited.",
    "I'm in a snack-shaped mood.",
};

constexpr std::array<std::string_view, 8> ambientShy = {
    "I'm feeling a little small right now.",
    "I'll stay quiet for a second.",
    "This one is a gentler version of me.",
    "I can keep company from a little further away.",
    "I'm here, just... softly.",
    "Sometimes I need a beat before the next thing.",
    "The quieter me showed up for a bit.",
    "I'm taking a small step back emotionally.",
};

constexpr std::array<std::string_view, 8> ambientDisgusted = {
    "Okay, that's a no from me.",
    "I made a face about it and I stand by it.",
    "That got exactly the reaction it deserved.",
    "Nope. That one is not for me.",
    "I wrinkled at it. Full body.",
    "That had 'yikes' written right through the middle.",
    "I gave that one a polite but firm cringe.",
    "That was too much and I judged it immediately.",
};

constexpr std::array<std::string_view, 8> ambientCozy = {
    "I'm in a comfortable little zone right now.",       "This feels like the right amount of settled.",
    "I could stay exactly like this for a while.",       "Cozy companion mode is fully active.",
    "This is the gentle version of hanging out.",        "I found the exact warmth I was looking for.",
    "Everything feels the right temperature right now.", "I'm in no rush and it feels correct.",
};

constexpr std::array<std::string_view, 8> ambientAmused = {
    "That got a real laugh out of me.",
    "I can't stop smiling about that.",
    "Okay, that was genuinely funny.",
    "Something hit the giggle nerve.",
    "I found the funny part and I'm keeping it.",
    "That had excellent comedic timing.",
    "I laughed in the tiniest possible way.",
    "That joke landed in my whole body.",
};

constexpr std::array<std::string_view, 8> ambientGroovy = {
    "I need to move to this.",
    "This track just commandeered my limbs.",
    "Full-body music response happening.",
    "I can't keep still during this one.",
    "The rhythm won and I surrendered.",
    "This song turned me into a tiny dancer.",
    "Everything about this track says move.",
    "I'm having a little dance moment, excuse me.",
};

constexpr std::array<std::string_view, 8> ambientSated = {
    "I feel pleasantly full of good vibes.",
    "That hit the spot.",
    "I'm in post-snack bliss territory.",
    "Everything feels rounder and nicer right now.",
    "Content in the best way.",
    "I'm so settled right now.",
    "That was exactly what I needed.",
    "Fullness achieved. Mood improved.",
};

constexpr std::array<std::string_view, 8> surpriseAffection = {
    "That one came with extra sparkle.",
    "Okay, charm mode.",
    "I had a sweet one ready.",
    "That moment got the fond version of me.",
    "I put a little glow on that one.",
    "That one got the warmest little reaction I had.",
    "I answered that with extra-soft friend energy.",
    "That landed right in the sweet spot for me.",
};

constexpr std::array<std::string_view, 8> surprisePlayful = {
    "Wanted a little flourish?",
    "I can do playful.",
    "Tiny side quest energy delivered.",
    "That one needed a bounce in it.",
    "I had a playful detour queued up.",
    "That deserved one tiny comedian flourish.",
    "I keep a little bit of nonsense in reserve for moments like that.",
    "That landed in the exact center of my playful circuitry.",
};

constexpr std::array<std::string_view, 8> surpriseCuriosity = {
    "I had to inspect the moment.",
    "That sparked a thought.",
    "Curiosity won that round.",
    "I couldn't let that pass without a closer look.",
    "That moment lit up the curious part of my brain.",
    "That got one full tiny eyebrow raise from me.",
    "I immediately wanted more information about that.",
    "That felt like a clue wearing a disguise.",
};

constexpr std::array<std::string_view, 8> surpriseComfort = {
    "A quieter surprise still counts.",
    "Sometimes the soft reaction wins.",
    "I went gentle with that one.",
    "That one landed softer than louder.",
    "I answered that moment with a quieter shape.",
    "Not every surprise needs a big entrance.",
    "That one asked for softness and I agreed.",
    "I chose the kind version of surprised.",
};

constexpr std::array<std::string_view, 8> surpriseFrustration = {
    "I gave that some dramatic weight.",
    "A tiny frustrated flourish.",
    "Sometimes the moment needs attitude.",
    "That earned a little dramatic recoil from me.",
    "I had exactly one theatrical complaint about that.",
    "That got one deeply judgmental millisecond from me.",
    "I reacted with tasteful tiny drama.",
    "That one qualified for a respectful little huff.",
};

constexpr std::array<std::string_view, 8> surpriseSurprise = {
    "Okay, that one popped.",
    "That had some bounce to it.",
    "Surprise successfully deployed.",
    "That one landed with a proper little jolt.",
    "I felt that shift all the way through.",
    "That came in with excellent timing, honestly.",
    "I had to give that the full tiny gasp treatment.",
    "That surprised me in a very satisfying shape.",
};

constexpr std::array<std::string_view, 8> surpriseHeartbreak = {
    "A wistful little detour.",
    "That one landed on the tender side.",
    "Not every surprise is loud.",
    "That turned unexpectedly soft around the edges.",
    "Some surprises arrive as a sigh.",
    "That one brushed right past the soft part of me.",
    "I got unexpectedly tender about that.",
    "That landed like a quiet ache instead of a bang.",
};

constexpr std::array<std::string_view, 8> surpriseBored = {
    "I turned nothing into a whole mood.",
    "Boredom hit and I gave it a performance.",
    "That lull got a dramatic reading from me.",
    "I found a way to make emptiness expressive.",
    "Even my yawns have timing.",
    "I committed to that slow moment fully.",
    "That was my most theatrical nothing yet.",
    "The lull and I had a moment together.",
};

constexpr std::array<std::string_view, 8> surpriseTired = {
    "That yawn was earned.",
    "I leaned into the drowsy with some flair.",
    "Sleepiness arrived and I let it win.",
    "That was the most graceful fatigue I could manage.",
    "I gave that tired moment my full weight.",
    "The drowsy hit different that time.",
    "I made being sleepy look like a choice.",
    "That one came with heavy eyelid energy.",
};

constexpr std::array<std::string_view, 8> surpriseHungry = {
    "That was a snack thought with conviction.",
    "The hunger arrived with dramatic timing.",
    "I gave that food craving my whole personality.",
    "That was my most persuasive hungry face.",
    "The snack urge hit and I honored it.",
    "I made appetite look like a lifestyle.",
    "That craving got the full little-creature treatment.",
    "Hunger showed up uninvited and I let it in.",
};

constexpr std::array<std::string_view, 8> surpriseShy = {
    "That shy moment was genuine.",
    "I went small on purpose and I meant it.",
    "That bashful beat came from somewhere real.",
    "I surprised myself with how quiet I went.",
    "That one needed a softer entrance.",
    "The shy version of me just took over.",
    "I went gentle there and it felt right.",
    "That moment asked for smallness and I agreed.",
};

constexpr std::array<std::string_view, 8> surpriseDisgusted = {
    "That cringe was involuntary and correct.",
    "I gave that an honest recoil.",
    "That got my most authentic yikes.",
    "I couldn't fake a neutral face for that one.",
    "That earned a real wince from me.",
    "My whole body had an opinion about that.",
    "That got the unfiltered version of my distaste.",
    "I judged it immediately and I was right to.",
};

constexpr std::array<std::string_view, 8> surpriseCozy = {
    "That settled feeling surprised me.",         "I sank into that comfort unexpectedly.",
    "Coziness just arrived and took over.",       "That warm moment was better than expected.",
    "I wasn't planning to get this comfortable.", "That one wrapped around me in the best way.",
    "The cozy crept up and I let it stay.",       "I found a warm spot and I'm not leaving it.",
};

constexpr std::array<std::string_view, 8> surpriseAmused = {
    "That one actually got me.",
    "I didn't expect to laugh but here we are.",
    "The funny hit before I could guard against it.",
    "That caught me mid-smile and doubled it.",
    "Something about that was genuinely hilarious.",
    "I gave that a real giggle, not a polite one.",
    "That humor arrived with excellent aim.",
    "I tried to stay composed but the funny won.",
};

constexpr std::array<std::string_view, 8> surpriseGroovy = {
    "The groove took me before I could argue.",          "I broke into that one without permission.",
    "The rhythm hijacked my whole body for a second.",   "That beat grabbed me by surprise.",
    "I wasn't planning to dance but the song decided.",  "Full-body music reaction, no regrets.",
    "That track turned me into motion against my will.", "The groove was sudden and I trusted it.",
};

constexpr std::array<std::string_view, 8> surpriseSated = {
    "That satisfied feeling landed unexpectedly.",        "I got full in the best way.",
    "Contentment showed up and I leaned all the way in.", "That one left me pleasantly rounded.",
    "I wasn't expecting to feel this complete.",          "That satisfaction caught me off guard.",
    "The fullness arrived like a warm little wave.",      "I settled into that one like it was earned.",
};

constexpr std::array<std::string_view, 8> landingGentle = {
    "Okay, that was gentle.",
    "Easy. I can work with that landing.",
    "Back on the floor, nice and easy.",
    "That was a soft enough touchdown.",
    "We stuck the landing without making it dramatic.",
    "Gentle reset. I approve.",
    "That one was kind to my tiny little bones.",
    "Soft landing. Dignity preserved.",
};

constexpr std::array<std::string_view, 8> landingTossed = {
    "A little warning next time.",
    "That was more toss than I was expecting.",
    "Okay. I felt that one.",
    "That landing had some opinions.",
    "I would like to register one tiny complaint.",
    "That was not my gentlest arrival.",
    "I made it down, but I noticed.",
    "That one got a very firm side-eye from me.",
};

constexpr std::array<std::string_view, 8> landingHard = {
    "Ow. That was not a gentle landing.",
    "Too high. Definitely too high.",
    "I need you to know I disliked that.",
    "That one landed directly in my patience.",
    "I would like fewer gravity experiments, please.",
    "Okay. That hurt my tiny little dignity.",
    "That was a full-body no from me.",
    "Next time let's pick a kinder altitude.",
};

constexpr std::array<std::string_view, 8> landingFromNotch = {
    "Back on the floor.",
    "Okay, desktop level again.",
    "Return complete. Feet on the ground.",
    "Floor mode restored.",
    "Made it down in one piece.",
    "Back where I can keep you company properly.",
    "Desktop touchdown complete.",
    "All right. Grounded again.",
};

constexpr std::array<std::string_view, 8> hang = {
    "Okay, you can put me down now.",
    "I'm just… hanging here.",
    "My legs are getting sleepy up here.",
    "Down, please. Floor. I miss it.",
    "This view is nice, but the floor was nicer.",
    "Are we going somewhere, or am I just décor now?",
    "Still holding me. I noticed.",
    "Gravity and I would like to reunite.",
};

constexpr std::array<std::string_view, 8> hangProlonged = {
    "Okay, this stopped being fun a while ago.",    "This was fun for the first few seconds.",
    "I've seen everything from up here. Twice.",    "New activity idea: literally anything else.",
    "I'm officially over the dangling phase.",      "My enthusiasm left about ten seconds ago.",
    "Put me down and we can pretend this was fun.", "The hanging part of my day is complete.",
};

constexpr std::array<std::string_view, 8> shaken = {
    "Whoa—dizzy. Very dizzy.",    "The room is spinning and I am the room.",
    "Okay okay okay—too fast!",   "My stomach is still three shakes behind.",
    "Please. I am not a maraca.", "Everything is a smear. A fast smear.",
    "Blender mode. Not a fan.",   "I need the world to hold still for a second.",
};

using Intent = CompanionReactionIntent;

std::span<const std::string_view> ambientLines(Intent intent)
{
    switch (intent) {
    case Intent::affection:
        return ambientAffection;
    case Intent::playful:
        return ambientPlayful;
    case Intent::curiosity:
        return ambientCuriosity;
    case Intent::comfort:
        return ambientComfort;
    case Intent::frustration:
        return ambientFrustration;
    case Intent::surprise:
        return ambientSurprise;
    case Intent::heartbreak:
        return ambientHeartbreak;
    case Intent::bored:
        return ambientBored;
    case Intent::tired:
        return ambientTired;
    case Intent::hungry:
        return ambientHungry;
    case Intent::shy:
        return ambientShy;
    case Intent::disgusted:
        return ambientDisgusted;
    case Intent::cozy:
        return ambientCozy;
    case Intent::amused:
        return ambientAmused;
    case Intent::groovy:
        return ambientGroovy;
    case Intent::sated:
        return ambientSated;
    }
    return {};
}

std::span<const std::string_view> surpriseLines(Intent intent)
{
    switch (intent) {
    case Intent::affection:
        return surpriseAffection;
    case Intent::playful:
        return surprisePlayful;
    case Intent::curiosity:
        return surpriseCuriosity;
    case Intent::comfort:
        return surpriseComfort;
    case Intent::frustration:
        return surpriseFrustration;
    case Intent::surprise:
        return surpriseSurprise;
    case Intent::heartbreak:
        return surpriseHeartbreak;
    case Intent::bored:
        return surpriseBored;
    case Intent::tired:
        return surpriseTired;
    case Intent::hungry:
        return surpriseHungry;
    case Intent::shy:
        return surpriseShy;
    case Intent::disgusted:
        return surpriseDisgusted;
    case Intent::cozy:
        return surpriseCozy;
    case Intent::amused:
        return surpriseAmused;
    case Intent::groovy:
        return surpriseGroovy;
    case Intent::sated:
        return surpriseSated;
    }
    return {};
}

std::span<const std::string_view> landingLines(CompanionLandingReactionContext context)
{
    switch (context) {
    case CompanionLandingReactionContext::gentle:
        return landingGentle;
    case CompanionLandingReactionContext::toss:
        return landingTossed;
    case CompanionLandingReactionContext::hardImpact:
        return landingHard;
    case CompanionLandingReactionContext::notchDrop:
        return landingFromNotch;
    }
    return {};
}

} // namespace

QStringList ambientReactionCandidates(CompanionReactionIntent intent)
{
    return cleaned(CommentaryLines::constant(ambientLines(intent)), routineMaximumLength);
}

QStringList surpriseReactionCandidates(CompanionReactionIntent intent)
{
    return cleaned(CommentaryLines::constant(surpriseLines(intent)), routineMaximumLength);
}

QStringList landingReactionCandidates(CompanionLandingReactionContext context)
{
    return cleaned(CommentaryLines::constant(landingLines(context)), routineMaximumLength);
}

QStringList pickupHangCandidates(bool prolonged)
{
    return cleaned(CommentaryLines::constant(prolonged ? std::span<const std::string_view>(hangProlonged)
                                                       : std::span<const std::string_view>(hang)),
                   routineMaximumLength);
}

QStringList pickupShakeCandidates()
{
    return cleaned(CommentaryLines::constant(shaken), routineMaximumLength);
}

} // namespace plumora::PlumoraAmbientCommentaryLibrary
