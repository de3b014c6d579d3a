#include "PlumoraPlatformKit/Power/SimSleepMonitor.h"

namespace plumora {

void SimSleepMonitor::setPreparingForSleep(bool preparingForSleep)
{
    if (m_preparingForSleep == preparingForSleep)
        return;
    m_preparingForSleep = preparingForSleep;
    if (!preparingForSleep)
        m_holdsSleepDelay = true;
    emit preparingForSleepChanged(preparingForSleep);
}

} // namespace plumora
