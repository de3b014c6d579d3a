#include "PlumoraApp/Gags/DoruCallSession.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>

namespace plumora {

namespace {
bool hasVisibleText(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}
} // namespace

DoruCallSession::DoruCallSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("doru_call"),
                                              .category = QStringLiteral("companion")})
{
}

DoruCallSession::~DoruCallSession() = default;

double DoruCallSession::callSeconds(std::optional<double> clipSeconds)
{
    return std::clamp(clipSeconds.value_or(clipSecondsWithoutScene), shortestCall, longestCall);
}

QPointF DoruCallSession::dismissButtonCenter(QPointF figureOrigin, QSizeF figureSize) const
{
    return {figureOrigin.x() + dismissButtonX * figureSize.width(),
            figureOrigin.y() + dismissButtonY * figureSize.height()};
}

bool DoruCallSession::hasActiveBubbleMessage() const
{
    return hasVisibleText(m_parts.stage.desktopPresenceMessage()) ||
           hasVisibleText(m_parts.chat.desktopReplyPreviewMessage());
}

std::optional<QString> DoruCallSession::skipReason(bool isDev) const
{
    if (calling())
        return QStringLiteral("already_active");
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return QStringLiteral("not_desktop");
    if (!DesktopGagPolicy::isSupported(m_parts.scene.selectedPack()))
        return QStringLiteral("pack_not_supported");
    if (m_parts.stage.desktopIsDragging() || m_parts.stage.desktopIsAirborne())
        return QStringLiteral("interacting");
    if (hasActiveBubbleMessage())
        return QStringLiteral("bubble_present");
    if (!isDev && (m_parts.stage.desktopCompanionFacing() != DesktopCompanionFacing::left ||
                   m_parts.stage.currentDesktopProgress(m_parts.clock.now()) > leftEdgeProgress))
        return QStringLiteral("not_at_left_edge");
    if (!resolvedCallClip())
        return QStringLiteral("no_call_clip");
    return std::nullopt;
}

std::optional<QString> DoruCallSession::resolvedCallClip() const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene)
        return std::nullopt;
    QStringList clips;
    for (const QString& name : scene->runtimeAnimationNames())
        if (name.toLower().contains(QStringLiteral("_call_")))
            clips.append(name);
    if (clips.isEmpty())
        return std::nullopt;
    return clips.at(qsizetype(m_parts.random.uniformInt(0, clips.size() - 1)));
}

void DoruCallSession::begin(bool isDev)
{
    if (const auto reason = skipReason(isDev)) {
        m_run.recordSkipped(*reason);
        return;
    }
    const QString clip = *resolvedCallClip();
    const GagRun::Generation generation = m_run.beginRun();
    const std::uint64_t sequenceID = m_parts.bracket.beginDesktopGagBase();
    setPhase({Phase::Kind::calling, sequenceID});
    m_run.recordStarted(isDev);
    if (m_parts.stage.desktopCompanionFacing() == DesktopCompanionFacing::left) {
        playCall(clip, sequenceID, generation);
        return;
    }
    m_run.start(QStringLiteral("doru call turn"),
                [this, clip, sequenceID, generation](TaskContext context) -> QCoro::Task<> {
                    const bool turned = co_await m_parts.locomotion.turn().performDesktopTurn(
                        context, DesktopCompanionFacing::left, sequenceID);
                    if (!m_run.isCurrent(generation))
                        co_return;
                    if (turned && m_parts.stage.desktopMotionSequenceID() == sequenceID)
                        playCall(clip, sequenceID, generation);
                    else
                        finish(sequenceID, QStringLiteral("turn_interrupted"));
                });
}

void DoruCallSession::playCall(const QString& clip, std::uint64_t sequenceID, GagRun::Generation generation)
{
    m_parts.playback.setCompanionPlayback(clip, false, {}, {}, true, 1.0f);
    const auto scene = m_parts.scene.companionScene();
    const double length = callSeconds(scene ? std::optional<double>(scene->duration(clip)) : std::nullopt);
    m_run.start(QStringLiteral("doru call"),
                [this, length, sequenceID, generation](TaskContext context) -> QCoro::Task<> {
                    co_await context.sleepTolerant(seconds(length));
                    if (m_run.isCurrent(generation))
                        finish(sequenceID, QStringLiteral("completed"));
                });
}

void DoruCallSession::finish(std::uint64_t sequenceID, const QString& reason)
{
    m_run.dropTask();
    if (!calling())
        return;
    setPhase({});
    m_parts.bracket.settleDesktopGagIdleIfCurrent(sequenceID, false);
    m_run.recordCompleted(reason);
}

void DoruCallSession::cancelIfActive()
{
    m_run.invalidate();
    if (!calling())
        return;
    setPhase({});
    if (m_parts.eventAudio)
        m_parts.eventAudio->stopAll();
    m_parts.stage.setDesktopIsTurning(false);
    m_run.recordCompleted(QStringLiteral("cancelled"));
}

void DoruCallSession::endFromUserTap()
{
    if (!calling())
        return;
    const std::uint64_t sequenceID = m_phase.sequenceID;
    m_run.invalidate();
    m_parts.stage.setDesktopIsTurning(false);
    if (m_parts.eventAudio)
        m_parts.eventAudio->stopAll();
    finish(sequenceID, QStringLiteral("user_dismissed"));
}

void DoruCallSession::setPhase(const Phase& phase)
{
    if (phase == m_phase)
        return;
    const bool wasCalling = calling();
    m_phase = phase;
    if (wasCalling != calling())
        Q_EMIT callingChanged(calling());
}

} // namespace plumora
