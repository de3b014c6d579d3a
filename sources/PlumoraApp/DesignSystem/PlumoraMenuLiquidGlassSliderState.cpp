#include "PlumoraApp/DesignSystem/PlumoraMenuLiquidGlassSliderState.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuLiquidGlassSliderMath.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

template <typename T> void PlumoraMenuLiquidGlassSliderState::assign(T& stored, const T& incoming)
{
    if (published::assignValue(stored, incoming))
        Q_EMIT changed();
}

void PlumoraMenuLiquidGlassSliderState::setValue(double value)
{
    assign(m_value, value);
}

void PlumoraMenuLiquidGlassSliderState::setLower(double lower)
{
    assign(m_lower, lower);
}

void PlumoraMenuLiquidGlassSliderState::setUpper(double upper)
{
    assign(m_upper, upper);
}

void PlumoraMenuLiquidGlassSliderState::setWidth(double width)
{
    assign(m_width, width);
}

void PlumoraMenuLiquidGlassSliderState::setHovering(bool hovering)
{
    assign(m_hovering, hovering);
}

void PlumoraMenuLiquidGlassSliderState::setDragging(bool dragging)
{
    assign(m_dragging, dragging);
}

void PlumoraMenuLiquidGlassSliderState::setDepth(double depth)
{
    assign(m_depth, depth);
}

void PlumoraMenuLiquidGlassSliderState::setColorTreatment(ColorTreatment treatment)
{
    assign(m_colorTreatment, treatment);
}

void PlumoraMenuLiquidGlassSliderState::setAccent(const QColor& accent)
{
    assign(m_accent, accent);
}

PlumoraMenuLiquidGlassSliderColorTreatment PlumoraMenuLiquidGlassSliderState::treatment() const
{
    return PlumoraMenuLiquidGlassSliderColorTreatment(int(m_colorTreatment));
}

double PlumoraMenuLiquidGlassSliderState::fraction() const
{
    return PlumoraMenuLiquidGlassSliderMath::fraction(m_value, m_lower, m_upper);
}

double PlumoraMenuLiquidGlassSliderState::travel() const
{
    return PlumoraMenuLiquidGlassSliderGeometry::forWidth(m_width, fraction()).travel;
}

double PlumoraMenuLiquidGlassSliderState::thumbCenterX() const
{
    return PlumoraMenuLiquidGlassSliderGeometry::forWidth(m_width, fraction()).thumbCenterX;
}

double PlumoraMenuLiquidGlassSliderState::fillWidth() const
{
    return PlumoraMenuLiquidGlassSliderGeometry::forWidth(m_width, fraction()).fillWidth;
}

QColor PlumoraMenuLiquidGlassSliderState::currentTint() const
{
    return PlumoraMenuLiquidGlassSliderLook::currentTint(treatment(), m_accent, fraction(), active());
}

PlumoraMenuLiquidGlassSliderLook PlumoraMenuLiquidGlassSliderState::look() const
{
    return PlumoraMenuLiquidGlassSliderLook::forState(active(), m_depth, treatment());
}

double PlumoraMenuLiquidGlassSliderState::valueAt(double x) const
{
    return PlumoraMenuLiquidGlassSliderMath::valueAt(x, m_width, m_lower, m_upper).value_or(m_value);
}

double PlumoraMenuLiquidGlassSliderState::incremented() const
{
    return PlumoraMenuLiquidGlassSliderMath::incremented(m_value, m_lower, m_upper);
}

double PlumoraMenuLiquidGlassSliderState::decremented() const
{
    return PlumoraMenuLiquidGlassSliderMath::decremented(m_value, m_lower, m_upper);
}

} // namespace plumora
