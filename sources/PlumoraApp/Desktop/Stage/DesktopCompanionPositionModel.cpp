#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"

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

QPointF DesktopCompanionPositionModel::figureOrigin(QSizeF stageSize, QSizeF figureSize, double progress,
                                                    double lift, const QString& packID) const
{
    return DesktopStageMath::avatarOrigin(progress, lift, stageSize, figureSize, packOrNone(packID));
}

double DesktopCompanionPositionModel::turnCorrection(bool facingRight, const QString& packID) const
{
    return DesktopStageMath::turnFacingHorizontalCorrection(packOrNone(packID), facingRight);
}

QRectF DesktopCompanionPositionModel::groundShadowRect(QSizeF stageSize, QSizeF figureSize, QSizeF shadowSize,
                                                       double progress, bool facingRight,
                                                       const QString& packID, bool dragging, bool airborne,
                                                       bool walking, bool turning, double renderSeconds) const
{
    const auto layout =
        DesktopStageLayout::make(progress, 0, stageSize, figureSize, shadowSize.height(), packOrNone(packID));
    const auto profile = DesktopCompanionShadowProfile::forCompanion(dragging, airborne, walking, turning);
    const QSizeF size = DesktopCompanionShadow::size(shadowSize, profile, renderSeconds);
    const QPointF center = DesktopCompanionShadow::center(layout, 0, turnCorrection(facingRight, packID));
    return {center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height()};
}

void DesktopCompanionPositionModel::update(double progress, double lift, DesktopCompanionFacing facing)
{
    setProgress(progress);
    setLift(lift);
    setFacing(facing);
}

void DesktopCompanionPositionModel::setProgress(double progress)
{
    if (published::assignValue(m_progress, progress))
        Q_EMIT progressChanged();
}

void DesktopCompanionPositionModel::setLift(double lift)
{
    if (published::assignValue(m_lift, lift))
        Q_EMIT liftChanged();
}

void DesktopCompanionPositionModel::setFacing(DesktopCompanionFacing facing)
{
    if (published::assignValue(m_facing, facing))
        Q_EMIT facingChanged();
}

} // namespace plumora
