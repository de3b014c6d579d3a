#pragma once

#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/CompanionSpeechMouth.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechPose.h"
#include "PlumoraApp/Speech/DesktopThoughtSpeaker.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionMouthTimeline.h"
#include "PlumoraCompanionKit/Models/CompanionVoiceProfile.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

class AppSettingsModel;
class Clock;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechStateModel;
class CompanionSpeechSynthesis;
class DesktopChatModel;

// Whether audio began for a spoken line.
enum class CompanionSpeechPlaybackAttemptResult {
    // Audio plays for this request; its finish callback follows when it plays to its end.
    started,
    // Nothing played: a gate was closed, the request went stale, or the player stopped at once.
    notSpoken,
    // Synthesis or the player failed while the request was current; the unavailable-voice line
    // shows.
    failed,
};

// What the speech part works with; everything outlives it. The player and the synthesis may be
// null (no audio device, no speech service): then every audio line answers `failed` or
// `notSpoken` and the silent lines still run.
struct CompanionSpeechParts
{
    Clock& clock;
    CompanionSceneModel& scene;
    CompanionPlaybackModel& playback;
    CompanionAnimationResolution& resolution;
    // The conversation beats, the notch routine and the desktop activity queries.
    CompanionAnimationParts& animation;
    // The speech slot's state and the one way speech stops.
    CompanionSpeechStateModel& state;
    // The voice switch and volume.
    const AppSettingsModel& settings;
    // The conversation and notch phrase generations.
    DesktopChatModel& chat;
    // The placement's move, the desktop thoughts' generation and autonomy: built above this
    // library and over this part, each reached through the relay its composition joins.
    const CompanionSpeechPlacement& placement;
    const CompanionThoughtSpeechGeneration& thoughts;
    CompanionSpeechAutonomy& autonomy;
    CompanionSpeechPlaybackController* player = nullptr;
    CompanionSpeechSynthesis* synthesis = nullptr;
};

