#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

#include <span>
#include <string_view>

namespace plumora::PlumoraAmbientCommentaryLibrary {

namespace {

// Lines by category for the excursion up beside the active window and for the contextual
// moment; both may name the cue.

constexpr CommentaryLineItem excursionMusic[] = {
    {"This feels like a front-row perch for {cue}."},
    {"This beat deserves a better view."},
    {"I'm taking the chorus from up here."},
    {"Okay, I had to join this one."},
    {"This track earned a dramatic little perch."},
    {"I wanted the better angle for the vibe."},
    {"If the music climbs, so do I."},
};

constexpr CommentaryLineItem excursionVideo[] = {
    {"That looks like {cue}. I'm watching too."}, {"This feels like a watch-from-the-edge moment."},
    {"Mind if I catch the scene from up here?"},  {"I wanted the better angle for this."},
    {"This looked worth a proper perch."},        {"Top-corner movie friend mode felt correct."},
    {"I climbed for the cinematic perspective."},
};

constexpr CommentaryLineItem excursionInteractive[] = {
    {"{cue} looks active. I had to get closer."},  {"Something's happening over here."},
    {"That interaction pulled me right in."},      {"I wanted a better spot for the action."},
    {"That had enough motion to earn a climb."},   {"I was not going to watch that from the boring angle."},
    {"Action like that deserves a better perch."},
};

constexpr CommentaryLineItem excursionDocument[] = {
    {"I'll keep quiet company from up here."},
    {"This looked like a good corner for reading support."},
    {"I'm keeping watch over {cue}."},
    {"You read. I'll perch."},
    {"I found a patient little reading ledge."},
    {"This seemed like good top-corner study support."},
    {"I can supervise the paragraphs from a respectful distance."},
};

constexpr CommentaryLineItem excursionCoding[] = {
    {"I'm supervising {cue} from the corner."},
    {"This felt like a code-inspection perch."},
    {"I wanted the top-edge view for this bug hunt."},
    {"I'll stay out of the way and keep watch."},
    {"This problem looked like it needed elevated morale."},
    {"I climbed up for the tiny detective energy."},
    {"Debug perches are one of my better ideas."},
};

constexpr CommentaryLineItem excursionMessaging[] = {
    {"I'll hang nearby while you reply."},
    {"This corner feels right for conversation support."},
    {"I'm just keeping you company between messages."},
    {"I found a neat little perch for reply duty."},
    {"This looked like good high-ground social support."},
    {"I can keep the atmosphere light from up here."},
};

constexpr CommentaryLineItem excursionBrowser[] = {
    {"I wanted a closer look at {cue}."},
    {"This tab has my full attention."},
    {"That looked worth climbing toward."},
    {"I can investigate from up here."},
    {"Curiosity asked for altitude and I listened."},
    {"This rabbit hole got premium perch treatment."},
    {"I had to climb for the clue-chasing ambiance."},
};

constexpr CommentaryLineItem excursionFocus[] = {
    {"I'll stay softly out of your way."},
    {"This looked like a good place to keep watch."},
    {"I'm holding the quiet line from up here."},
    {"I found a perch that matches the concentration."},
    {"This felt like stillness with a better view."},
    {"I can keep the room calm from this corner."},
};

constexpr CommentaryLineItem excursionMeeting[] = {
    {"I'll keep still while you handle this."},
    {"Quiet company mode from the corner."},
    {"I found a polite place to perch."},
    {"This felt like the most respectful possible viewpoint."},
    {"I'll stay small and professional from up here."},
    {"Meeting manners are easier with a good perch."},
};

constexpr CommentaryLineItem excursionUnknown[] = {
    {"I wanted a better little lookout point."},
    {"This felt climb-worthy for reasons I support."},
    {"I found a better angle for hanging out."},
    {"Top-corner company seemed right for this one."},
};

constexpr CommentaryLineItem momentMusic[] = {
    {"Are we listening to {cue}?"},
    {"This one has a groove."},
    {"I can vibe with this."},
    {"Okay, this track has my attention."},
    {"This soundtrack just changed the room a little."},
    {"This feels like a song we would accidentally loop on purpose."},
    {"I could happily be tiny backup feelings for this track."},
    {"That beat just handed me a personality upgrade."},
};

constexpr CommentaryLineItem momentVideo[] = {
    {"What are we watching?"},
    {"Movie night energy?"},
    {"Mind if I watch with you?"},
    {"That scene got my attention too."},
    {"This feels like a strong 'don't skip ahead' moment."},
    {"I am seated emotionally for this one."},
    {"That screen just earned my full little stare."},
    {"I want the next scene already."},
};

constexpr CommentaryLineItem momentInteractive[] = {
    {"Something on screen got lively."},
    {"I wanted in on that moment."},
    {"That looked active enough to join."},
    {"The screen got jumpy and I followed it."},
    {"That had enough motion to pull me right in."},
    {"I could feel the energy from down here."},
    {"That looked like it deserved a tiny witness."},
    {"The room just got bouncier and I agree with it."},
};

constexpr CommentaryLineItem momentDocument[] = {
    {"How's the reading going?"},
    {"Need a tiny break before the next section?"},
    {"Homework mode? I can keep it calm."},
    {"I'm doing calm company while you work through it."},
    {"This looks like patient-page progress."},
    {"I can stay steady while the paragraphs do their thing."},
    {"We can make the next section less lonely."},
    {"This feels like good quiet work, honestly."},
};

constexpr CommentaryLineItem momentCoding[] = {
    {"Debugging adventure?"},
    {"Want moral support while you untangle this?"},
    {"This looks like a real puzzle."},
    {"I'm ready for the tiny bug-hunt drama."},
    {"Still wrangling {cue}?"},
    {"This has 'one more fix' written all over it."},
    {"I know the face. We're solving something squirmy."},
    {"I can be your officially unofficial code buddy."},
};

constexpr CommentaryLineItem momentMessaging[] = {
    {"Busy chat window?"},
    {"Need a breather between replies?"},
    {"Want me to keep things light while you answer?"},
    {"I can stay nearby while you reply."},
    {"I can do moral support between send buttons."},
    {"This is a lot of social weather at once."},
    {"I'll hold the soft part of the room while you answer people."},
    {"Reply mode can be a lot. I've got the vibe support."},
};

constexpr CommentaryLineItem momentBrowser[] = {
    {"Find anything good?"},
    {"What are we hunting for?"},
    {"Research spiral or fun rabbit hole?"},
    {"I got curious too."},
    {"Did {cue} turn into something useful yet?"},
    {"This feels one click away from either wisdom or nonsense."},
    {"I would absolutely follow this breadcrumb trail with you."},
    {"This is my favorite kind of low-stakes investigation."},
};

constexpr CommentaryLineItem momentFocus[] = {
    {"You're locked in."},
    {"I'm here if you want a tiny reset."},
    {"Need a shoulder check and a stretch soon?"},
    {"I'll stay soft and steady."},
    {"This is very good focus posture, honestly."},
    {"I can keep the edges of the room gentle for you."},
    {"Locked-in looks good. Tiny support remains available."},
    {"I know that kind of concentration. I'll keep still with you."},
};

constexpr CommentaryLineItem momentMeeting[] = {
    {"I'll keep it low-key for this."},
    {"Quiet companion mode engaged."},
    {"I'm staying respectfully still."},
    {"I can be the tiny professional in the room."},
    {"I'll keep my friend energy discreet for a bit."},
    {"This is excellent quiet-support territory."},
    {"I am being so polite right now."},
    {"Low-profile backup mode feels right for this one."},
};

using Category = CompanionContextCategory;

std::span<const CommentaryLineItem> excursionLines(Category category)
{
    switch (category) {
    case Category::music:
        return excursionMusic;
    case Category::video:
        return excursionVideo;
    case Category::interactive:
        return excursionInteractive;
    case Category::document:
        return excursionDocument;
    case Category::coding:
        return excursionCoding;
    case Category::messaging:
        return excursionMessaging;
    case Category::browser:
        return excursionBrowser;
    case Category::focus:
        return excursionFocus;
    case Category::meeting:
        return excursionMeeting;
    case Category::unknown:
        return excursionUnknown;
    }
    return excursionUnknown;
}

std::span<const CommentaryLineItem> momentLines(Category category)
{
    switch (category) {
    case Category::music:
        return momentMusic;
    case Category::video:
        return momentVideo;
    case Category::interactive:
        return momentInteractive;
    case Category::document:
        return momentDocument;
    case Category::coding:
        return momentCoding;
    case Category::messaging:
        return momentMessaging;
    case Category::browser:
        return momentBrowser;
    case Category::focus:
        return momentFocus;
    case Category::meeting:
        return momentMeeting;
    case Category::unknown:
        return {};
    }
    return {};
}

} // namespace

QStringList contextExcursionCandidates(CompanionContextCategory category, const std::optional<QString>& cue)
{
    const CommentaryInsertion insertions[] = {{"cue", CommentaryLines::preparedCue(cue, presenceCueLength)}};
    return cleaned(CommentaryLines::resolved(excursionLines(category), insertions), presenceMaximumLength);
}

QStringList contextualMomentCandidates(CompanionContextCategory category, const std::optional<QString>& cue)
{
    const CommentaryInsertion insertions[] = {{"cue", CommentaryLines::preparedCue(cue, momentCueLength)}};
    return cleaned(CommentaryLines::resolved(momentLines(category), insertions), routineMaximumLength);
}

} // namespace plumora::PlumoraAmbientCommentaryLibrary
