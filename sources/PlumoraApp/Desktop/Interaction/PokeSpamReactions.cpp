#include "PlumoraApp/Desktop/Interaction/PokeSpamReactions.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

constexpr double nervousLaughSeconds = 3.6;
constexpr double angrySeconds = 3.2;
constexpr double seatedCommentSeconds = 3.2;
constexpr double getUpSeconds = 3.4;
constexpr double fleeAfterExpressionSeconds = 2.5;
constexpr double retreatHoldMarginSeconds = 2.5;

QDateTime reactionSecondsAfter(const QDateTime& start, double secondsLater)
{
    return start.addMSecs(qint64(std::llround(secondsLater * 1000)));
}

const QString& reactEmote()
{
    static const QString emote = QStringLiteral("react");
    return emote;
}

} // namespace

PokeSpamReactions::PokeSpamReactions(const PokeSpamParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

PokeSpamReactions::~PokeSpamReactions()
{
    cancelTravelTask();
}

QString PokeSpamReactions::status(PokeSpamTier tier) const
{
    const QString name = m_parts.owner.companionName();
    switch (tier) {
    case PokeSpamTier::nervous:
        return name + QStringLiteral(" feels a bit awkward");
    case PokeSpamTier::warning:
        return name + QStringLiteral(" asked for a break");
    case PokeSpamTier::angry:
        return name + QStringLiteral(" is getting angry");
    case PokeSpamTier::flee:
        return name + QStringLiteral(" ran off");
    }
    return name;
}

void PokeSpamReactions::cancelTravelTask()
{
    if (m_travelTask)
        m_travelTask->cancel();
    m_travelTask.reset();
}

void PokeSpamReactions::startTravelTask(double delaySeconds, std::function<void()> then)
{
    m_travelTask =
        startTask(m_parts.clock, this, QStringLiteral("poke travel"),
                  [this, delaySeconds, then = std::move(then)](TaskContext context) -> QCoro::Task<> {
                      co_await context.sleep(seconds(delaySeconds));
                      m_travelTask.reset();
                      then();
                  });
}

DesktopResponseController& PokeSpamReactions::responses() const
{
    return m_parts.owner.tapParts().responses;
}

double PokeSpamReactions::fireNervousLaugh(const std::optional<QString>& line)
{
    std::optional<CompanionAnimationPlayback> playback = nervousCompositePlayback();
    if (!playback) {
        playback = oneShotPlayback(m_parts.owner.tapParts().resolution.semanticAnimationName(
            {{CompanionAnimationSemanticRole::laugh}, {CompanionAnimationSemanticRole::happy}}, std::nullopt,
            CompanionAnimationSemanticRoleSet{}));
    }
    responses().triggerDesktopResponse(*playback, status(PokeSpamTier::nervous), line, nervousLaughSeconds,
                                       true);
    return nervousLaughSeconds;
}

double PokeSpamReactions::fireAngry(const std::optional<QString>& line)
{
    responses().triggerDesktopResponse(oneShotPlayback(angryClipName()), status(PokeSpamTier::angry), line,
                                       angrySeconds, true);
    return angrySeconds;
}

double PokeSpamReactions::fireFlee(const std::optional<QString>& line)
{
    const std::optional<QString> expression =
        m_parts.owner.tapParts().resolution.packExpressionAnimationName(CompanionPackExpressionKey::angry);
    if (!expression)
        return beginRetreat(DesktopTravelPace::run, true, PokeSpamTier::flee, line, true);

    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double hold = std::clamp(scene ? scene->duration(expression) : 0.9, 0.5, 1.6);
    const CompanionAnimationPlayback playback{.animationName = expression,
                                              .loops = false,
                                              .queuedAnimations = {},
                                              .overlayTracks = {},
                                              .emote = reactEmote()};
    responses().triggerDesktopResponse(playback, status(PokeSpamTier::flee), line, hold, true);
    startTravelTask(hold, [this, line] {
        if (m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
            !m_parts.stage.desktopIsAirborne() && !m_parts.stage.desktopIsDragging())
            beginRetreat(DesktopTravelPace::run, true, PokeSpamTier::flee, line, false);
    });
    return hold + fleeAfterExpressionSeconds;
}

double PokeSpamReactions::beginRetreat(DesktopTravelPace pace, bool toEdge, PokeSpamTier tier,
                                       const std::optional<QString>& line, bool speakLine)
{
    const QDateTime now = m_parts.clock.now();
    const double from = m_parts.stage.currentDesktopProgress(now);
    // Toward and past the middle, or to the far edge.
    const double target = toEdge ? (from < 0.5 ? 0.97 : 0.03)
                                 : (from < 0.5 ? std::min(from + 0.32, 0.94) : std::max(from - 0.32, 0.06));

    std::optional<QString> variantAnimation;
    double speedFactor = 1;
    const std::vector<CompanionMovementVariantManifest> variants =
        m_parts.owner.tapParts().resolution.movementVariants(pace);
    if (!variants.empty()) {
        speedFactor = std::max(DesktopTravelPlan::slowestVariantSpeed, variants.front().speed);
        variantAnimation = variants.front().animation;
    }
    const double baseSeconds = std::abs(target - from) * DesktopTravelPlan::secondsPerStageWidth(pace);

    m_parts.owner.dismissDesktopActionMenu(false);
    m_parts.stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    const double shortest = pace == DesktopTravelPace::run ? 1.2 : 1.6;
    const double duration = std::max(shortest, baseSeconds / speedFactor);
    m_parts.stage.setDesktopInteractionHoldUntil(
        reactionSecondsAfter(now, retreatHoldMarginSeconds + duration));
    m_parts.stage.setDesktopCompanionFacing(target > from ? DesktopCompanionFacing::right
                                                          : DesktopCompanionFacing::left);

    DesktopLocomotionController& locomotion = m_parts.owner.tapParts().locomotion;
    locomotion.beginDesktopWalk(DesktopTravelPlan{
        .targetProgress = target, .pace = pace, .duration = duration, .animationName = variantAnimation});
    m_parts.stage.setDesktopPresenceMessage(line);
    m_parts.status.setStatusMessage(status(tier));
    if (speakLine && line)
        responses().queueDesktopThoughtSpeechIfAvailable(*line, false);

    startTravelTask(duration + 0.1, [this, target, &locomotion] {
        if (m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
            m_parts.stage.desktopIsDragging())
            return;
        locomotion.completeDesktopWalk(target);
    });
    return duration;
}

double PokeSpamReactions::fireSeatedComment(const std::optional<QString>& line)
{
    const QDateTime now = m_parts.clock.now();
    m_parts.stage.setDesktopPresenceMessage(line);
    m_parts.status.setStatusMessage(m_parts.owner.companionName() + QStringLiteral(" is comfy right now"));
    const QDateTime hold = reactionSecondsAfter(now, seatedCommentSeconds);
    const auto& current = m_parts.stage.desktopInteractionHoldUntil();
    m_parts.stage.setDesktopInteractionHoldUntil(current && *current > hold ? *current : hold);
    if (line)
        responses().queueDesktopThoughtSpeechIfAvailable(*line, false);
    return seatedCommentSeconds;
}

double PokeSpamReactions::fireGetUp(const std::optional<QString>& line, const QString& status)
{
    const auto phased = m_parts.owner.tapParts().activities.currentDesktopPhasedActivityDescriptor();
    responses().triggerDesktopResponse(oneShotPlayback(phased ? phased->phase3 : std::nullopt), status, line,
                                       getUpSeconds, true);
    return getUpSeconds;
}

// Clip choices.

bool PokeSpamReactions::sceneHas(const QString& name) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    return scene && scene->containsAnimation(name);
}

