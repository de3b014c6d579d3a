#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"

#include "PlumoraAppSupport/Published.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

namespace plumora {

QPointF DesktopCompanionPositionModel::figureOrigin(QSizeF stageSize, QSizeF figureSize, double progress,
                                                    double lift, const QString& packID) const
{
    const std::optional<QString> pack = packID.isEmpty() ? std::nullopt : std::optional<QString>(packID);
    return DesktopStageMath::avatarOrigin(progress, lift, stageSize, figureSize, pack);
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
