#pragma once

#include <QDialogButtonBox>

namespace plumora {

// Which of a question's two answers comes first in a dialog's row of buttons. Qt's own boxes
// (the Screen Recording question) take the order from the style, which follows the desktop's
// platform theme; the program's own dialog windows take it from here, so every question the
// program asks puts Allow and Don't Allow the same way round, the desktop's.
namespace DesktopDialogButtonOrder {

// Whether the accepting answer stands before (left of) the refusing one in `layout`, as Qt's
// button box lays them out.
bool acceptComesFirst(QDialogButtonBox::ButtonLayout layout);
// The same for the running application's style; first where no widget style runs.
bool acceptComesFirst();

} // namespace DesktopDialogButtonOrder

} // namespace plumora
