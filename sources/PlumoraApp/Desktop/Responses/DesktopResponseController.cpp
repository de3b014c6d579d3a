#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/DesktopThoughtSpeaker.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Stage/DesktopResponseTiming.h"

namespace plumora {

namespace {

QDateTime secondsAfter(const QDateTime& start, double secondsLater)
{
    return start.addMSecs(qint64(std::llround(secondsLater * 1000)));
}

} // namespace

DesktopResponseController::DesktopResponseController(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_autonomy(parts.autonomy), m_conditions(parts.conditions),
      m_scene(parts.scene), m_chat(parts.chat), m_playback(parts.playback), m_status(parts.status),
      m_conversationComposite(parts.conversationComposite), m_settling(parts.settling),
      m_thoughts(parts.thoughts)
{
}

DesktopResponseController::~DesktopResponseController() = default;

void DesktopResponseController::triggerDesktopResponse(const CompanionAnimationPlayback& playback,
                                                       const QString& status,
                                                       const std::optional<QString>& presenceMessage,
                                                       double holdSeconds, bool dismissMenu)
{
    m_stage.beginDesktopMotionSequence();
    m_settling.holdDesktopPosition();
    m_stage.clearCursorAttention();
    if (dismissMenu) {
        m_stage.setDesktopActionMenuVisible(false);
        m_chat.setDesktopChatExpanded(false);
    }
    m_stage.setDesktopPresenceMessage(presenceMessage);
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    Clock& clock = m_stage.clock();
    m_scene.updateState([&](CompanionRuntimeState& state) {
        state.lastEmote = playback.emote;
        state.emotion = CompanionPlaybackRules::emotionFromEmote(playback.emote, clock);
    });
    m_status.setStatusMessage(status);

    const DesktopReactionPlaybackShape shape{m_playback.oneShotPlaybackDuration(playback),
                                             !playback.overlayTracks.empty(), playback.loops};
    const auto timing = DesktopResponseTiming::response(shape, holdSeconds);
    const QDateTime now = clock.now();
    m_stage.setDesktopInteractionHoldUntil(secondsAfter(now, timing.interactionHoldSeconds));

    if (playback.animationName || !playback.overlayTracks.empty()) {
        m_playback.applyCompanionPlayback(playback, true);
        if (timing.expires) {
            // The hold already covers the response; the expiry marks when it may be ended.
            m_stage.setDesktopResponseAnimationExpiresAt(secondsAfter(now, timing.responseSeconds));
        }
    } else {
        // Nothing to play: a random idle loop, and a response that never ends by itself.
        m_playback.setCompanionPlayback(m_playback.randomIdleAnimationName(nullptr, false), true, {}, {},
                                        true, 1.0f);
    }
    queueDesktopThoughtSpeechIfAvailable(presenceMessage, false);
}

void DesktopResponseController::finishDesktopResponseIfNeeded()
{
    const auto& expiresAt = m_stage.desktopResponseAnimationExpiresAt();
    if (!expiresAt || m_stage.clock().now() < *expiresAt)
        return;
    if (m_scene.state().queuedReminder || m_stage.desktopIsDragging() || m_stage.desktopIsAirborne() ||
        m_stage.desktopIsWalking())
        return;
    if (m_stage.desktopActivePerchPlatformID()) {
        if (const auto perch = m_autonomy.quietPerchPlayback()) {
            m_scene.updateState([&perch](CompanionRuntimeState& state) { state.lastEmote = perch->emote; });
            m_playback.applyCompanionPlayback(*perch, false);
        }
        m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    } else {
        m_settling.restoreDesktopIdlePose(false, false);
    }
    m_conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

void DesktopResponseController::queueDesktopThoughtSpeechIfAvailable(
    const std::optional<QString>& line, bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    if (!line || m_conditions.browserAwarenessSuppressesOverlay())
        return;
    const QString trimmed = line->trimmed();
    if (trimmed.isEmpty())
        return;
    const std::uint64_t generation = ++m_thoughtGeneration;
    const CompanionPack* pack = m_scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    const bool marks = marksAmbientSpeechCooldownOnPlaybackStart;
    startTask(m_stage.clock(), this, QStringLiteral("desktop thought speech"),
              [this, trimmed, generation, packID, marks](TaskContext context) -> QCoro::Task<> {
                  // The speech step runs on a later turn, so a newer request made meanwhile wins.
                  co_await context.sleep(Duration::zero());
                  co_await m_thoughts.speakDesktopThoughtIfAvailable(trimmed, generation, packID, marks);
              });
}

} // namespace plumora
