#include "PlumoraPlatformKit/Power/ScreenInactivitySources.h"

namespace plumora {

bool ScreenInactivitySources::set(const QString& source, bool active)
{
    const bool before = isInactive();
    if (active)
        m_active.insert(source);
    else
        m_active.remove(source);
    return before != isInactive();
}

} // namespace plumora
