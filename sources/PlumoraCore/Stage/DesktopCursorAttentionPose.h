#pragma once

namespace plumora {

// The pose the companion holds toward the pointer: where the pointer is, seen from the figure.
enum class DesktopCursorAttentionPose {
    leftUp,
    left,
    leftDown,
    centerUp,
    center,
    centerDown,
    rightUp,
    right,
    rightDown
};

} // namespace plumora
