#include "PlumoraPlatformKit/Logging.h"

#include <QtGlobal>

Q_LOGGING_CATEGORY(lcPlatform, "com.plumora.app.platform")
Q_LOGGING_CATEGORY(lcSpatial, "com.plumora.app.spatial")
Q_LOGGING_CATEGORY(lcSpatialPoll, "com.plumora.app.spatial.poll", QtWarningMsg)

namespace plumora {

bool spatialDebugNamesAllowed()
{
    static const bool allowed = qEnvironmentVariable("PLUMORA_SPATIAL_DEBUG") == QLatin1String("1");
    return allowed;
}

} // namespace plumora
