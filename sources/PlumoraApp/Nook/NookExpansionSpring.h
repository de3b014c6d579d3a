#pragma once

namespace plumora {

// The room's drawn opening chasing the model's progress: a damped spring of response 0.3 s and
// damping fraction 0.86, stepped by whoever owns it (the room's overlay, on the clock). Plain
// value; any thread.
struct NookExpansionSpring
{
    static constexpr double response = 0.3;
    static constexpr double dampingFraction = 0.86;
    // Closer than this to the target, and slower than `restingSpeed`, the spring is at rest.
    static constexpr double restingDistance = 0.0005;
    static constexpr double restingSpeed = 0.005;

    double position = 0;
    double velocity = 0;

    // Moves `seconds` on towards `target` (a negative or absent step moves nothing). Answers
    // whether it is at rest there; then it sits exactly on the target.
    bool step(double target, double seconds);
    // Stands still at `target`.
    void settle(double target)
    {
        position = target;
        velocity = 0;
    }
};

} // namespace plumora
