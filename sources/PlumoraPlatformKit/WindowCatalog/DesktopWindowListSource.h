#pragma once

#include "PlumoraAppSupport/CoalescedCall.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

#include <memory>
#include <mutex>
#include <unordered_set>

namespace plumora {

class DesktopFileIndex;
class X11Connection;

// The stacked client list of the window manager (EWMH), re-read when the window manager
// restacks or a client window moves, maps or changes its title or state: an idle desktop wakes
// nothing. Needs a connection of its own, because it selects events on client windows, which
// would replace another user's selection on the same connection.
class DesktopWindowListSource final : public WindowListSource
{
    Q_OBJECT

public:
    DesktopWindowListSource(std::shared_ptr<X11Connection> x11, std::shared_ptr<const DesktopFileIndex> index,
                            QObject* parent = nullptr);
    ~DesktopWindowListSource() override;

    std::vector<WindowListEntry> windows() const override;
    std::vector<WindowListEntry> publishedWindows() const override;

private:
    void handleEvent(const void* event);
    void scheduleRefresh();
    void refresh();

    std::shared_ptr<X11Connection> m_x11;
    std::shared_ptr<const DesktopFileIndex> m_index;
    std::unordered_set<std::uint32_t> m_watched;
    // The window manager keeps no stacking list: the windows come from the window tree.
    bool m_readsWindowTree = false;
    CoalescedCall m_refreshCall{this, [this] { refresh(); }};
    mutable std::mutex m_mutex;
    std::vector<WindowListEntry> m_windows;
};

} // namespace plumora
