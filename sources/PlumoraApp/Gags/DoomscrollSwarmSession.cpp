#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Sound/OneShotPackAudioPlayer.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

namespace Casting = DoomscrollSwarmCasting;

const QStringList& DoomscrollSwarmSession::commentaryLines()
{
    static const QStringList lines{QStringLiteral("BRAINROT LEVELS CRITICAL. Deploying the boys."),
                                   QStringLiteral("We saw the scrolling. We ALL saw it."),
                                   QStringLiteral("One more short and we move in permanently."),
                                   QStringLiteral("This is an intervention."),
                                   QStringLiteral("Blink twice if the algorithm has you.")};
    return lines;
}

DoomscrollSwarmSession::DoomscrollSwarmSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("doomscroll_swarm"),
                                              .category = QStringLiteral("desktop")}),
      m_commentary(parts.clock, parts.stage)
{
}

DoomscrollSwarmSession::~DoomscrollSwarmSession()
{
    m_safetyTask.cancel();
}

void DoomscrollSwarmSession::noteContext(const ContextSnapshot& snapshot,
                                         const DesktopLocomotionAutonomyFacts& interaction)
{
    const QDateTime now = snapshot.capturedAt;
    const bool doom = Casting::isDoomscroll(snapshot);
    switch (m_phase.kind) {
    case Phase::Kind::swarming:
        return;
    case Phase::Kind::idle:
        if (doom) {
            m_lastDoomscrollSeenAt = now;
            setPhase({Phase::Kind::watching, now, {}});
        }
        return;
    case Phase::Kind::watching:
        if (!doom) {
            m_lastDoomscrollSeenAt.reset();
            setPhase({});
            return;
        }
        if (m_lastDoomscrollSeenAt && secondsBetween(*m_lastDoomscrollSeenAt, now) > longestSightingGap) {
            m_lastDoomscrollSeenAt = now;
            setPhase({Phase::Kind::watching, now, {}});
            return;
        }
        m_lastDoomscrollSeenAt = now;
        if (secondsBetween(m_phase.since, now) >= watchLength)
            fireSwarm(false, interaction);
        return;
    }
}

std::optional<QString> DoomscrollSwarmSession::creatorRefusal() const
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return QStringLiteral("Move ") + m_parts.chat.companionName() +
               QStringLiteral(" to the desktop to test the swarm");
    if (!DesktopGagPolicy::isSupported(m_parts.scene.selectedPack()))
        return QStringLiteral("The swarm is a Doru Doru exclusive for now");
    if (reduceMotion())
        return QStringLiteral("Swarm is disabled while Reduce Motion is on");
    return std::nullopt;
}

bool DoomscrollSwarmSession::automaticFireBlocked(const DesktopLocomotionAutonomyFacts& interaction) const
{
    return m_parts.settings.featureFlags().doomscrollSwarm != PlumoraFeatureAvailability::enabled ||
           m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
           !DesktopGagPolicy::isSupported(m_parts.scene.selectedPack()) || reduceMotion() ||
           interaction.desktopAutonomyBlockedByUserInteraction() || isWithinCooldown();
}

bool DoomscrollSwarmSession::interacting(const DesktopLocomotionAutonomyFacts& interaction) const
{
    return m_parts.stage.desktopIsDragging() || m_parts.stage.desktopIsAirborne() ||
           interaction.desktopConversationPending() || interaction.desktopIsListening() ||
           interaction.desktopIsSpeaking();
}

void DoomscrollSwarmSession::fireSwarm(bool isDev, const DesktopLocomotionAutonomyFacts& interaction)
{
    if (swarming())
        return;
    if (isDev) {
        if (const auto refusal = creatorRefusal()) {
            m_parts.status.setStatusMessage(*refusal);
            return;
        }
        if (interacting(interaction))
            return;
    } else if (automaticFireBlocked(interaction)) {
        return;
    }
    const CompanionPack& pack = *m_parts.scene.selectedPack();
    const std::shared_ptr<NativeSpineScene> sceneHolder = m_parts.scene.companionScene();
    const NativeSpineScene* scene = sceneHolder.get();
    const QStringList backflips = Casting::backflipClips(pack, scene);
    if (backflips.isEmpty()) {
        if (isDev)
            m_parts.status.setStatusMessage(m_parts.chat.companionName() +
                                            QStringLiteral(" has no swarm intro clips to test"));
        return;
    }

    const std::vector<LoopChoice> loops = Casting::loopChoices(pack, scene);
    const std::vector<LoopChoice> scuba = Casting::scubaChoices(scene);
    m_runUsesScuba = !scuba.empty();
    const std::vector<Member> members = Casting::buildMembers(
        backflips, loops, Casting::walkClip(pack, scene), Casting::waveClip(scene),
        Casting::happyClip(pack, scene),
        Casting::runtimePhaseChoice(QStringLiteral("videogame"), QStringLiteral("phase2_loopa"), scene),
        scuba);
    const GagRun::Generation generation = m_run.beginRun();
    m_lastDoomscrollSeenAt.reset();
    m_entrancesStarted = false;
    setPhase({Phase::Kind::swarming, {}, {members, Casting::runOffClip(pack, scene)}});
    if (!isDev)
        m_parts.defaults.setReal(lastFiredKey, double(m_parts.clock.now().toMSecsSinceEpoch()) / 1000.0);
    m_pendingCommentary =
        commentaryLines().at(m_parts.random.uniformInt(0, int(commentaryLines().size()) - 1));
    m_run.record(QStringLiteral("_started"), {{QStringLiteral("count"), QString::number(members.size())}});

    // Ends a run whose layer never showed its clones.
    const double delay = Casting::lastEntrance(members) + hold + Casting::exitWindow(members) + guardMargin;
    m_safetyTask = startTask(m_parts.clock, this, QStringLiteral("doomscroll swarm guard"),
                             [this, generation, delay](TaskContext context) -> QCoro::Task<> {
                                 co_await guard(context, generation, delay);
                             });
}

