#pragma once

#include <array>
#include <optional>
#include <vector>

namespace plumora {

namespace skeletal {
class Bone;
class Skeleton;
} // namespace skeletal

// The facing counter-flip. Facing left scales the skeleton by -1 in x; each subtree whose root
// inherits no reflection is mirrored here, once the world transform is computed, across the line
// of its parent's rest vertical. The subtrees are found on the first use and kept; they point at
// the skeleton's bones, so they are forgotten before the skeleton goes.
class NativeSpineFacingCounterFlip
{
public:
    // Gate held; only right after a freshly computed world transform, so that a transform the
    // runtime keeps is never mirrored twice.
    void apply(skeletal::Skeleton& skeleton, float facingScaleX);
    void forget() { m_groups.reset(); }

private:
    struct Group
    {
        std::vector<skeletal::Bone*> bones; // root first, then its subtree
        std::optional<std::array<float, 2>> parentRestVertical;
    };

    static std::vector<Group> collectGroups(skeletal::Skeleton& skeleton);

    std::optional<std::vector<Group>> m_groups;
};

} // namespace plumora
