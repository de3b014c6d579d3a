#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineFrameContents.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace plumora {

// The looks of a looping figure posed on a grid of its clip's time, remembered from one loop to
// the next. Such a figure draws the same frames at the same moments every loop, and the looks
// between two drawn frames that found it short of a visible step find that again. From the pair
// of frames a look drew (the frame drawn before and its own), the loop before tells when the
// next frame was drawn and on which grid it was posed, so the view wakes for that look alone.
class NativeSpineLoopLooks
{
public:
    // The longest wait taken from the loop before: a figure resting longer is looked at as the
    // pacing says, so what its scene changes on its own (a worn accessory) shows as soon as before.
    static constexpr double kLongestWait = 0.34;

    struct Look
    {
        double after = 0;    // seconds from the look that drew
        double gridStep = 0; // the grid the look's pose is sampled on
    };

    // A look drew the frame whose contents hash to `frame`, posed on `gridStep` (0: at its exact
    // time) with `heldFor` seconds until the pose reaches its next grid point, `reference` the
    // frame drawn before it. Returns the next look the loop before took that drew, if it knows
    // one: measured from the grid point, so looks taken from the loop before keep to the grid
    // however late the clock fired them.
    std::optional<Look> drew(std::optional<std::uint64_t> reference, std::uint64_t frame, double now,
                             double gridStep, double heldFor);
    // A look found the figure short of a visible step.
    void passedOver();
    // What the figure shows changed: nothing learnt holds.
    void clear();

    std::size_t size() const { return m_next.size(); }

private:
    struct Drawn
    {
        std::uint64_t reference = 0;
        std::uint64_t frame = 0;
        bool operator==(const Drawn&) const = default;
    };
    struct DrawnHash
    {
        std::size_t operator()(const Drawn& drawn) const noexcept
        {
            return static_cast<std::size_t>(nativeSpineMixHash(drawn.reference, drawn.frame));
        }
    };
    struct Learnt
    {
        double pastNextPoint = 0; // seconds from the grid point after the look that drew
        double gridStep = 0;
        std::uint64_t nextFrame = 0;
    };
    // Since the last look that drew: its frames, when it came and what followed.
    struct Since
    {
        Drawn drawn;
        double at = 0;
        double nextPointAt = 0;
        int passedOver = 0;
        // The wait came from the loop before: what the look after it finds tests it.
        std::optional<std::uint64_t> expectedFrame;
    };

    // A loop holds a few dozen drawn frames; far more means frames that never come back.
    static constexpr std::size_t kMostRemembered = 512;

    std::unordered_map<Drawn, Learnt, DrawnHash> m_next;
    std::optional<Since> m_since;
};

} // namespace plumora
