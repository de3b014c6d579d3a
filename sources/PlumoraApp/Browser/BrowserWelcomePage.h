#pragma once

#include <QString>

namespace plumora::BrowserWelcomePage {

// The workspace's own home address, handled by the workspace alone (no web view ever loads it).
inline constexpr auto homeAddress = "fablewisp://welcome";
// The welcome tab's title.
inline constexpr auto title = "Browser Workspace";

// The page a welcome tab shows: partly transparent, so the window's backdrop shows through.
// Its title is the welcome title, so a finished welcome page keeps the tab's name.
const QString& html();

} // namespace plumora::BrowserWelcomePage
