#include "PlumoraApp/Companion/CompanionConversationBeats.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"

#include "PlumoraApp/Chat/ConversationSpeechCueScanner.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayChoices.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

namespace {

using State = CompanionConversationState;
using Role = CompanionAnimationSemanticRole;

const CompanionConversationStateOverlayManifest& tableOf(const CompanionConversationOverlayManifest& overlays,
                                                         State state)
{
    switch (state) {
    case State::listening:
        return overlays.listening;
    case State::thinking:
        return overlays.thinking;
    case State::talkingHappy:
        return overlays.talkingHappy;
    case State::talkingNeutral:
        return overlays.talkingNeutral;
    case State::talkingSad:
        return overlays.talkingSad;
    case State::talkingAngry:
        return overlays.talkingAngry;
    }
    return overlays.talkingNeutral;
}

bool isEmptyTable(const CompanionConversationStateOverlayManifest& table)
{
    return table.track0Base.empty() && table.track1Body.empty() && table.track2Arms.empty() &&
           table.track3SpecialEvent.empty();
}

const CompanionConversationOverlayManifest* conversationOverlaysOf(const CompanionPack* pack)
{
    if (!pack || !pack->animations() || !pack->animations()->conversationOverlays)
        return nullptr;
    return &*pack->animations()->conversationOverlays;
}

} // namespace

CompanionConversationBeats::CompanionConversationBeats(Parts parts, QObject* parent)
    : QObject(parent), m_services(parts.services), m_activities(parts.activities), m_chat(parts.chat),
      m_beatTask(parts.services.clock, this, QStringLiteral("conversation-beat")),
      m_previewTimeoutTask(parts.services.clock, this, QStringLiteral("conversation-beat-preview")),
      m_silentTeardownTask(parts.services.clock, this, QStringLiteral("silent-conversation-teardown"))
{
}

std::optional<QString> CompanionConversationBeats::weightedAnimation(
    const std::vector<CompanionWeightedAnimationManifest>& pool) const
{
    const auto chosen = weightedChoice(
        pool, [](const auto& e) { return e.weight; }, m_services.random);
    return chosen ? std::optional(chosen->animation) : std::nullopt;
}

std::optional<CompanionConversationStateOverlayManifest>
CompanionConversationBeats::conversationStateTable(CompanionConversationState state) const
{
    const auto* overlays = conversationOverlaysOf(m_services.selectedPack());
    if (!overlays)
        return std::nullopt;
    // Only the angry talk borrows the neutral one: packs often author no anger at all.
    if (state == State::talkingAngry && isEmptyTable(overlays->talkingAngry))
        return overlays->talkingNeutral;
    return tableOf(*overlays, state);
}

std::optional<QString>
CompanionConversationBeats::conversationExpressionAnimationName(CompanionConversationState state) const
{
    std::optional<CompanionPackExpressionKey> key;
    if (state == State::talkingHappy)
        key = CompanionPackExpressionKey::happy;
    else if (state == State::talkingSad)
        key = CompanionPackExpressionKey::sad;
    else if (state == State::talkingAngry)
        key = CompanionPackExpressionKey::angry;
    if (!key)
        return std::nullopt;
    const auto name = m_services.resolution.packExpressionAnimationName(*key);
    if (!name || !m_services.catalog())
        return std::nullopt;
    const auto roles = m_services.roles(*name);
    if (std::find(roles.begin(), roles.end(), Role::expression) == roles.end())
        return std::nullopt;
    return name;
}

std::vector<CompanionWeightedAnimationManifest>
CompanionConversationBeats::conversationFallbackBlinkPool() const
{
    const auto* pack = m_services.selectedPack();
    if (!pack || !pack->animations())
        return {};
    std::vector<CompanionWeightedAnimationManifest> pool;
    for (const auto& overlay : pack->animations()->overlays) {
        const auto split = CompanionOverlayChoices::mixedOverlaySplitBlink(
            CompanionOverlayChoices::overlayCandidates(overlay.track3SpecialEvent,
                                                       CompanionOverlayMood::normal),
            m_services.catalog());
        for (const auto& entry : split.blink)
            if (std::none_of(pool.begin(), pool.end(),
                             [&](const auto& e) { return e.animation == entry.animation; }))
                pool.push_back(entry);
    }
    return pool;
}

