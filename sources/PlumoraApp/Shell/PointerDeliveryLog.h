#pragma once

#include <QLoggingCategory>

#include <functional>

class QEvent;
class QQuickWindow;

namespace plumora {

// Where a window's presses went: off unless com.plumora.app.shell.pointer.debug is on (the
// journeys turn it on, so a click that changed nothing says whether the window saw it, which item
// lay under it and which took it).
Q_DECLARE_LOGGING_CATEGORY(lcPointerDelivery)

// Delivers `event` through `deliver` (the window's own event handling) and returns what it
// returned; a press, a release, a double click, a move with no button held, or the pointer
// entering or leaving the window is logged, a press and a release once delivered, as `windowName`.
bool deliverLoggingPointer(const QQuickWindow& window, QEvent& event, const char* windowName,
                           const std::function<bool()>& deliver);

} // namespace plumora
