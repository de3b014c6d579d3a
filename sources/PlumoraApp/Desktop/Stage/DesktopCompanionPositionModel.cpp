#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCore/Stage/DesktopStageLayout.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

namespace plumora {

namespace {

std::optional<QString> packOrNone(const QString& packID)
{
    return packID.isEmpty() ? std::nullopt : std::optional<QString>(packID);
}

} // namespace

DesktopCompanionPositionModel::DesktopCompanionPositionModel(const DesktopStageModel* stage, QObject* parent)
    : QObject(parent), m_stage(stage)
{
    if (!stage)
        return;
    connect(stage, &DesktopStageModel::figureFloorChanged, this, &DesktopCompanionPositionModel::groundMoved);
    connect(stage, &DesktopStageModel::desktopWalkablePlatformsChanged, this,
            &DesktopCompanionPositionModel::groundMoved);
}

void DesktopCompanionPositionModel::groundMoved()
{
    ++m_groundRevision;
    Q_EMIT groundChanged();
}

QPointF DesktopCompanionPositionModel::figureOrigin(QSizeF stageSize, QSizeF figureSize, double progress,
                                                    double lift, const QString& packID, int) const
{
    const auto pack = packOrNone(packID);
    if (!m_stage)
        return DesktopStageMath::avatarOrigin(progress, lift, stageSize, figureSize, pack);
    return {DesktopStageMath::originX(progress, stageSize, figureSize),
            DesktopStageMath::standingOriginY(stageSize, figureSize, lift,
                                              m_stage->figureFloorOffset(pack, figureSize))};
}

double DesktopCompanionPositionModel::turnCorrection(bool facingRight, const QString& packID) const
{
    return DesktopStageMath::turnFacingHorizontalCorrection(packOrNone(packID), facingRight);
}

QRectF DesktopCompanionPositionModel::groundShadowRect(QSizeF stageSize, QSizeF figureSize, QSizeF shadowSize,
                                                       double progress, double lift, bool facingRight,
                                                       const QString& packID, bool dragging, bool airborne,
                                                       bool walking, bool turning, double renderSeconds,
                                                       int) const
{
    static const std::vector<WalkablePlatform> noPlatforms;
    const auto& platforms = m_stage ? m_stage->desktopWalkablePlatforms() : noPlatforms;
    const std::optional<double> ground =
        DesktopCompanionShadow::groundHeight(progress, lift, dragging, airborne, platforms);
    if (!ground)
        return {};
    const auto layout =
        DesktopStageLayout::make(progress, 0, stageSize, figureSize, shadowSize.height(), packOrNone(packID));
    const auto profile = DesktopCompanionShadowProfile::forCompanion(dragging, airborne, walking, turning);
    const QSizeF size = DesktopCompanionShadow::size(shadowSize, profile, renderSeconds);
    const QPointF onFloor = DesktopCompanionShadow::center(layout, 0, turnCorrection(facingRight, packID));
    const QPointF center(onFloor.x(), onFloor.y() - *ground);
    return {center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height()};
}

void DesktopCompanionPositionModel::update(double progress, double lift, DesktopCompanionFacing facing)
{
    setPlace(progress, lift);
    setFacing(facing);
}

void DesktopCompanionPositionModel::setProgress(double progress)
{
    setPlace(progress, m_lift);
}

void DesktopCompanionPositionModel::setLift(double lift)
{
    setPlace(m_progress, lift);
}

void DesktopCompanionPositionModel::setPlace(double progress, double lift)
{
    // Both assigned whatever the first answers.
    const bool progressMoved = published::assignValue(m_progress, progress);
    const bool liftMoved = published::assignValue(m_lift, lift);
    if (progressMoved || liftMoved)
        Q_EMIT placeChanged();
}

void DesktopCompanionPositionModel::setFacing(DesktopCompanionFacing facing)
{
    if (published::assignValue(m_facing, facing))
        Q_EMIT facingChanged();
}

} // namespace plumora
