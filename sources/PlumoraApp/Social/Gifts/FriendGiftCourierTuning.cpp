#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierScenes.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <QPointer>

#include <cmath>

namespace plumora {

ParkedCourierFrame ParkedCourierFrame::place(const std::optional<QString>& packID, QSizeF stageSize,
                                             QSizeF avatarSize, QSizeF courierSize, QPointF origin,
                                             double horizontalCorrection, double horizontalOffset,
                                             double lineDropAdjustment)
{
    const double top = DesktopStageMath::avatarOriginY(stageSize, courierSize, 0, packID);
    const double drop = DesktopStageMath::courierWalkLineDrop(packID) + lineDropAdjustment;
    const QPointF centre((origin.x() + avatarSize.width() * 0.5) + horizontalCorrection + horizontalOffset,
                         (top + drop) + courierSize.height() * 0.5);
    return {QRectF(centre - QPointF(courierSize.width() / 2, courierSize.height() / 2), courierSize)};
}

FriendGiftCourierTuning::FriendGiftCourierTuning(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_sceneLoad(parts.clock, this, QStringLiteral("courierTuningScene"))
{
}

FriendGiftCourierTuning::~FriendGiftCourierTuning() = default;

void FriendGiftCourierTuning::setTuning(CourierFigurePlacement::Tuning tuning, double horizontalOffset)
{
    if (tuning.lineDropAdjustment == m_tuning.lineDropAdjustment &&
        tuning.scaleMultiplier == m_tuning.scaleMultiplier && horizontalOffset == m_horizontalOffset)
        return;
    m_tuning = tuning;
    m_horizontalOffset = horizontalOffset;
    Q_EMIT tuningChanged();
    if (m_holdActive)
        advanceParked();
}

void FriendGiftCourierTuning::setLineDropAdjustment(double points)
{
    CourierFigurePlacement::Tuning tuning = m_tuning;
    tuning.lineDropAdjustment = points;
    setTuning(tuning, m_horizontalOffset);
}

void FriendGiftCourierTuning::setScaleMultiplier(double multiplier)
{
    CourierFigurePlacement::Tuning tuning = m_tuning;
    tuning.scaleMultiplier = multiplier;
    setTuning(tuning, m_horizontalOffset);
}

void FriendGiftCourierTuning::setHorizontalOffset(double points)
{
    setTuning(m_tuning, points);
}

void FriendGiftCourierTuning::resetDevCourierTuning()
{
    setTuning({}, 0);
}

void FriendGiftCourierTuning::toggleDevCourierHold()
{
    m_holdActive = !m_holdActive;
    m_heldSince.reset();
    stopParkedLoad();
    if (m_holdActive)
        m_sceneLoad.start([this](TaskContext context) { return loadParkedScene(std::move(context)); });
    else
        setParkedScene(nullptr);
    Q_EMIT holdActiveChanged();
}

void FriendGiftCourierTuning::stopParkedLoad()
{
    m_sceneLoad.cancel();
    m_parts.scenes.cancelLoads();
}

QCoro::Task<> FriendGiftCourierTuning::loadParkedScene(TaskContext context)
{
    // Its own scene: the desktop companion's is posed by the stage at the same time.
    const CompanionPack* pack = m_parts.companionScene.selectedPack();
    if (!pack)
        co_return;
    QPointer<FriendGiftCourierTuning> alive(this);
    QCoro::Task<std::shared_ptr<NativeSpineScene>> loading = m_parts.scenes.load(context, pack->id());
    std::shared_ptr<NativeSpineScene> scene = co_await std::move(loading);
    if (!alive || context.isCancelled() || !m_holdActive)
        co_return;
    setParkedScene(std::move(scene));
}

void FriendGiftCourierTuning::setParkedScene(std::shared_ptr<NativeSpineScene> scene)
{
    if (scene == m_parkedSceneHeld)
        return;
    if (m_parkedScene)
        m_parkedScene->deleteLater();
    m_parkedSceneHeld = std::move(scene);
    m_parkedScene = m_parkedSceneHeld ? new NativeSpineSceneReference(m_parkedSceneHeld, this) : nullptr;
    Q_EMIT parkedSceneChanged();
}

QString FriendGiftCourierTuning::parkedAnimationName() const
{
    const CompanionPack* pack = m_parts.companionScene.selectedPack();
    if (pack && pack->animations() && !pack->animations()->idle.empty())
        return pack->animations()->idle.front().animation;
    return QStringLiteral("idle");
}

QString FriendGiftCourierTuning::parkedFacing() const
{
    return m_parts.stage.desktopCompanionFacing() == DesktopCompanionFacing::right ? QStringLiteral("right")
                                                                                   : QStringLiteral("left");
}

void FriendGiftCourierTuning::parkedAppeared()
{
    m_heldSince = m_parts.clock.now();
    advanceParked();
}

void FriendGiftCourierTuning::advanceParked()
{
    const CompanionPack* pack = m_parts.companionScene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional(pack->id()) : std::nullopt;
    const QSizeF avatar = m_parts.placement.desktopAvatarSize(pack);
    const QSizeF courier =
        CourierFigurePlacement::place(packID, avatar, QSizeF(), CourierFigurePlacement::Role::courier, 0, 0,
                                      m_tuning)
            .figureSize;
    const QRectF viewport = m_parts.stageState.stageViewport();
    const bool right = m_parts.stage.desktopCompanionFacing() == DesktopCompanionFacing::right;
    m_parkedFrame =
        ParkedCourierFrame::place(packID, viewport.size(), avatar, courier, m_parts.stageState.figureOrigin(),
                                  DesktopStageMath::turnFacingHorizontalCorrection(packID, right),
                                  m_horizontalOffset, m_tuning.lineDropAdjustment)
            .frame;
    m_viewport = viewport;
    const double held = m_heldSince ? double(m_heldSince->msecsTo(m_parts.clock.now())) / 1000.0 : 0.0;
    m_parkedTime = std::isfinite(held) && held > 0 ? held : 0.0;
    Q_EMIT parkedChanged();
}

} // namespace plumora