QCoro::Task<> DoomscrollSwarmSession::guard(TaskContext context, GagRun::Generation generation, double delay)
{
    co_await context.sleepTolerant(seconds(delay));
    if (m_run.isCurrent(generation) && !m_entrancesStarted)
        teardown();
}

void DoomscrollSwarmSession::noteEntrancesStarted()
{
    if (!swarming() || m_entrancesStarted)
        return;
    m_entrancesStarted = true;
    const TaskHandle guard = m_safetyTask;
    m_safetyTask = {};
    guard.cancel();
    const GagRun::Generation generation = m_run.generation();
    const double lastEntrance = Casting::lastEntrance(m_phase.run.members);
    const double exitWindow = Casting::exitWindow(m_phase.run.members);
    const std::optional<QString> line = m_pendingCommentary;
    m_run.start(QStringLiteral("doomscroll swarm"),
                [this, generation, lastEntrance, exitWindow, line](TaskContext context) -> QCoro::Task<> {
                    co_await timeline(context, generation, lastEntrance, exitWindow, line);
                });
}

QCoro::Task<> DoomscrollSwarmSession::timeline(TaskContext context, GagRun::Generation generation,
                                               double lastEntrance, double exitWindow,
                                               std::optional<QString> line)
{
    co_await context.sleepTolerant(seconds(lastEntrance));
    if (!m_run.isCurrent(generation) || context.isCancelled())
        co_return;
    // The commentary stays up until the clones have run off; it waits for a free bubble while
    // they are in.
    if (line) {
        const QDateTime now = m_parts.clock.now();
        m_commentary.offer(*line, now.addMSecs(qint64(hold * 1000)),
                           now.addMSecs(qint64((hold + exitWindow) * 1000)));
    }
    if (m_runUsesScuba && m_parts.scubaAudio)
        m_parts.scubaAudio->play(scubaSound, m_parts.scene.selectedPack());
    co_await context.sleepTolerant(seconds(hold));
    if (!m_run.isCurrent(generation))
        co_return;
    co_await context.sleepTolerant(seconds(exitWindow));
    if (m_run.isCurrent(generation))
        teardown();
}

void DoomscrollSwarmSession::teardown()
{
    if (!swarming())
        return;
    m_run.beginRun();
    m_run.dropTask();
    const TaskHandle guard = m_safetyTask;
    m_safetyTask = {};
    guard.cancel();
    m_entrancesStarted = false;
    m_pendingCommentary.reset();
    stopScubaSound();
    m_commentary.withdraw();
    setPhase({});
    m_run.recordCompleted(QStringLiteral("elapsed"));
}

void DoomscrollSwarmSession::cancelIfActive()
{
    m_run.invalidate();
    const TaskHandle guard = m_safetyTask;
    m_safetyTask = {};
    guard.cancel();
    m_entrancesStarted = false;
    m_pendingCommentary.reset();
    m_lastDoomscrollSeenAt.reset();
    stopScubaSound();
    const bool wasSwarming = swarming();
    if (wasSwarming)
        m_commentary.withdraw();
    setPhase({});
    if (wasSwarming)
        m_run.recordCompleted(QStringLiteral("cancelled"));
}

void DoomscrollSwarmSession::stopScubaSound()
{
    if (m_parts.scubaAudio)
        m_parts.scubaAudio->stop();
}

bool DoomscrollSwarmSession::isWithinCooldown() const
{
    const double lastFiredAt = m_parts.defaults.real(lastFiredKey).value_or(0);
    if (!(lastFiredAt > 0))
        return false;
    const double now = double(m_parts.clock.now().toMSecsSinceEpoch()) / 1000.0;
    // A stamp in the future counts as recent until the cooldown after it.
    return now - lastFiredAt < cooldownSeconds;
}

bool DoomscrollSwarmSession::reduceMotion() const
{
    return m_parts.accessibility && m_parts.accessibility->reduceMotion();
}

void DoomscrollSwarmSession::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    const bool wasSwarming = swarming();
    m_phase = std::move(phase);
    Q_EMIT phaseChanged();
    if (wasSwarming != swarming())
        Q_EMIT swarmingChanged(swarming());
}

} // namespace plumora
