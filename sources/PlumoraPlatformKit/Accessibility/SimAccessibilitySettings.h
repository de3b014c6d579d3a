#pragma once

#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

// Scriptable display preferences; all start off.
class SimAccessibilitySettings final : public AccessibilitySettings
{
    Q_OBJECT

public:
    using AccessibilitySettings::AccessibilitySettings;

    bool reduceMotion() const override { return m_reduceMotion; }
    bool reduceTransparency() const override { return m_reduceTransparency; }
    bool differentiateWithoutColor() const override { return m_differentiateWithoutColor; }

    void setReduceMotion(bool value);
    void setReduceTransparency(bool value);
    void setDifferentiateWithoutColor(bool value);

private:
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    bool m_differentiateWithoutColor = false;
};

} // namespace plumora
