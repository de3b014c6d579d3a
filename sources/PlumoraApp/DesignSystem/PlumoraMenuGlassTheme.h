#pragma once

#include <QColor>

namespace plumora {

// The one colour source of the glass look shared by the menu panel and the desktop overlays.
// Every role is derived from the three inputs on read; nothing else is stored.
struct PlumoraMenuGlassTheme
{
    enum class ColorScheme { light, dark };

    // How deep (dark) the glass is; larger values darken surfaces and lighten text.
    double depth = 0.78;
    // Switches controlTone, capsuleBase and panelBase to their opaque forms.
    bool reduceTransparency = false;
    // Floor of the contrast transition (0.84 keeps the desktop overlays' text light); unclamped.
    double minimumContrastTransition = 0;

    bool operator==(const PlumoraMenuGlassTheme&) const = default;

    double contrastTransition() const;
    ColorScheme colorScheme() const;

    QColor primaryText() const;
    QColor secondaryText() const;
    QColor activeText() const;
    QColor controlTone() const;
    QColor capsuleBase() const;
    QColor panelBase() const;
    QColor panelHighlight() const;
};

namespace GlassMath {

// u·u·(3 − 2u) with u = (x − e0)/(e1 − e0) limited to 0...1.
double smoothstep(double e0, double e1, double x);
double clamp01(double x);
// Component-wise A + (B − A)·t in sRGB, opacity included.
QColor lerp(const QColor& from, const QColor& to, double t);
QColor rgba(double red, double green, double blue, double alpha);
// The colour with its opacity multiplied by `opacity`.
QColor withOpacity(const QColor& colour, double opacity);

} // namespace GlassMath

} // namespace plumora
