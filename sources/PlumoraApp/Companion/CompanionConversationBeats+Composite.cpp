#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayChoices.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;

bool containsAny(const std::vector<Role>& roles, std::initializer_list<Role> wanted)
{
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](Role role) { return std::find(roles.begin(), roles.end(), role) != roles.end(); });
}

} // namespace

bool CompanionConversationBeats::figureIsMoving() const
{
    const auto& figure = m_services.neighbours.figure;
    return figure.isWalking() || figure.hasMotionSegment();
}

bool CompanionConversationBeats::conversationLiveBaseIsSeated() const
{
    if (figureIsMoving())
        return false;
    const QString name = m_services.settledDesktopBaseAnimationName().value_or(QString());
    return containsAny(m_services.roles(name), {Role::sit}) || name.toLower().contains(u"sitting");
}

CompanionAnimationSemanticRoleGroups CompanionConversationBeats::conversationOverlayBaseRoleGroups() const
{
    if (figureIsMoving())
        return {{Role::walk}, {Role::idle}};
    if (conversationLiveBaseIsSeated())
        return {{Role::sit}};
    return {{Role::idle}};
}

std::optional<QString> CompanionConversationBeats::conversationOverlayBaseAnimationName() const
{
    const bool moving = figureIsMoving();
    const bool seated = conversationLiveBaseIsSeated();
    if (m_context && m_context->stateTrack0Base && !moving && !seated)
        return m_context->stateTrack0Base;
    const auto* pack = m_services.selectedPack();
    if (!pack || !pack->animations() || !m_services.hasScene())
        return std::nullopt;
    const auto& overlays = pack->animations()->overlays;
    if (const auto live = m_services.settledDesktopBaseAnimationName()) {
        const bool isOverlayBase = std::any_of(overlays.begin(), overlays.end(),
                                               [&](const auto& o) { return o.baseAnimationName == *live; });
        // A walking base stays only under a walking figure.
        if (isOverlayBase && m_services.sceneContains(*live) &&
            (!live->toLower().contains(u"walking") || moving))
            return live;
    }
    const auto* overlay = m_services.resolution.preferredOverlayManifest(conversationOverlayBaseRoleGroups());
    if (!overlay || !m_services.sceneContains(overlay->baseAnimationName))
        return std::nullopt;
    const QString& name = overlay->baseAnimationName;
    if (seated && !containsAny(m_services.roles(name), {Role::sit}) && !name.toLower().contains(u"sitting"))
        return std::nullopt;
    return name;
}

ConversationBaseMode CompanionConversationBeats::conversationBaseMode() const
{
    if (m_services.neighbours.figure.isAirborne())
        return ConversationBaseMode::live;
    if (const auto activity = m_activities.currentDesktopPhasedActivityDescriptor();
        activity && activity->phase3)
        return ConversationBaseMode::live;
    const QString name = m_services.settledDesktopBaseAnimationName().value_or(QString());
    const auto roles = m_services.roles(name);
    const QString lower = name.toLower();
    if (containsAny(roles, {Role::relaxEnter, Role::relaxLoop, Role::relaxExit}) ||
        lower.contains(u"relaxing"))
        return ConversationBaseMode::live;
    const bool ownBase = !name.isEmpty() && m_context && m_context->stateTrack0Base == name;
    const bool fitsOverlay = containsAny(roles, {Role::idle, Role::walk, Role::trot, Role::run, Role::sit}) ||
                             lower.contains(u"idle") || lower.contains(u"walking") ||
                             lower.contains(u"sitting");
    if (!figureIsMoving() && !ownBase && !fitsOverlay)
        return ConversationBaseMode::live;
    return conversationOverlayBaseAnimationName() ? ConversationBaseMode::overlay
                                                  : ConversationBaseMode::live;
}

std::optional<CompanionAnimationPlayback>
CompanionConversationBeats::conversationLiveBasePlayback(const QString& emote) const
{
    const auto& playback = m_services.scene.companionPlayback();
    if (!playback)
        return std::nullopt;
    for (const auto& track : playback->tracks) {
        if (track.trackIndex != 0)
            continue;
        if (!track.animationName)
            return std::nullopt;
        return CompanionAnimationPlayback{track.animationName, track.loops, track.queued, {}, emote};
    }
    return std::nullopt;
}

