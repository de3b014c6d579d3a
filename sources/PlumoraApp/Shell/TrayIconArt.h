#pragma once

#include <QIcon>

namespace plumora {

// The wisp face shown in the system tray, rendered from the bundled SVG at the sizes trays ask
// for, so no icon-engine plugin is needed at run time.
QIcon fablewispTrayIcon();

} // namespace plumora