std::optional<QString> CompanionConversationBeats::conversationAcknowledgmentNodAnimationName() const
{
    const auto* overlays = conversationOverlaysOf(m_services.selectedPack());
    if (!overlays)
        return std::nullopt;
    for (State state : allCases<State>)
        for (const auto& entry : tableOf(*overlays, state).track3SpecialEvent)
            if (entry.animation.toLower().contains(u"nod_yes"))
                return entry.animation;
    return std::nullopt;
}

bool CompanionConversationBeats::startConversationOverlayBeat(CompanionConversationState state,
                                                              const std::optional<QString>& cueText)
{
    const auto table = conversationStateTable(state);
    if (!table || isEmptyTable(*table))
        return false;
    const QDateTime now = m_services.clock.now();
    const bool openingNod =
        state == State::thinking &&
        (m_state == State::listening || (m_listeningEndedAt && m_listeningEndedAt->msecsTo(now) < 8000));

    stopConversationOverlayBeat();
    m_state = state;
    m_table = table;
    m_listeningEndedAt.reset();

    const auto cues =
        cueText ? ConversationSpeechCueScanner::cues(*cueText) : std::vector<ConversationSpeechCue>{};
    const auto pool = ConversationSpeechCueScanner::specialPool(table->track3SpecialEvent, cues);
    const auto split = CompanionOverlayChoices::mixedOverlaySplitBlink(pool, m_services.catalog());
    const auto expression = conversationExpressionAnimationName(state);

    std::vector<CompanionWeightedAnimationManifest> blinkPool;
    const auto* pack = m_services.selectedPack();
    const bool expressionSuppressesBlinks =
        expression && pack && pack->expressions() && pack->expressions()->disableMixing;
    if (!expressionSuppressesBlinks)
        blinkPool = split.blink.empty() ? conversationFallbackBlinkPool() : split.blink;

    const QString hand = QStringLiteral("hand");
    auto openingSpecial =
        openingNod ? conversationAcknowledgmentNodAnimationName()
                   : ConversationSpeechCueScanner::leadingSpecial(split.other, cues, m_services.random);
    if (openingSpecial && !conversationGestureIsAllowed(*openingSpecial, hand))
        openingSpecial.reset();

    const auto armsPool = conversationSeatFilteredPool(table->track2Arms, hand);
    auto base = weightedAnimation(table->track0Base);
    if (base && !m_services.sceneContains(*base))
        base.reset();
    const auto body =
        weightedAnimation(conversationSeatFilteredPool(table->track1Body, QStringLiteral("looking_user")));
    auto arms = ConversationSpeechCueScanner::preferredArms(armsPool, cues, m_services.random);
    if (!arms)
        arms = weightedAnimation(armsPool);
    if (!openingSpecial)
        openingSpecial = CompanionOverlayChoices::mixedOverlayTrack3Choice(
            conversationSeatFilteredPool(split.other, hand), std::nullopt, m_services.random);
    std::optional<QString> blink;
    if (blinkPool.size() == 1)
        blink = blinkPool.front().animation;
    else if (blinkPool.size() > 1)
        blink = CompanionOverlayChoices::mixedOverlayBlinkChoice(blinkPool, std::nullopt, m_services.random);

    m_context = ConversationBeatContext{base,         body,        arms,      expression, openingSpecial,
                                        std::nullopt, split.other, blinkPool, blink};
    applyConversationBeatComposite(false);
    m_beatTask.start([this, state](TaskContext context) { return runBeatLoop(context, state); });
    return true;
}