CompanionAnimationPlayback PokeSpamReactions::oneShotPlayback(const std::optional<QString>& name) const
{
    CompanionAnimationPlayback playback{.animationName = name,
                                        .loops = false,
                                        .queuedAnimations = {},
                                        .overlayTracks = {},
                                        .emote = reactEmote()};
    if (name)
        playback.queuedAnimations = m_parts.owner.tapParts().resolution.idleTailQueue();
    return playback;
}

std::optional<CompanionAnimationPlayback> PokeSpamReactions::nervousCompositePlayback() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || !pack->animations())
        return std::nullopt;
    std::vector<const CompanionAnimationOverlayManifest*> kept;
    for (const CompanionAnimationOverlayManifest& set : pack->animations()->overlays) {
        if (sceneHas(set.baseAnimationName))
            kept.push_back(&set);
    }
    if (kept.empty())
        return std::nullopt;
    const CompanionAnimationResolution& resolution = m_parts.owner.tapParts().resolution;
    const auto isIdle = [&resolution](const QString& name) {
        if (!resolution.companionAnimationSemantics())
            return false;
        const std::vector<CompanionAnimationSemanticRole> roles =
            resolution.companionAnimationSemantics()->roles(name);
        return std::find(roles.begin(), roles.end(), CompanionAnimationSemanticRole::idle) != roles.end();
    };
    const auto idleSet = std::find_if(kept.begin(), kept.end(),
                                      [&](const auto* set) { return isIdle(set->baseAnimationName); });
    const CompanionAnimationOverlayManifest& set = **(idleSet != kept.end() ? idleSet : kept.begin());

    // Weights are ignored: the first entry the scene has.
    const auto firstAvailable =
        [this](const CompanionOverlayExpressionTrackManifest& track) -> std::optional<QString> {
        for (const auto* list : {&track.happy, &track.normal}) {
            for (const CompanionWeightedAnimationManifest& entry : *list) {
                if (sceneHas(entry.animation))
                    return entry.animation;
            }
        }
        return std::nullopt;
    };
    std::vector<NativeSpineTrackPlayback> tracks;
    if (const auto body = firstAvailable(set.track1Body))
        tracks.push_back(
            {.trackIndex = 1, .animationName = body, .loops = true, .timeScale = 1, .queued = {}});
    if (const auto arms = firstAvailable(set.track2Arms))
        tracks.push_back(
            {.trackIndex = 2, .animationName = arms, .loops = true, .timeScale = 1, .queued = {}});

    QStringList specials;
    for (const auto* list : {&set.track3SpecialEvent.happy, &set.track3SpecialEvent.normal}) {
        for (const CompanionWeightedAnimationManifest& entry : *list) {
            if (sceneHas(entry.animation))
                specials << entry.animation;
        }
    }
    if (!specials.isEmpty()) {
        const auto containing = [&specials](const QString& token) -> std::optional<QString> {
            for (const QString& name : specials) {
                if (name.contains(token, Qt::CaseInsensitive))
                    return name;
            }
            return std::nullopt;
        };
        std::optional<QString> special = containing(QStringLiteral("head_scratch"));
        if (!special)
            special = containing(QStringLiteral("look_user"));
        if (!special) {
            special =
                specials.at(qsizetype(m_parts.owner.tapParts().random.uniformInt(0, specials.size() - 1)));
        }
        tracks.push_back(
            {.trackIndex = 3, .animationName = special, .loops = false, .timeScale = 1, .queued = {}});
    }
    if (tracks.empty())
        return std::nullopt;
    return CompanionAnimationPlayback{.animationName = set.baseAnimationName,
                                      .loops = true,
                                      .queuedAnimations = {},
                                      .overlayTracks = std::move(tracks),
                                      .emote = reactEmote()};
}

