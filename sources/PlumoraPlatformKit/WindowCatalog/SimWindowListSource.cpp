#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

namespace plumora {

std::vector<WindowListEntry> SimWindowListSource::windows() const
{
    return publishedWindows();
}

std::vector<WindowListEntry> SimWindowListSource::publishedWindows() const
{
    const std::lock_guard lock(m_mutex);
    return m_windows;
}

void SimWindowListSource::setWindows(std::vector<WindowListEntry> windows)
{
    {
        const std::lock_guard lock(m_mutex);
        if (windows == m_windows)
            return;
        m_windows = std::move(windows);
    }
    emit windowsChanged();
}

} // namespace plumora
