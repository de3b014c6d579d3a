#include "PlumoraApp/Desktop/Locomotion/DesktopFacingTurn.h"

#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

DesktopFacingTurn::DesktopFacingTurn(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

double DesktopFacingTurn::directionCommitSeconds(int talkativenessLevel)
{
    static constexpr double kCommitSeconds[] = {18, 16, 14, 11, 9};
    return kCommitSeconds[std::clamp(talkativenessLevel, 0, 4)];
}

bool DesktopFacingTurn::turnAnimationOwnsFacingFlip(const std::optional<QString>& animationName) const
{
    if (!animationName || !animationName->toLower().contains(QLatin1String("turn")))
        return false;
    const auto scene = m_parts.scene.companionScene();
    if (!scene)
        return false;
    return scene->keysBone(*animationName, QStringLiteral("root")) ||
           scene->keysBone(*animationName, QStringLiteral("character_control"));
}

QCoro::Task<bool> DesktopFacingTurn::performDesktopTurn(TaskContext context, DesktopCompanionFacing facing,
                                                        std::uint64_t sequenceID)
{
    DesktopStageModel& stage = m_parts.stage;
    m_parts.settling.holdDesktopPosition();
    stage.setDesktopIsTurning(true);
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("turn"); });

    const std::optional<QString> clip = m_parts.resolution.turnAnimationName();
    m_parts.playback.setCompanionPlayback(clip, false, {}, {}, true, 1.0f);
    m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();

    const bool clipFlips = turnAnimationOwnsFacingFlip(clip);
    const auto scene = m_parts.scene.companionScene();
    const double clipDuration = scene ? scene->duration(clip) : turnClipDurationWithoutScene;
    const double turn =
        std::max(shortestTurn, std::min(clipDuration, clipFlips ? turnCapWhenClipFlips : turnCapOtherwise));

    const auto stillValid = [this, &context, sequenceID] {
        const DesktopStageModel& model = m_parts.stage;
        if (!context.isCancelled() && model.desktopMotionSequenceID() == sequenceID &&
            !model.desktopIsDragging() && !model.desktopIsAirborne())
            return true;
        m_parts.stage.setDesktopIsTurning(false);
        return false;
    };
    const auto flip = [this, facing] {
        m_parts.settling.withoutAnimation([&] { m_parts.stage.setDesktopCompanionFacing(facing); });
        const QDateTime current = m_parts.stage.clock().now();
        const CompanionTalkativenessLevel level = m_parts.talkativeness.talkativenessLevel();
        m_lastDirectionChangeAt = current;
        m_directionCommitUntil = current.addMSecs(qint64(directionCommitSeconds(int(level)) * 1000));
    };

    if (clipFlips) {
        co_await context.sleepTolerant(seconds(turn));
        if (!stillValid())
            co_return false;
        flip();
        stage.setDesktopIsTurning(false);
        co_return true;
    }
    const double firstHalf = turn * 0.5;
    co_await context.sleepTolerant(seconds(firstHalf));
    if (!stillValid())
        co_return false;
    flip();
    co_await context.sleepTolerant(seconds(std::max(shortestTurnSecondHalf, turn - firstHalf)));
    if (!stillValid())
        co_return false;
    stage.setDesktopIsTurning(false);
    co_return true;
}

void DesktopFacingTurn::devTriggerDesktopTurn()
{
    DesktopStageModel& stage = m_parts.stage;
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop) {
        m_parts.status.setStatusMessage(QStringLiteral("Move ") + m_parts.placement.companionName() +
                                        QStringLiteral(" to the desktop to test turning"));
        return;
    }
    if (stage.desktopIsDragging() || stage.desktopIsAirborne())
        return;
    const DesktopCompanionFacing target = stage.desktopCompanionFacing() == DesktopCompanionFacing::right
                                              ? DesktopCompanionFacing::left
                                              : DesktopCompanionFacing::right;
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    QPointer<DesktopFacingTurn> self(this);
    startTask(stage.clock(), this, QStringLiteral("developer turn"),
              [self, target, sequence](TaskContext context) -> QCoro::Task<> {
                  if (!self)
                      co_return;
                  const bool turned = co_await self->performDesktopTurn(context, target, sequence);
                  if (self && turned && self->m_parts.stage.desktopMotionSequenceID() == sequence)
                      self->m_parts.settling.restoreDesktopIdlePose(false, false);
              });
}

} // namespace plumora
