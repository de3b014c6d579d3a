#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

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