// The companion's one speech at a time: replies spoken aloud with a moving mouth, recorded lines
// played as they are, and lines mouthed without audio (silent replies, notch phrases, desktop
// thoughts) on a silent clock. Every line claims the speech slot with a fresh playback ID, every
// continuation checks it still holds that ID, and every line ends in
// stopCompanionSpeechPlayback, which restores the pose for the surface the line was said on.
// Main thread.
class CompanionSpeechController : public QObject,
                                  public CompanionSpeechActivity,
                                  public CompanionSpeechControl,
                                  public InventoryFeedingCompanion,
                                  public DesktopThoughtSpeaker,
                                  public CompanionReplySpeaker,
                                  public DesktopChatNotchSpeaker
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    static constexpr auto unavailableVoiceMessage = "Voice playback is unavailable right now.";
    // Volumes at or below this are silence.
    static constexpr double silentVolume = 0.005;

    explicit CompanionSpeechController(CompanionSpeechParts parts, QObject* parent = nullptr);
    ~CompanionSpeechController() override;

    // The placement's move the speech and the notch phrase are held back by.
    const CompanionSpeechPlacement& placement() const { return m_parts.placement; }
    // Whether an onboarding is in progress (its phase from preparing to the extended wake), told
    // by the onboarding on each change of its phase: only then does the companion answer aloud
    // while its room is drawn under the notch.
    void setOnboardingInProgress(bool inProgress) { m_onboardingInProgress = inProgress; }
    bool onboardingInProgress() const { return m_onboardingInProgress; }
    // The synthesis of spoken replies, for lines voiced ahead of time (null: none).
    CompanionSpeechSynthesis* synthesis() const { return m_parts.synthesis; }

    // Speaks a reply aloud with a moving mouth. `requestGeneration` is the conversation
    // generation and `requestPackID` the selected pack's ID when the request began; a change of
    // either drops the line. `basePlayback` and `conversationState` shape the talking pose.
    // `onPlaybackFinished` runs once, only when the audio of this line plays to its end.
    QCoro::Task<CompanionSpeechPlaybackAttemptResult> speakCompanionResponseIfAvailable(
        QString text, std::uint64_t requestGeneration, std::optional<QString> requestPackID,
        std::optional<CompanionAnimationPlayback> basePlayback,
        std::optional<CompanionConversationState> conversationState, CompanionSpeechSurface surface,
        std::function<void()> onPlaybackFinished);
    // Plays a line whose recorded audio is at hand, as a desktop conversation reply; only the
    // volume gates it, not the voice switch or the pack's voice.
    QCoro::Task<CompanionSpeechPlaybackAttemptResult> speakLocalCompanionResponseIfAvailable(
        QString text, QByteArray audioData, std::uint64_t requestGeneration,
        std::optional<QString> requestPackID, std::optional<CompanionAnimationPlayback> basePlayback,
        std::optional<CompanionConversationState> conversationState,
        std::function<void()> onPlaybackFinished);
    // Mouths a phrase in the notch for as long as it takes to say, when the request is still
    // current by the notch phrase generation and the pack. Never throws.
    QCoro::Task<> speakNotchPhraseIfAvailable(QString text, std::uint64_t requestGeneration,
                                              std::optional<QString> requestPackID,
                                              bool marksAmbientSpeechCooldownOnPlaybackStart) override;
    // No notch phrase while the companion's room is drawn under the notch.
    bool notchPhraseWithheld() const override;
    // Mouths a desktop thought, when nothing more important goes on and the request is still
    // current by the thought generation and the pack. Never throws.
    QCoro::Task<> speakDesktopThoughtIfAvailable(QString text, std::uint64_t requestGeneration,
                                                 std::optional<QString> requestPackID,
                                                 bool marksAmbientSpeechCooldownOnPlaybackStart) override;

    // CompanionSpeechActivity: the silent lip sync of the conversation's talking beat.
    QString activeSpeechMouthAnimationName() const override;
    std::optional<CompanionSpeechSurface> activeSpeechSurface() const override;
    bool startSilentConversationLipSync(const QString& text, const CompanionAnimationPlayback& fallbackBase,
                                        CompanionSpeechSurface surface) override;
    void endSilentConversationSpeechIfActive() override;

    // CompanionSpeechControl, as the desktop's parts ask it. The stop is the one end of every
    // speech (the state part's, forwarded); notch phrases go stale by the chat's generation.
    bool ambientSpeechPlaying() const override;
    bool notchSpeechPlaying() const override;
    void stopCompanionSpeechPlayback(bool restoreVisualState) override;
    void invalidateNotchSpeech() override;
    // CompanionReplySpeaker: a reply on the desktop conversation surface, playing or not.
    QCoro::Task<bool> speakDesktopConversationReply(QString text, std::uint64_t requestGeneration,
                                                    std::optional<QString> requestPackID,
                                                    CompanionAnimationPlayback basePlayback,
                                                    CompanionConversationState state,
                                                    std::function<void()> onPlaybackFinished) override;
    bool desktopIsSpeaking() const;
    bool notchIsSpeaking() const;
    // A line is being said on any surface, or speech audio plays.
    bool isSpeaking() const;

    // The user's name for the companion, else the pack's display name, else "Sample Companion".
    QString companionName() const override;
    // The voice of the selected companion's replies; none without a pack or a served voice.
    std::optional<CompanionVoiceProfile> selectedPackVoiceProfile() const;
    // The selected pack's mouth; none without one, or for a family that never moves its mouth.
    std::optional<CompanionMouthManifest> selectedPackMouthManifest() const;

    // The body while a line is said and after; onboarding beats hold it across a line's end.
    CompanionSpeechPose& pose() { return m_pose; }
    const CompanionSpeechPose& pose() const { return m_pose; }

private:
    // Ends the silent line after its speaking time unless another speech took the slot.
    void startSilentSpeechEndTask(double seconds, QUuid playbackID);
    // Claims the speech slot with a new ID after stopping whatever spoke.
    QUuid claimSpeechSlot(CompanionSpeechSurface surface,
                          const std::optional<CompanionAnimationPlayback>& restorePlayback);
    bool ownsSlot(const QUuid& playbackID) const;
    // The player's completion, shared by spoken and recorded lines.
    void finishAudioSpeech(QUuid playbackID, bool playedToEnd,
                           const std::function<void()>& onPlaybackFinished);
    // Starts the audio of a line whose slot is claimed and pose taken; the answer of the start.
    CompanionSpeechPlaybackAttemptResult playClaimedAudio(const QByteArray& audioData, QUuid playbackID,
                                                          const std::function<void()>& onPlaybackFinished);

    bool browserAllowsSpeech() const;
    // The room is drawn under the notch and no onboarding runs: the companion keeps its replies.
    bool nookHoldsRepliesBack() const;
    bool selectedPackMatches(const std::optional<QString>& requestPackID) const;
    double voiceOutputVolume() const;

    // The figure standing in the placement, as the animation parts hold it; none until the
    // placement's composition joins it: then speech is never held back by the browser and a
    // failed voice shows no message.
    CompanionDesktopFigure* joinedFigure() const;

    CompanionSpeechParts m_parts;
    bool m_onboardingInProgress = false;
    CompanionSpeechMouth m_mouth;
    CompanionSpeechPose m_pose;
    // Holds the silent lines' end tasks; destroyed first, so none outlives the part.
    QObject m_endTasks;
};

} // namespace plumora
