#pragma once

#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

#include <mutex>

namespace plumora {

// A window list the test sets, front to back.
class SimWindowListSource final : public WindowListSource
{
    Q_OBJECT

public:
    using WindowListSource::WindowListSource;

    std::vector<WindowListEntry> windows() const override;
    std::vector<WindowListEntry> publishedWindows() const override;

    // Announces the change when the list differs.
    void setWindows(std::vector<WindowListEntry> windows);

private:
    mutable std::mutex m_mutex;
    std::vector<WindowListEntry> m_windows;
};

} // namespace plumora
