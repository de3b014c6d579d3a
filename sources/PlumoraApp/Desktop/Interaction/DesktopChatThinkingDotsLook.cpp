#include "PlumoraApp/Desktop/Interaction/DesktopChatThinkingDotsLook.h"

#include <cmath>
#include <numbers>

namespace plumora {

ThinkingDotLook DesktopChatThinkingDotsLook::dot(int index, double seconds, bool reduceMotion) const
{
    if (reduceMotion)
        return {stillOpacity, 1.0};
    const double phase = 2 * std::numbers::pi * (seconds - stepSeconds * index) / periodSeconds;
    const double pulse = (std::sin(phase) + 1) / 2;
    return {0.35 + 0.65 * pulse, 0.72 + 0.28 * pulse};
}

} // namespace plumora
