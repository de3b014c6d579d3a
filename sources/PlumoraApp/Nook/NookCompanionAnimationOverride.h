#pragma once

#include <QString>

namespace plumora {

// The animation the companion plays in the nook in place of its own.
struct NookCompanionAnimationOverride
{
    QString name;
    bool loops = true;

    bool operator==(const NookCompanionAnimationOverride&) const = default;
};

} // namespace plumora
