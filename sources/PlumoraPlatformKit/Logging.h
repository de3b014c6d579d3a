#pragma once

#include <QLoggingCategory>

// The platform layer's category, beside the ones in PlumoraAppSupport/Logging.h.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
// Windows, perch targets and what the companion reads of other programs.
Q_DECLARE_LOGGING_CATEGORY(lcSpatial)
// The window catalogue's poll-by-poll trace: only warnings unless the logging rules turn it on
// ("com.plumora.app.spatial.poll.info=true"), as it writes a line every few seconds.
Q_DECLARE_LOGGING_CATEGORY(lcSpatialPoll)

namespace plumora {

// Window titles and application names reach the log only when PLUMORA_SPATIAL_DEBUG=1.
bool spatialDebugNamesAllowed();

} // namespace plumora