void CompanionConversationBeats::applyConversationBeatComposite(bool rePickGestures)
{
    if (!m_state || !m_table || !m_context)
        return;
    ConversationBeatContext context = *m_context;
    const QString emote = CompanionConversationStates::conversationEmote(*m_state);
    const auto overlayBase = conversationBaseMode() == ConversationBaseMode::live
                                 ? std::nullopt
                                 : conversationOverlayBaseAnimationName();
    if (!overlayBase) {
        m_activeSpeechBasePlayback = conversationLiveBasePlayback(emote);
        context.lastAppliedOverlayBase.reset();
    } else {
        const QString body = QStringLiteral("looking_user");
        const QString hand = QStringLiteral("hand");
        const auto bodyPool = conversationSeatFilteredPool(m_table->track1Body, body);
        const auto armsPool = conversationSeatFilteredPool(m_table->track2Arms, hand);
        const bool renewAll = rePickGestures && m_services.uniformClosed(0, 1) < 0.18;
        const auto keptOrRenewed = [&](const std::optional<QString>& held, const QString& token,
                                       const std::vector<CompanionWeightedAnimationManifest>& pool) {
            if (!renewAll && (!held || conversationGestureIsAllowed(*held, token)))
                return held;
            return weightedAnimation(pool);
        };
        context.heldBody = keptOrRenewed(context.heldBody, body, bodyPool);
        context.heldArms = keptOrRenewed(context.heldArms, hand, armsPool);

        const auto next = CompanionOverlayChoices::mixedOverlayTrack3Choice(
            conversationSeatFilteredPool(context.specialPool, hand), context.lastSpecial, m_services.random);
        if (next)
            context.lastSpecial = next;
        // Re-composing over an unchanged base does not replay a special.
        const bool replaysSpecial = rePickGestures || context.lastAppliedOverlayBase != overlayBase;
        const auto special = replaysSpecial ? next : std::nullopt;

        std::vector<NativeSpineTrackPlayback> tracks;
        const auto add = [&](int index, const std::optional<QString>& clip, bool loops) {
            if (clip)
                tracks.push_back(NativeSpineTrackPlayback{index, clip, loops, 1.0f, {}});
        };
        add(1, context.heldBody, true);
        add(2, context.heldArms, true);
        add(3, special, false);
        add(4, context.expression, true);
        add(5, context.currentBlink, false);
        m_activeSpeechBasePlayback =
            CompanionAnimationPlayback{overlayBase, true, {}, std::move(tracks), emote};
        context.lastAppliedOverlayBase = overlayBase;
    }
    applyConversationComposite();
    if (m_context) {
        m_context->heldBody = context.heldBody;
        m_context->heldArms = context.heldArms;
        m_context->lastSpecial = context.lastSpecial;
        m_context->lastAppliedOverlayBase = context.lastAppliedOverlayBase;
    }
}

void CompanionConversationBeats::applyConversationComposite()
{
    if (!m_activeSpeechBasePlayback)
        return;
    const QString mouth = m_services.neighbours.speech.activeSpeechMouthAnimationName();
    if (!mouth.isEmpty())
        m_services.apply(m_services.resolution.speechPlayback(*m_activeSpeechBasePlayback, mouth), false);
    else
        m_services.apply(*m_activeSpeechBasePlayback, false);
}

void CompanionConversationBeats::refreshConversationCompositeForBaseChangeIfActive()
{
    if (m_beatTask.isRunning() && m_state && m_context) {
        applyConversationBeatComposite(false);
        return;
    }
    if (!m_activeSpeechBasePlayback)
        return;
    if (auto live = conversationLiveBasePlayback(m_activeSpeechBasePlayback->emote))
        m_activeSpeechBasePlayback = std::move(live);
    applyConversationComposite();
}

bool CompanionConversationBeats::conversationSeatedOverlayBaseIsSparse() const
{
    const auto* pack = m_services.selectedPack();
    if (!pack || !pack->animations())
        return false;
    const auto& overlays = pack->animations()->overlays;
    return std::any_of(overlays.begin(), overlays.end(), [](const auto& overlay) {
        const QString lower = overlay.baseAnimationName.toLower();
        return lower.contains(u"_0_") && lower.contains(u"sitting");
    });
}

bool CompanionConversationBeats::conversationGestureIsAllowed(const QString& name,
                                                              const QString& keepToken) const
{
    const QString lower = name.toLower();
    if (figureIsMoving() && (lower.contains(u"hand_gesture") || lower.contains(u"hand_on_chin")))
        return false;
    if (!conversationLiveBaseIsSeated())
        return true;
    if (lower.contains(u"thinking"))
        return false;
    const auto* pack = m_services.selectedPack();
    if (!pack || !ReviewedBriskoDesktopActivities::pebblePalsPackIDs().contains(pack->id()))
        return true;
    if (keepToken == u"hand" && conversationSeatedOverlayBaseIsSparse())
        return !lower.contains(u"reaction");
    return lower.contains(keepToken);
}

std::vector<CompanionWeightedAnimationManifest> CompanionConversationBeats::conversationSeatFilteredPool(
    const std::vector<CompanionWeightedAnimationManifest>& pool, const QString& keepToken) const
{
    std::vector<CompanionWeightedAnimationManifest> kept;
    for (const auto& entry : pool)
        if (conversationGestureIsAllowed(entry.animation, keepToken))
            kept.push_back(entry);
    return kept;
}

} // namespace plumora
