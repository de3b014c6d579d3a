#pragma once

namespace plumora {

// A closed range of seconds from which a duration is drawn.
struct BehaviorSecondsRange
{
    double lower = 0;
    double upper = 0;
    bool operator==(const BehaviorSecondsRange&) const = default;
};

} // namespace plumora
