#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAmbientMoments.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionDanceOnRequest.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;
using Groups = CompanionAnimationSemanticRoleGroups;

// How a kind of activity shows as a moment: the layered reaction's mood and tracks, the single
// clip's roles when no layering fits, the emote, the status after the name, and the hold.
struct ContextualMomentRow
{
    CompanionOverlayMood mood;
    Groups track1;
    Groups track2;
    Groups track3;
    Groups fallback;
    const char* emote;
    const char* statusEnding;
    double holdSeconds;
};

std::optional<ContextualMomentRow> contextualMomentRow(CompanionContextCategory category)
{
    using enum CompanionOverlayMood;
    switch (category) {
    case CompanionContextCategory::music:
        return ContextualMomentRow{
            happy,
            {{Role::happy}},
            {{Role::excitedArms}, {Role::wave}},
            {{Role::dance}, {Role::attentionUser, Role::smile}, {Role::blink, Role::happy}},
            {{Role::dance}, {Role::play, Role::happy}, {Role::attentionUser, Role::smile}},
            "music",
            " caught the music",
            3.4};
    case CompanionContextCategory::video: {
        const Groups watching{
            {Role::attentionUser, Role::smile}, {Role::laugh, Role::happy}, {Role::lookUp, Role::blink}};
        return ContextualMomentRow{happy,    {{Role::happy}}, {{Role::excitedArms}, {Role::wave}}, watching,
                                   watching, "video",         " settled in to watch with you",     3.4};
    }
    case CompanionContextCategory::interactive:
        return ContextualMomentRow{happy,
                                   {},
                                   {{Role::excitedArms}, {Role::wave}},
                                   {{Role::play}, {Role::dance}, {Role::attentionUser, Role::curious}},
                                   {{Role::play}, {Role::dance}, {Role::curious}, {Role::happy}},
                                   "interactive",
                                   " jumped in on the activity",
                                   3.4};
    case CompanionContextCategory::document: {
        const Groups reading{{Role::lookDown, Role::headTilt},
                             {Role::armsCrossed, Role::blink},
                             {Role::attentionUser, Role::smile}};
        return ContextualMomentRow{normal, {}, {}, reading, reading, "document", " matched the reading pace",
                                   3.2};
    }
    case CompanionContextCategory::coding:
        return ContextualMomentRow{
            normal,
            {},
            {{Role::armsCrossed}, {Role::excitedArms}},
            {{Role::headTilt, Role::attentionUser}, {Role::attentionUser, Role::smile}},
            {{Role::headTilt, Role::attentionUser},
             {Role::armsCrossed, Role::blink},
             {Role::excitedArms, Role::happy}},
            "coding",
            " noticed the coding session",
            3.4};
    case CompanionContextCategory::messaging: {
        const Groups chatting{{Role::wave, Role::smile}, {Role::attentionUser, Role::blink}, {Role::happy}};
        return ContextualMomentRow{happy,    {},          {{Role::wave}, {Role::excitedArms}}, chatting,
                                   chatting, "messaging", " noticed the conversation switch",  3.0};
    }
    case CompanionContextCategory::browser: {
        const Groups searching{{Role::lookLeft, Role::headTilt},
                               {Role::lookUp, Role::curious},
                               {Role::attentionUser, Role::blink}};
        return ContextualMomentRow{
            normal, {}, {}, searching, searching, "browser", " is curious about your search", 3.2};
    }
    case CompanionContextCategory::focus: {
        const Groups quiet{{Role::blink, Role::smile}, {Role::attentionUser, Role::headTilt}};
        return ContextualMomentRow{normal, {}, {}, quiet, quiet, "focus", " is keeping quiet company", 3.0};
    }
    case CompanionContextCategory::meeting:
        return ContextualMomentRow{
            normal,
            {},
            {},
            {{Role::watchLoop}, {Role::blink, Role::smile}, {Role::attentionUser, Role::headTilt}},
            {{Role::watchLoop}, {Role::blink, Role::smile}, {Role::comfortable}, {Role::idle}},
            "meeting",
            " shifted into polite quiet company",
            3.2};
    case CompanionContextCategory::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

CompanionPresenceMoments::CompanionPresenceMoments(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_autonomy(parts.autonomy), m_scene(parts.scene),
      m_chat(parts.chat), m_resolution(parts.resolution), m_animation(parts.animation),
      m_responses(parts.responses), m_random(parts.random), m_registration(parts.registration),
      m_memory(parts.contextMemory), m_restInterruption(parts.restInterruption)
{
}

CompanionPresenceMoments::~CompanionPresenceMoments() = default;

QString CompanionPresenceMoments::companionName() const
{
    return m_chat.companionName();
}

CompanionContextCategory CompanionPresenceMoments::currentContextCategory() const
{
    return m_autonomy.currentContextCategory();
}

std::optional<QString> CompanionPresenceMoments::cueOfLastContext() const
{
    const auto& context = m_scene.state().lastContext;
    if (!context)
        return std::nullopt;
    return m_memory.contextCue(*context);
}

QStringList CompanionPresenceMoments::desktopPresenceLines() const
{
    QStringList pool;
    if (const CompanionPack* pack = m_scene.selectedPack())
        for (const QString& greeting : pack->manifest().personality.greetings)
            if (!greeting.isEmpty())
                pool.append(greeting);
    pool.append(PlumoraAmbientCommentaryLibrary::genericDesktopPresenceCandidates());
    const QDateTime now = m_stage.clock().now();
    if (const auto point = m_memory.lastContextReferencePoint())
        pool.append(PlumoraAmbientCommentaryLibrary::desktopPresenceCandidates(
            m_memory.contextCategory(point->snapshot), m_memory.contextCue(point->snapshot),
            point->startedAt.msecsTo(now) / 1000.0));
    if (const auto shift = m_memory.latestContextShift();
        shift && shift->switchedAt.msecsTo(now) < qint64(recentShiftSeconds * 1000))
        pool.append(PlumoraAmbientCommentaryLibrary::recentShiftDesktopPresenceCandidates(
            shift->to.snapshot.frontmostApplicationName));
    QStringList lines;
    for (const QString& line : pool) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && CommentaryLines::characterCount(trimmed) <= presenceLineMaximumLength)
            lines.append(trimmed);
    }
    return lines;
}

std::optional<QString> CompanionPresenceMoments::randomDesktopPresenceMessage() const
{
    return CommentaryLines::drawn(desktopPresenceLines(), m_random);
}

std::optional<QString> CompanionPresenceMoments::signatureDanceAnimationNameIfValid() const
{
    return m_animation.dance()->signatureDanceAnimationNameIfValid();
}

CompanionAnimationPlayback
CompanionPresenceMoments::contextualPlayback(CompanionContextCategory category) const
{
    const auto row = *contextualMomentRow(category);
    const QString emote = QString::fromLatin1(row.emote);
    if (category == CompanionContextCategory::music)
        if (const auto dance = signatureDanceAnimationNameIfValid())
            return CompanionAnimationPlayback{dance, false, {}, {}, emote};
    if (auto layered = m_resolution.overlayResponsePlayback({{Role::idle}}, row.mood, row.track1, row.track2,
                                                            row.track3, emote))
        return *layered;
    return CompanionAnimationPlayback{m_resolution.semanticAnimationName(row.fallback), false, {}, {}, emote};
}

std::optional<DesktopSemanticMoment>
CompanionPresenceMoments::contextualDesktopMoment(CompanionContextCategory category) const
{
    const auto row = contextualMomentRow(category);
    if (!row)
        return std::nullopt;
    DesktopSemanticMoment moment;
    moment.playback = contextualPlayback(category);
    moment.status = companionName() + QString::fromLatin1(row->statusEnding);
    moment.message = CommentaryLines::drawn(
        PlumoraAmbientCommentaryLibrary::contextualMomentCandidates(category, cueOfLastContext()), m_random);
    moment.holdSeconds = row->holdSeconds;
    return moment;
}

std::optional<CompanionAnimationPlayback>
CompanionPresenceMoments::contextualDesktopMomentPlayback(CompanionContextCategory category)
{
    if (!contextualMomentRow(category))
        return std::nullopt;
    return contextualPlayback(category);
}

DesktopSemanticMoment CompanionPresenceMoments::playfulMoment() const
{
    const CompanionReactionPlaybacks& reactions = *m_animation.reactions();
    const CompanionReactionIntent intent = reactions.preferredReactIntent();
    DesktopSemanticMoment moment;
    if (auto playback = reactions.preferredReactionPlayback(intent))
        moment.playback = *playback;
    else
        moment.playback = reactions.genericReactPlayback(CompanionReactionCatalog::definition(intent).emote);
    QStringList jokes;
    if (const CompanionPack* pack = m_scene.selectedPack())
        for (const QString& joke : pack->manifest().personality.jokes)
            jokes.append(joke);
    moment.status = CommentaryLines::drawn(jokes, m_random)
                        .value_or(companionName() + QStringLiteral(" is in a playful mood."));
    moment.message = randomDesktopPresenceMessage();
    moment.holdSeconds = playfulHoldSeconds;
    return moment;
}

void CompanionPresenceMoments::triggerProactiveMoment()
{
    if (!m_stage.companionFeaturesUnlocked()) {
        m_registration.presentRegistrationSheet(
            QStringLiteral("Create an account to unlock companion actions."));
        return;
    }
    if (m_restInterruption.interruptReminderSleepIfNeeded(false))
        return;
    const CompanionAmbientMoments& moments = *m_animation.moments();
    auto moment = moments.surpriseReactionMoment();
    if (!moment)
        moment = contextualDesktopMoment(currentContextCategory());
    if (!moment)
        moment = moments.ambientReactionMoment();
    if (!moment)
        moment = playfulMoment();
    m_responses.triggerDesktopResponse(moment->playback, moment->status, moment->message, moment->holdSeconds,
                                       true);
}

} // namespace plumora
