#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <QLoggingCategory>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcSpatialPerch)

namespace plumora {

namespace {

const QString dogePackID = QStringLiteral("doge");
const QString dogeDanceEntry = QStringLiteral("doge_music_A_phase1");
const QString dogeDanceLoopA = QStringLiteral("doge_music_A_phase2_loopA");
const QString dogeDanceLoopB = QStringLiteral("doge_music_A_phase2_loopB");
const QString dogeDanceExit = QStringLiteral("doge_music_A_phase3");
// How long a perched dance lasts before it winds down, in seconds.
constexpr double danceShortest = 12;
constexpr double danceLongest = 22;

} // namespace

std::optional<CompanionAnimationPlayback> DesktopSnapPerchController::dogeMusicPerchEntryPlayback()
{
    const auto* pack = m_scene.selectedPack();
    const auto scene = m_scene.companionScene();
    if (!pack || pack->manifest().id != dogePackID || !scene || !scene->containsAnimation(dogeDanceEntry))
        return std::nullopt;
    std::vector<QString> loops;
    for (const auto& loop : {dogeDanceLoopA, dogeDanceLoopB}) {
        if (scene->containsAnimation(loop))
            loops.push_back(loop);
    }
    if (loops.empty())
        return std::nullopt;
    const QString loop = loops[*uniformChoiceIndex(loops.size(), m_random)];
    return CompanionAnimationPlayback{dogeDanceEntry, false, {{loop, true, 0}}, {}, QStringLiteral("dance")};
}

CompanionAnimationPlayback DesktopSnapPerchController::excursionPlayback(bool dance) const
{
    const auto style =
        dance ? DesktopContextExcursionStyle::dancePerch : DesktopContextExcursionStyle::quietPerch;
    return m_autonomy.contextExcursionPlayback(style);
}

void DesktopSnapPerchController::playOnce(const QString& clip)
{
    m_playback.setCompanionPlayback(clip, false, {}, {}, true, 1.0f);
}

void DesktopSnapPerchController::playLooping(const QString& clip)
{
    m_playback.setCompanionPlayback(clip, true, {}, {}, true, 1.0f);
}

double DesktopSnapPerchController::sceneDuration(const QString& clip, double fallback) const
{
    const auto scene = m_scene.companionScene();
    return scene ? scene->duration(clip) : fallback;
}

void DesktopSnapPerchController::scheduleMusicPerchDanceWindDown(const QString& platformID)
{
    const double length = m_random.uniform(danceShortest, danceLongest);
    startTask(m_stage.clock(), this, QStringLiteral("perch dance wind-down"),
              [this, platformID, length](TaskContext context) -> QCoro::Task<> {
                  co_await context.sleepTolerant(seconds(length));
                  const auto stillDancing = [&] {
                      return !context.isCancelled() && onDesktop() &&
                             m_stage.desktopActivePerchPlatformID() == platformID;
                  };
                  if (!stillDancing())
                      co_return;
                  qCDebug(lcSpatialPerch).noquote()
                      << QStringLiteral("Music dance ended (%1 s) — transitioning to quiet pose")
                             .arg(length, 0, 'f', 1);
                  const bool exited = co_await playDogeMusicPerchExitIfNeeded(context, platformID);
                  if (!exited && !stillDancing())
                      co_return;
                  if (onDesktop() && m_stage.desktopActivePerchPlatformID() == platformID)
                      co_await applyQuietSnapPerchPlayback(context, platformID);
              });
}

QCoro::Task<bool> DesktopSnapPerchController::playDogeMusicPerchExitIfNeeded(TaskContext context,
                                                                             QString platformID)
{
    const auto* pack = m_scene.selectedPack();
    const auto scene = m_scene.companionScene();
    if (!pack || pack->manifest().id != dogePackID || !scene || !scene->containsAnimation(dogeDanceExit) ||
        m_stage.desktopActivePerchPlatformID() != platformID)
        co_return false;
    playOnce(dogeDanceExit);
    co_await context.sleepTolerant(seconds(std::clamp(sceneDuration(dogeDanceExit, 0.82), 0.24, 18.0)));
    co_return ownsPerch(context, platformID);
}

QCoro::Task<> DesktopSnapPerchController::applyQuietSnapPerchPlayback(TaskContext context, QString platformID)
{
    const CompanionAnimationPlayback quiet = excursionPlayback(false);
    setLastEmote(quiet.emote);
    std::optional<QString> entry;
    if (const auto* pack = m_scene.selectedPack(); pack && pack->manifest().animations) {
        const auto& sits = pack->manifest().animations->sit;
        if (!sits.empty() && !sits.front().phase1.isEmpty())
            entry = sits.front().phase1;
    }
    const auto scene = m_scene.companionScene();
    if (entry && scene && scene->containsAnimation(*entry)) {
        playOnce(*entry);
        const double handoff = m_motion.sitEntryLoopHandoffDelay(entry);
        co_await context.sleepTolerant(seconds(handoff));
        if (ownsPerch(context, platformID) && onDesktop()) {
            setLastEmote(quiet.emote);
            m_playback.applyCompanionPlayback(quiet, true);
        }
        co_return;
    }
    m_playback.applyCompanionPlayback(quiet, true);
}

QCoro::Task<> DesktopSnapPerchController::applyHobbyPerchPlayback(TaskContext context,
                                                                  HobbyPerchPerformance hobby,
                                                                  QString platformID)
{
    const auto& descriptor = hobby.descriptor;
    setLastEmote(descriptor.emote);
    const auto loopOption = [this, &descriptor] {
        return weightedChoice(
            descriptor.phase2Loops, [](const ReviewedBriskoAnimationOption& option) { return option.weight; },
            m_random);
    };
    const auto scene = m_scene.companionScene();
    if (descriptor.phase1 && scene && scene->containsAnimation(*descriptor.phase1)) {
        playOnce(*descriptor.phase1);
        co_await context.sleepTolerant(
            seconds(std::clamp(sceneDuration(*descriptor.phase1, 0.82), 0.3, 18.0)));
        if (!ownsPerch(context, platformID) || !onDesktop())
            co_return;
    }
    if (const auto option = loopOption())
        playLooping(option->animationName);
}

} // namespace plumora
