#pragma once

#include "PlumoraPlatformKit/AtSpi/AccessibilityTree.h"

#include <QRectF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace plumora {

// An interface element of another program's focused window the companion can perch on.
struct PerchableElement
{
    enum class Kind { button, textField };

    Kind kind = Kind::button;
    // The role as the program reports it ("push button").
    QString role;
    std::optional<QString> title;
    // In Qt's global coordinates.
    QRectF rect;

    bool operator==(const PerchableElement&) const = default;
};

// Buttons of a plausible size anywhere in the focused window of a program, and its focused
// text field, read through the accessibility tree. Keeps no state.
namespace FocusedWindowElementScanner {

constexpr std::size_t visitLimit = 700;
constexpr int expandedDepth = 15;

// The focused text field first (when there is one), then the buttons in breadth-first order.
// Empty when accessibility is off or the program has no focused window.
std::vector<PerchableElement> perchableElements(AccessibilityTree& tree, std::int32_t processIdentifier);
// The same, as work of the accessibility access (never on the caller's thread).
QCoro::Task<std::vector<PerchableElement>> scan(AccessibilityAccess& access, std::int32_t processIdentifier);

// Asks nothing of the program: on Linux, browsers expose their web content to the
// accessibility tree as soon as accessibility is on, which only the user's own fix does.
void enableWebAccessibility(std::int32_t processIdentifier);

} // namespace FocusedWindowElementScanner

} // namespace plumora
