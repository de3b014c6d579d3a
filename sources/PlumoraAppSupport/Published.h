#pragma once

#include <utility>

namespace plumora::published {

// When an assignment to an observed property tells its observers. Each setter stores through one
// of these and emits its change signal only when the call answers true:
//
//     void PlacementModel::setDesktopCompanionScale(double scale)
//     {
//         if (published::assignValue(m_desktopCompanionScale, scale))
//             Q_EMIT desktopCompanionScaleChanged();
//     }
//
// A setter with follow-up work (an observer) keeps the previous value first and runs the work
// after the store in both branches.

// Values with equality (flags, numbers, texts, optionals, collections, records): publish only when
// the new value differs. A NaN never equals anything, so assigning NaN always publishes.
template <typename T, typename U> [[nodiscard]] bool assignValue(T& stored, U&& incoming)
{
    if (stored == incoming)
        return false;
    stored = std::forward<U>(incoming);
    return true;
}

// Non-optional object references (controllers, sessions): publish only when another object is
// assigned; the same object stores nothing.
template <typename T> [[nodiscard]] bool assignIdentity(T*& stored, T* incoming)
{
    if (stored == incoming)
        return false;
    stored = incoming;
    return true;
}

// Values without equality, and optional object references: every assignment publishes.
template <typename T, typename U> [[nodiscard]] bool assignAlways(T& stored, U&& incoming)
{
    stored = std::forward<U>(incoming);
    return true;
}

} // namespace plumora::published
