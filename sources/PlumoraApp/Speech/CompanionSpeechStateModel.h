#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class CompanionSpeechPlayer;

// Whether the companion speaks, on the desktop or in the notch, and what the running speech
// holds (its mouth animation, its playback, the pose to return to). Stopping speech ends all of
// it and, when something was audible, asks for the pose back. The speech controller is built
// from this state, so it hears the stop through signals. Main thread.
class CompanionSpeechStateModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The companion speaks on the desktop.
    Q_PROPERTY(bool desktopIsSpeaking READ desktopIsSpeaking NOTIFY desktopIsSpeakingChanged)
    // The companion speaks in the notch.
    Q_PROPERTY(bool notchIsSpeaking READ notchIsSpeaking NOTIFY notchIsSpeakingChanged)

public:
    struct Parts
    {
        // The player of spoken replies; null where the platform plays no audio.
        CompanionSpeechPlayer* player = nullptr;
    };

    // Without a player: nothing audible is stopped.
    CompanionSpeechStateModel();
    explicit CompanionSpeechStateModel(Parts parts, QObject* parent = nullptr);
    ~CompanionSpeechStateModel() override;

    bool desktopIsSpeaking() const { return m_desktopIsSpeaking; }
    void setDesktopIsSpeaking(bool speaking);
    bool notchIsSpeaking() const { return m_notchIsSpeaking; }
    void setNotchIsSpeaking(bool speaking);

    // The running speech: its mouth task and animation, its playback identity and the pose it
    // returns to.
    void beginSpeech(TaskHandle mouthTask, QString mouthAnimationName, QUuid playbackID,
                     std::optional<CompanionAnimationPlayback> restorePlayback);
    // Takes the slot for a new line said on `surface` (the caller stopped the one before).
    void claimSpeechSlot(QUuid playbackID, CompanionSpeechSurface surface,
                         std::optional<CompanionAnimationPlayback> restorePlayback);
    const QString& activeSpeechMouthAnimationName() const { return m_mouthAnimationName; }
    void setActiveSpeechMouthAnimationName(QString name) { m_mouthAnimationName = std::move(name); }
    // Cancels the running mouth task and keeps `mouthTask` (may be empty) in its place.
    void replaceMouthTask(TaskHandle mouthTask);
    const std::optional<QUuid>& activeSpeechPlaybackID() const { return m_playbackID; }
    const std::optional<CompanionSpeechSurface>& activeSpeechSurface() const { return m_surface; }
    const std::optional<CompanionAnimationPlayback>& activeSpeechRestorePlayback() const
    {
        return m_restorePlayback;
    }
    void setActiveSpeechRestorePlayback(std::optional<CompanionAnimationPlayback> playback)
    {
        m_restorePlayback = std::move(playback);
    }

    // The clock of a line said without audio: the speech it belongs to and when it started, in
    // the clock's monotonic time.
    struct SilentSpeechClock
    {
        QUuid playbackID;
        Duration start{0};
    };
    const std::optional<SilentSpeechClock>& activeSilentSpeechClock() const { return m_silentClock; }
    void setActiveSilentSpeechClock(std::optional<SilentSpeechClock> clock) { m_silentClock = clock; }
    // Forgets the line (identity, surface, restore playback, silent clock) without stopping the
    // player or touching the pose.
    void clearSpeechSlot();

    // Ends the running speech; `restoreVisualState` puts the pose back when something was audible.
    void stopCompanionSpeechPlayback(bool restoreVisualState);

Q_SIGNALS:
    void desktopIsSpeakingChanged();
    void notchIsSpeakingChanged();
    // Speech stops: the mouth track goes and the conversation beat ends, before the player stops.
    void speechStopping();
    // The stopped line was audible and its pose is wanted back: the surface it was said on and
    // what the companion played before it spoke, when that was kept.
    void poseRestoreRequested(std::optional<CompanionSpeechSurface> surface,
                              const std::optional<CompanionAnimationPlayback>& restorePlayback);

private:
    CompanionSpeechPlayer* const m_player;
    bool m_desktopIsSpeaking = false;
    bool m_notchIsSpeaking = false;
    QString m_mouthAnimationName;
    std::optional<QUuid> m_playbackID;
    std::optional<CompanionSpeechSurface> m_surface;
    std::optional<SilentSpeechClock> m_silentClock;
    std::optional<CompanionAnimationPlayback> m_restorePlayback;
    TaskHandle m_mouthTask;
};

} // namespace plumora
