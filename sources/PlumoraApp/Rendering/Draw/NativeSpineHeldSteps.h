#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpinePictureStep.h"

#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace plumora {

// The steps of a figure's picture (NativeSpinePictureStep) whose changed pixels the window server
// holds, each in a picture of the server's own (an X pixmap): a kept loop comes round to the same
// steps again and again, and showing one the server holds is a copy on the server, with no pixel
// changed, copied or sent by the program. A step is held from the second time it is shown on:
// one shown once (a walk's new poses) would cost the server a picture for nothing. What they hold
// together stays within a budget; steps not shown for a while make room for new ones, and none is
// let go for a step while the loop still shows it.
class NativeSpineHeldSteps
{
public:
    // Where one box of a step lies: in the window, and at the top left of its pixels in the
    // server's picture.
    struct Part
    {
        QRect inWindow;
        QPoint inHeld;
    };
    struct Held
    {
        std::uint32_t picture = 0;
        std::vector<Part> parts;
        std::size_t bytes = 0;
        std::uint64_t lastShown = 0;
    };

    // A lively idle's loop at the default companion's size, with room to spare.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{8} << 20;
    // A held step shown within this many shows of any step is not let go for another.
    static constexpr std::uint64_t kFreshForShows = 600;

    explicit NativeSpineHeldSteps(std::size_t byteBudget = kDefaultByteBudget) : m_budget(byteBudget) {}

    // The step held, marked as shown; null when it is not held.
    const Held* show(const NativeSpinePictureStep& step);
    // Whether `step`, whose boxes take `bytes` on the server, is to be held now that it is shown
    // without being held: the second time it is shown, with room for it. The room is made by
    // letting go steps not shown for kFreshForShows shows; their pictures are added to
    // `letGo`, which the caller frees on the server.
    bool shouldHold(const NativeSpinePictureStep& step, std::size_t bytes, std::vector<std::uint32_t>& letGo);
    // Holds `step` in `picture` (of `parts`, `bytes` in all), after shouldHold said so.
    void hold(const NativeSpinePictureStep& step, std::uint32_t picture, std::vector<Part> parts,
              std::size_t bytes);
    // Lets every step go (what the window holds is no longer what they were composed for): their
    // pictures are added to `letGo`.
    void clear(std::vector<std::uint32_t>& letGo);

    std::size_t heldCount() const { return m_held.size(); }
    std::size_t byteCount() const { return m_bytes; }

private:
    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::uint64_t m_shows = 0;
    std::unordered_map<NativeSpinePictureStep, Held, NativeSpinePictureStepHash> m_held;
    // Steps shown once and not held, since the last clear.
    std::unordered_set<NativeSpinePictureStep, NativeSpinePictureStepHash> m_seen;
};

} // namespace plumora
