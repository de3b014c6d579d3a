#pragma once

#include <cstdint>
#include <functional>

namespace plumora {

// A figure's picture going from one kept picture to another (NativeSpineDrawnPictures::Kept, by
// their serials, never 0): the pair changes the same pixels every time it comes round, so
// whoever holds those pixels may show the step again without the picture being changed for it.
struct NativeSpinePictureStep
{
    std::uint64_t from = 0;
    std::uint64_t to = 0;

    bool isNull() const { return from == 0 || to == 0; }
    bool operator==(const NativeSpinePictureStep&) const = default;
};

struct NativeSpinePictureStepHash
{
    std::size_t operator()(const NativeSpinePictureStep& step) const noexcept
    {
        return std::hash<std::uint64_t>()(step.from * 0x9e3779b97f4a7c15ull ^ step.to);
    }
};

} // namespace plumora
