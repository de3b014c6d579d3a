#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

namespace plumora {

QCoro::Task<> DesktopAutonomyController::windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext)
{
    co_return;
}

} // namespace plumora
