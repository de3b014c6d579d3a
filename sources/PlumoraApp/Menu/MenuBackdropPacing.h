#pragma once

#include <QtGlobal>

#include <optional>

namespace plumora::MenuBackdropPacing {

// Pictures a second the backdrop shows: its clip drifts slowly, so half the video's rate looks
// the same behind the blur and halves converting, sending and painting its frames.
inline constexpr int kShownFramesPerSecond = 12;

// The shown picture a video frame starting at `startMicroseconds` belongs to; frames of one
// slot after the first show nothing new. None for a frame without a start time.
std::optional<qint64> pictureSlot(qint64 startMicroseconds);

// Where in the clip `slot` begins, in milliseconds.
double slotStartMilliseconds(qint64 slot);

} // namespace plumora::MenuBackdropPacing