QCoro::Task<> CompanionConversationBeats::runBeatLoop(TaskContext context, CompanionConversationState state)
{
    double gestureTimer = m_services.uniformClosed(2.5, 5.0);
    double blinkTimer = m_services.uniformClosed(2.5, 4.5);
    for (;;) {
        co_await context.sleep(seconds(tickSeconds));
        if (m_state != state || !m_context)
            co_return;
        const ConversationBeatContext current = *m_context;
        gestureTimer -= tickSeconds;
        blinkTimer -= tickSeconds;
        const bool baseChanged =
            conversationBaseMode() == ConversationBaseMode::live
                ? current.lastAppliedOverlayBase.has_value()
                : conversationOverlayBaseAnimationName() != current.lastAppliedOverlayBase;
        const bool gestureDue = gestureTimer <= 0;
        if (gestureDue)
            gestureTimer = m_services.uniformClosed(2.5, 5.0);
        const bool blinkDue = blinkTimer <= 0 && !current.blinkPool.empty();
        if (blinkDue) {
            blinkTimer = m_services.uniformClosed(2.5, 4.5);
            m_context->currentBlink = CompanionOverlayChoices::mixedOverlayBlinkChoice(
                current.blinkPool, current.currentBlink, m_services.random);
        }
        if (gestureDue || blinkDue || baseChanged)
            applyConversationBeatComposite(gestureDue);
    }
}

void CompanionConversationBeats::stopConversationOverlayBeat(
    std::optional<CompanionConversationState> ifState)
{
    if (ifState && ifState != m_state)
        return;
    m_services.neighbours.speech.endSilentConversationSpeechIfActive();
    if (m_state == State::listening)
        m_listeningEndedAt = m_services.clock.now();
    m_beatTask.cancel();
    m_silentTeardownTask.cancel();
    m_state.reset();
    m_table.reset();
    m_context.reset();
    m_activeSpeechBasePlayback.reset();
}

void CompanionConversationBeats::stopThinkingConversationBeat()
{
    stopConversationOverlayBeat(State::thinking);
}

void CompanionConversationBeats::playDeferredThinkingAnimation()
{
    // A pose that must first end (a wind-down, an exit phase, a seat to stand up from) is left
    // alone, as is a figure another feature performs with.
    if (conversationBaseIsExternallyOwned() || startConversationOverlayBeat(State::thinking, std::nullopt) ||
        m_activities.currentDesktopBaseIsPhasedActivityWindDown())
        return;
    if (const auto activity = m_activities.currentDesktopPhasedActivityDescriptor();
        activity && activity->phase3)
        return;
    if (m_activities.currentDesktopSitStandUpAnimationName())
        return;
    m_services.apply(m_services.resolution.thinkingPlayback(false), true);
}

bool CompanionConversationBeats::desktopConversationEngaged() const
{
    if (m_chat.desktopConversationPending() || m_state)
        return true;
    return m_services.neighbours.speech.activeSpeechSurface() == CompanionSpeechSurface::desktopConversation;
}

void CompanionConversationBeats::startConversationBeatPreview(CompanionConversationState state)
{
    m_chat.setDesktopConversationPending(true);
    auto& figure = m_services.neighbours.figure;
    figure.holdDesktopPosition();
    figure.setInteractionHoldUntil(m_services.clock.now().addSecs(beatPreviewSeconds));
    if (!startConversationOverlayBeat(state, std::nullopt)) {
        stopConversationBeatPreview();
        return;
    }
    m_previewTimeoutTask.start([this](TaskContext context) -> QCoro::Task<> {
        co_await context.sleep(seconds(beatPreviewSeconds));
        stopConversationBeatPreview();
    });
}

void CompanionConversationBeats::stopConversationBeatPreview()
{
    m_previewTimeoutTask.cancel();
    stopConversationOverlayBeat();
    m_chat.setDesktopConversationPending(false);
    m_services.neighbours.figure.restoreDesktopIdlePose(true, false);
}

} // namespace plumora
