#pragma once

#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionReplyBeats.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionOverlayManifest.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

class CompanionDesktopActivityQueries;
class DesktopChatModel;

// The clips a running conversation beat holds and the pools it keeps drawing from.
struct ConversationBeatContext
{
    // The base drawn from the state's track-0 list (kept only when the scene has it).
    std::optional<QString> stateTrack0Base;
    std::optional<QString> heldBody;
    std::optional<QString> heldArms;
    // The state's expression clip, on track 4.
    std::optional<QString> expression;
    // The special clip chosen last; the next choice avoids it.
    std::optional<QString> lastSpecial;
    // The overlay base the layers were last applied over; none over the live base.
    std::optional<QString> lastAppliedOverlayBase;
    std::vector<CompanionWeightedAnimationManifest> specialPool;
    std::vector<CompanionWeightedAnimationManifest> blinkPool;
    // The blink on track 5.
    std::optional<QString> currentBlink;

    bool operator==(const ConversationBeatContext&) const = default;
};

// Whose base the figure keeps during a conversation: a conversation overlay base, or the clip
// it was already playing.
enum class ConversationBaseMode { overlay, live };

// The figure's conversation states (listening, thinking, talking in four moods) as layered
// beats: when a beat starts it picks the clips it holds and the pools it draws from, then a
// task wakes every 0.4 s, changes the blink and the special gesture on their own timers and
// re-composes the layers over the pack's conversation base or the figure's live base. A reply
// shown without audio gets a talking beat with a moving mouth and a settled pose afterwards.
// Main thread.
class CompanionConversationBeats : public QObject,
                                   public CompanionConversationComposite,
                                   public CompanionReplyBeats,
                                   public DesktopChatConversationBeat
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    static constexpr double tickSeconds = 0.4;
    // How long a developer's beat preview runs before the idle pose comes back.
    static constexpr int beatPreviewSeconds = 30;

    // `chat` keeps the pending reply the beat preview raises.
    struct Parts
    {
        CompanionAnimationServices services;
        CompanionDesktopActivityQueries& activities;
        DesktopChatModel& chat;
    };

    explicit CompanionConversationBeats(Parts parts, QObject* parent = nullptr);

    // Starts (replacing any running beat) unless the pack has no table for the state; the reply
    // text, when given, steers the gestures.
    bool startConversationOverlayBeat(CompanionConversationState state,
                                      const std::optional<QString>& cueText);
    // Stops the beat, only while it is in `ifState` when one is given. Applies no playback.
    void stopConversationOverlayBeat(std::optional<CompanionConversationState> ifState = std::nullopt);
    // A chat's conversation ended: the beat stops whatever its state.
    void endChatConversationBeat() override { stopConversationOverlayBeat(); }
    void stopThinkingConversationBeat() override;
    void playDeferredThinkingAnimation() override;
    bool desktopConversationEngaged() const override;
    void startConversationBeatPreview(CompanionConversationState state);
    void stopConversationBeatPreview();

    // Silent talking: the reply's talking beat and an audio-less mouth over the estimated
    // speaking time, then the pose is settled.
    bool startSilentDesktopConversationTalkingBeat(const QString& response, CompanionConversationState state,
                                                   bool staged) override;

    // Composite.
    // The layers follow a base that other code changed under a running conversation.
    void refreshConversationCompositeForBaseChangeIfActive() override;
    // Applies the speech base, with the running mouth clip laid over it.
    void applyConversationComposite();
    // A desktop gag owns the base while it performs (the phone call while it is on the line).
    bool conversationBaseIsExternallyOwned() const override { return m_baseExternallyOwned; }
    // The gag above says when it takes the base and when it gives it back.
    void setConversationBaseExternallyOwned(bool owned) { m_baseExternallyOwned = owned; }
    ConversationBaseMode conversationBaseMode() const;
    bool conversationLiveBaseIsSeated() const;
    std::optional<CompanionAnimationPlayback> conversationLiveBasePlayback(const QString& emote) const;
    // The entries of the pool the figure may play now, in order.
    std::vector<CompanionWeightedAnimationManifest>
    conversationSeatFilteredPool(const std::vector<CompanionWeightedAnimationManifest>& pool,
                                 const QString& keepToken) const;

    const std::optional<CompanionConversationState>& conversationBeatState() const { return m_state; }
    const std::optional<ConversationBeatContext>& conversationBeatContext() const { return m_context; }
    const std::optional<CompanionAnimationPlayback>& activeSpeechBasePlayback() const
    {
        return m_activeSpeechBasePlayback;
    }
    // The speech code sets the base its mouth shows over when no beat lends one.
    void setActiveSpeechBasePlayback(const std::optional<CompanionAnimationPlayback>& playback)
    {
        m_activeSpeechBasePlayback = playback;
    }

private:
    // What the silent beat's teardown checks and settles.
    struct SilentBeatTeardown;

    std::optional<CompanionConversationStateOverlayManifest>
    conversationStateTable(CompanionConversationState state) const;
    std::optional<QString> conversationExpressionAnimationName(CompanionConversationState state) const;
    std::vector<CompanionWeightedAnimationManifest> conversationFallbackBlinkPool() const;
    std::optional<QString> conversationAcknowledgmentNodAnimationName() const;
    QCoro::Task<> runBeatLoop(TaskContext context, CompanionConversationState state);
    QCoro::Task<> runSilentTeardown(TaskContext context, SilentBeatTeardown teardown);

    void applyConversationBeatComposite(bool rePickGestures);
    std::optional<QString> conversationOverlayBaseAnimationName() const;
    CompanionAnimationSemanticRoleGroups conversationOverlayBaseRoleGroups() const;
    bool conversationSeatedOverlayBaseIsSparse() const;
    bool conversationGestureIsAllowed(const QString& name, const QString& keepToken) const;
    std::optional<QString>
    weightedAnimation(const std::vector<CompanionWeightedAnimationManifest>& pool) const;
    bool figureIsMoving() const;

    CompanionAnimationServices m_services;
    CompanionDesktopActivityQueries& m_activities;
    DesktopChatModel& m_chat;
    std::optional<CompanionConversationState> m_state;
    std::optional<CompanionConversationStateOverlayManifest> m_table;
    std::optional<ConversationBeatContext> m_context;
    std::optional<QDateTime> m_listeningEndedAt;
    std::optional<CompanionAnimationPlayback> m_activeSpeechBasePlayback;
    bool m_baseExternallyOwned = false;
    // Declared after the state their routines touch, so they are cancelled first.
    SerialTask m_beatTask;
    SerialTask m_previewTimeoutTask;
    SerialTask m_silentTeardownTask;
};

} // namespace plumora