std::optional<QString> PokeSpamReactions::angryClipName() const
{
    const CompanionAnimationResolution& resolution = m_parts.owner.tapParts().resolution;
    if (const auto& catalog = resolution.companionAnimationSemantics()) {
        std::vector<QString> kept;
        for (const QString& name : catalog->animationNamesMatchingAll({})) {
            const QString lower = name.toLower();
            if (!lower.contains(QStringLiteral("angry")))
                continue;
            const bool marked =
                lower.contains(QStringLiteral("emoji")) || lower.contains(QStringLiteral("expression")) ||
                lower.contains(QStringLiteral("_1_")) || lower.contains(QStringLiteral("_2_")) ||
                lower.contains(QStringLiteral("_3_"));
            if (!marked && sceneHas(name))
                kept.push_back(name);
        }
        const auto preferred = std::find_if(kept.begin(), kept.end(), [](const QString& name) {
            return name.toLower().endsWith(QStringLiteral("angry_a"));
        });
        if (preferred != kept.end())
            return *preferred;
        if (!kept.empty())
            return kept.front();
    }
    return resolution.semanticAnimationName(
        {{CompanionAnimationSemanticRole::angry}, {CompanionAnimationSemanticRole::sad}}, std::nullopt,
        CompanionAnimationSemanticRoleSet{});
}

} // namespace plumora
