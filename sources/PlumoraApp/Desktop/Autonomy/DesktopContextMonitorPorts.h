#pragma once

#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Browser/BrowserCaptureRecords.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// What the context monitor asks of the parts around it; the autonomy composition hands each in.

// Captures what the user is doing now: the front application, its window and the browser's
// active tab with the capture's diagnostics. Never fails.
class DesktopContextCapturing
{
public:
    virtual ~DesktopContextCapturing();
    virtual QCoro::Task<BrowserAwarenessCaptureResult> captureContext() = 0;
};

} // namespace plumora
