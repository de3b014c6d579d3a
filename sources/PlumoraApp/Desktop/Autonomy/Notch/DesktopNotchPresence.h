#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class Clock;
class CompanionSceneModel;
class CompanionSpeechStateModel;
class DesktopAutonomyGates;
class DesktopChatModel;
class DesktopStageModel;
class RandomSource;
struct DesktopNotchRestParts;

// Where the companion shows at the notch while it lives there: the crown or a lean-out with its
// line and shoulder, the ambient loop that picks the next beat, and the sleep talk shown in the
// notch during a rest. Main thread.
class DesktopNotchPresence : public QObject, public CompanionNotchPresence, public CommunityChatNotch
{
    Q_OBJECT

public:
    // All outlive the presence.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CompanionSceneModel& scene;
        DesktopChatModel& chat;
        CompanionSpeechStateModel& speech;
        DesktopStageModel& stage;
        const DesktopAutonomyGates& gates;
        const DesktopNotchRestParts& notchRest;
    };
    explicit DesktopNotchPresence(const Parts& parts, QObject* parent = nullptr);
    ~DesktopNotchPresence() override;

    NotchPresenceState state() const { return m_state; }
    // As the companion swap and the sign-out read and set it.
    CompanionNotchPresenceState notchPresenceState() const override;
    void setNotchPresence(CompanionNotchPresenceState state, const std::optional<QString>& message,
                          bool syncPlayback, bool preserveShoulder, bool restartTransition) override;
    void setNotchPresenceState(NotchPresenceState state);
    NotchShoulder notchInteractionShoulder() const { return m_shoulder; }
    void setNotchInteractionShoulder(NotchShoulder shoulder);
    QDateTime notchPresenceTransitionStartedAt() const { return m_transitionStartedAt; }
    void restartNotchPresenceTransition();

    // The one change of the notch presence: state, line, shoulder, lean-out clock, bubbles and,
    // with `syncPlayback`, the figure's playback (with the pack's entry or exit clip).
    void setNotchPresence(NotchPresenceState state, const std::optional<QString>& message, bool syncPlayback,
                          bool preserveShoulder, std::optional<NotchShoulder> preferredShoulder,
                          bool restartTransition);
    // The line shown in the notch presence bubble.
    std::optional<QString> notchPresenceMessage() const override { return m_message; }
    // As community chat shows a mention in the notch.
    void setNotchPresenceSpeaking(const QString& message) override;
    void setNotchPresenceCrown() override;
    bool notchIsSpeaking() const override;
    void queueNotchPhrase(const QString& phrase) override;
    // The user turned to the companion: the notch figure goes quiet at the crown.
    void suspendNotchPresenceIfNeeded();
    // The notch figure at rest in the crown (visibility suppression, the end of a rest).
    void showNotchPresenceCrown();
    // (Re)starts the notch presence loop; the running one is cancelled first.
    void restartNotchPresenceLoop();
    // The same, after a wake: a greeting the rest owes is handed to the placement's beats, which
    // the loop gives.
    void startNotchPresenceLoop();
    bool notchPresenceLoopRunning() const { return m_ambientTask.isRunning(); }
    // Stops the notch's own speech; phrases not yet started go stale.
    void quietNotchSpeech(bool restoreVisualState);

    // The notch's sleep talk: one step of its cycle, its reset, and the wait until the next step
    // is worth running.
    void applyNotchSleepPresence(bool syncPlayback);
    void clearNotchSleepCommentaryCycle();
    double nextNotchSleepPresenceRefreshDelay(const QDateTime& referenceDate) const;

Q_SIGNALS:
    void notchPresenceStateChanged();
    void notchInteractionShoulderChanged();
    void notchPresenceTransitionStartedAtChanged();

private:
    QCoro::Task<> runNotchPresenceLoop(TaskContext context);
    QCoro::Task<> performNotchAmbientBeat(TaskContext context);
    bool currentNotchPackContainsAnimation(const QString& name) const;
    std::optional<CompanionAnimationPlayback> notchExitPlayback(NotchPresenceState oldState) const;
    CompanionAnimationPlayback notchEntryPlayback(CompanionAnimationPlayback presence) const;

    Parts m_parts;
    NotchPresenceState m_state = NotchPresenceState::crown;
    NotchShoulder m_shoulder = NotchShoulder::left;
    QDateTime m_transitionStartedAt;
    std::optional<QString> m_message;
    std::optional<QDateTime> m_sleepCommentaryVisibleUntil;
    std::optional<QDateTime> m_sleepCommentaryNextShowAt;
    std::optional<QDateTime> m_sleepZFloatNextAt;
    std::optional<QString> m_lastSleepCommentary;
    // Declared after the state it touches, so it is cancelled before that goes.
    SerialTask m_ambientTask;
    // The loop sleeps until the companion comes back to the notch.
    bool m_waitsForNotchReturn = false;
};

} // namespace plumora
