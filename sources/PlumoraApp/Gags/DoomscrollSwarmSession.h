#pragma once

#include "PlumoraApp/Gags/DoomscrollSwarmCasting.h"
#include "PlumoraApp/Gags/DoomscrollSwarmCommentary.h"
#include "PlumoraApp/Gags/GagRun.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace plumora {

class AccessibilitySettings;
class AppSettingsModel;
class AppStatusModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopLocomotionAutonomyFacts;
class DesktopStageModel;
class OneShotPackAudioPlayer;
class PlumoraDiagnosticsStore;
class RandomSource;
class UserDefaults;
struct ContextSnapshot;

// The doomscroll swarm: after three minutes on a short-video or social feed, eight clones of the
// meme companion backflip or walk onto the desktop, dance or idle in place while the figure's
// bubble comments, and run off. The companion itself carries on: the clones are the swarm
// layer's. Main thread.
class DoomscrollSwarmSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // The stage shows the swarm layer while true.
    Q_PROPERTY(bool swarming READ swarming NOTIFY phaseChanged)

public:
    using Member = DoomscrollSwarmCasting::Member;
    using LoopChoice = DoomscrollSwarmCasting::LoopChoice;

    struct SwarmRun
    {
        std::vector<Member> members;
        // Every member plays it while running off; none when the pack has no run or walk.
        std::optional<QString> exitClip;
        bool operator==(const SwarmRun&) const = default;
    };

    struct Phase
    {
        enum class Kind { idle, watching, swarming };
        Kind kind = Kind::idle;
        // Watching: the capture time of the snapshot that began the watch.
        QDateTime since;
        SwarmRun run;
        bool operator==(const Phase&) const = default;
    };

    // All outlive the session; `journal`, `accessibility` and `scubaAudio` may be null.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        PlumoraDiagnosticsStore* journal;
        UserDefaults& defaults;
        const AppSettingsModel& settings;
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        const DesktopChatModel& chat;
        AppStatusModel& status;
        const AccessibilitySettings* accessibility;
        // The scuba variant's sound.
        OneShotPackAudioPlayer* scubaAudio;
    };

    // A gap longer than this between feed sightings starts the watch over.
    static constexpr double longestSightingGap = 25;
    static constexpr double watchLength = 180;
    static constexpr double cooldownSeconds = 7200;
    static constexpr double hold = 11;
    static constexpr double guardMargin = 30;
    static inline const QString lastFiredKey = QStringLiteral("plumora.doomscrollSwarmLastFiredAt");
    static inline const QString scubaSound = QStringLiteral("scubbaaa");
    static const QStringList& commentaryLines();

    explicit DoomscrollSwarmSession(const Parts& parts, QObject* parent = nullptr);
    ~DoomscrollSwarmSession() override;

    const Phase& phase() const { return m_phase; }
    bool swarming() const { return m_phase.kind == Phase::Kind::swarming; }
    bool entrancesStarted() const { return m_entrancesStarted; }
    const std::optional<QString>& installedCommentary() const { return m_commentary.shown(); }

    // Every context snapshot the desktop applies: runs the watch and may fire. `interaction` is
    // what autonomy knows of the user's interaction with the companion.
    void noteContext(const ContextSnapshot& snapshot, const DesktopLocomotionAutonomyFacts& interaction);
    // Starts a run after its checks; a developer start skips the flag, the interaction block and
    // the cooldown, says in the status line why it cannot run, and leaves the cooldown's stamp.
    void fireSwarm(bool isDev, const DesktopLocomotionAutonomyFacts& interaction);
    // The layer has built its clones and started their entrances: the run's timeline begins.
    void noteEntrancesStarted();
    // Ends a run or a watch at once.
    void cancelIfActive();

Q_SIGNALS:
    void phaseChanged();
    void swarmingChanged(bool swarming);

private:
    std::optional<QString> creatorRefusal() const;
    bool automaticFireBlocked(const DesktopLocomotionAutonomyFacts& interaction) const;
    bool interacting(const DesktopLocomotionAutonomyFacts& interaction) const;
    bool isWithinCooldown() const;
    bool reduceMotion() const;
    QCoro::Task<> guard(TaskContext context, GagRun::Generation generation, double delay);
    QCoro::Task<> timeline(TaskContext context, GagRun::Generation generation, double lastEntrance,
                           double exitWindow, std::optional<QString> line);
    void teardown();
    void stopScubaSound();
    void setPhase(Phase phase);

    Parts m_parts;
    Phase m_phase;
    bool m_entrancesStarted = false;
    std::optional<QDateTime> m_lastDoomscrollSeenAt;
    std::optional<QString> m_pendingCommentary;
    bool m_runUsesScuba = false;
    TaskHandle m_safetyTask;
    GagRun m_run;
    DoomscrollSwarmCommentary m_commentary;
};

} // namespace plumora
