#pragma once

namespace plumora {

// Key presses the program makes as if the person typed them; they go to the window that has
// the keyboard focus. Main thread.
class SyntheticKeys
{
public:
    virtual ~SyntheticKeys() = default;

    // A press and release of Return, the release 50 ms after the press. False when the
    // desktop takes no synthetic keys.
    virtual bool pressReturn() = 0;
};

} // namespace plumora
