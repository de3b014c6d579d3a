#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace plumora::BrowserWindowFrame {

// The user-defaults key the workspace window's frame is kept under.
inline constexpr auto defaultsKey = "Plumora.BrowserWorkspace";

// The stored text of a frame: "x y width height".
QString encode(const QRect& frame);
// None for text that is not four whole numbers with a positive size.
std::optional<QRect> decode(const QString& text);

// Where the window opens: the stored frame (at least `minimum`) when it still shows on one of the
// screens' available areas, else `size` (no larger than `primary`, no smaller
// than `minimum`) centred on `primary`.
QRect placement(const std::optional<QRect>& stored, QSize size, QSize minimum, const QRect& primary,
                const QList<QRect>& screens);

} // namespace plumora::BrowserWindowFrame
