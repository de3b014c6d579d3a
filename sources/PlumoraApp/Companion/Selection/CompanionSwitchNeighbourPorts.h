#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// The owners of a companion switch's later steps, which the switch hooks call through these.

// The figure's walk on the desktop (the locomotion part).
class CompanionDesktopMovementPause
{
public:
    virtual ~CompanionDesktopMovementPause();
    virtual void pauseDesktopMovement(bool showPresence, bool preserveGroundedPose,
                                      bool refreshIdleVariant) = 0;
};

} // namespace plumora
