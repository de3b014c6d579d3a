#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The clips a throw opens and glides with, from the selected pack's pickup variants; the pickup
// hold implements it.
class DesktopThrowClips
{
public:
    virtual ~DesktopThrowClips() = default;
    virtual std::optional<QString> pickupThrowLaunchAnimationName() const = 0;
    virtual std::optional<QString> pickupThrowGlideAnimationName() const = 0;
};

} // namespace plumora
