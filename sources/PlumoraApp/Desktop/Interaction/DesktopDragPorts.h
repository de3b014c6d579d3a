#pragma once

#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

namespace plumora {

// The analytics event of letting the dragged companion go. Absent: nothing is sent.
class DesktopDragReports
{
public:
    virtual ~DesktopDragReports();
    virtual void captureCompanionDragged() = 0;
};

// The overlay's move to the next display when the held figure is pushed past a stage end.
// Absent: the stage ends hold the figure and the push counts as edge pressure.
class DesktopDragDisplays
{
public:
    virtual ~DesktopDragDisplays();
    // Moves the overlay onto the display beside the current one on `side`; false when there is
    // none.
    virtual bool migrateOverlayToAdjacentDisplay(DesktopCompanionFacing side) = 0;
};

} // namespace plumora
