#include "PlumoraApp/Meeting/AudioProcessProbe.h"

#include "PlumoraPlatformKit/Audio/AudioProcessActivitySource.h"

namespace plumora {

bool AudioProcessProbe::anyInputDeviceRunning() const
{
    return m_source.anyInputDeviceRunning();
}

} // namespace plumora
