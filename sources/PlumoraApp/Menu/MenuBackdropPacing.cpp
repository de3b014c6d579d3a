#include "PlumoraApp/Menu/MenuBackdropPacing.h"

namespace plumora {

std::optional<qint64> MenuBackdropPacing::pictureSlot(qint64 startMicroseconds)
{
    if (startMicroseconds < 0)
        return std::nullopt;
    // A millisecond's grace: start times are whole microseconds rounded down, so the frame that
    // opens a slot may stamp itself a hair before it.
    return (startMicroseconds + 1000) * kShownFramesPerSecond / 1'000'000;
}

double MenuBackdropPacing::slotStartMilliseconds(qint64 slot)
{
    return double(slot) * 1000 / kShownFramesPerSecond;
}

} // namespace plumora
