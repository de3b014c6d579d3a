#pragma once

#include "PlumoraApp/Gags/GagRun.h"
#include "PlumoraApp/Gags/PartyLightsFrame.h"
#include "PlumoraAppSupport/Clock.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class AppSettingsModel;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopGagBracket;
class PlumoraDiagnosticsStore;
class RandomSource;
class SpeechAudioPlayer;
class SpeechClipPlayer;

// The party music: when the user's words name one of the meme songs, the meme companion dances
// on the desktop to a song from its pack for up to 30 s (15 s without a song), under the party
// lights. Main thread.
class BrainrotMusicSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // The lights show while true.
    Q_PROPERTY(bool performing READ performing NOTIFY phaseChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY phaseChanged)

public:
    struct Phase
    {
        enum class Kind { idle, opening, performing };
        Kind kind = Kind::idle;
        // On the session's clock.
        Duration startedAt{0};
        double duration = 0;
        bool operator==(const Phase&) const = default;
    };

    // All outlive the session; `journal`, `accessibility` and `player` may be null (no song
    // plays without a player).
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        PlumoraDiagnosticsStore* journal;
        const AppSettingsModel& settings;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        DesktopGagBracket& bracket;
        const AccessibilitySettings* accessibility;
        SpeechAudioPlayer* player;
    };

    static constexpr double cooldownSeconds = 600;
    static constexpr double longestSong = 30;
    static constexpr double danceOnlySeconds = 15;
    static constexpr double fadeInSeconds = 1.5;
    static constexpr double longestFadeOut = 2;
    static constexpr double spokenRepliesVolume = 0.25;
    static constexpr double quietVolume = 0.12;
    // How long a song file may take to tell its length before it counts as unplayable.
    static constexpr double longestOpen = 2;
    static constexpr double volumeStep = 0.05;

    explicit BrainrotMusicSession(const Parts& parts, QObject* parent = nullptr);
    ~BrainrotMusicSession() override;

    const Phase& phase() const { return m_phase; }
    bool performing() const { return m_phase.kind == Phase::Kind::performing; }
    bool active() const { return m_phase.kind != Phase::Kind::idle; }

    // Every line the user typed to the companion: a mention starts the music, or records why not.
    void noteUserText(const QString& text);
    // Starts a performance after its own checks; a developer start skips the flag and the
    // cooldown and leaves the cooldown's stamp alone.
    void begin(bool isDev);
    // Stops at once, the song without a fade; the pose is left to the caller.
    void cancelIfActive();

    // The song's volume `elapsed` seconds into a performance of `duration` reaching `target`.
    static double songVolume(double elapsed, double duration, double target);
    // The lights' frame now, on a stage of `stageSize` with the glow on `spotlight`; an empty map
    // while nothing performs.
    Q_INVOKABLE QVariantMap partyLights(QSizeF stageSize, QPointF spotlight) const;
    bool reduceMotion() const;

Q_SIGNALS:
    void phaseChanged();
    void performingChanged(bool performing);

private:
    std::optional<QString> skipReason() const;
    std::optional<QString> resolvedDanceClip() const;
    std::optional<QString> resolvedSongPath() const;
    std::unique_ptr<SpeechClipPlayer> openSong(const QString& path) const;
    QCoro::Task<> open(TaskContext context, GagRun::Generation generation, bool isDev,
                       std::optional<QString> clip);
    void perform(GagRun::Generation generation, bool isDev, const std::optional<QString>& clip);
    QCoro::Task<> timeline(TaskContext context, GagRun::Generation generation, std::uint64_t sequenceID);
    double targetVolume() const;
    void finish(std::uint64_t sequenceID);
    void stopSong();
    void setPhase(const Phase& phase);

    Parts m_parts;
    Phase m_phase;
    // The song of the performance, from its opening to its end.
    std::unique_ptr<SpeechClipPlayer> m_song;
    std::optional<Duration> m_lastTriggeredAt;
    GagRun m_run;
};

} // namespace plumora
