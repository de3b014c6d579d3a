#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"

namespace plumora {

void SimAccessibilitySettings::setReduceMotion(bool value)
{
    if (value == m_reduceMotion)
        return;
    m_reduceMotion = value;
    emit reduceMotionChanged(value);
}

void SimAccessibilitySettings::setReduceTransparency(bool value)
{
    if (value == m_reduceTransparency)
        return;
    m_reduceTransparency = value;
    emit reduceTransparencyChanged(value);
}

void SimAccessibilitySettings::setDifferentiateWithoutColor(bool value)
{
    if (value == m_differentiateWithoutColor)
        return;
    m_differentiateWithoutColor = value;
    emit differentiateWithoutColorChanged(value);
}

} // namespace plumora
