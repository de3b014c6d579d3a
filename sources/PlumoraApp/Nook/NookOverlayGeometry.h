#pragma once

#include <QSizeF>

namespace plumora {

// A scale about the centre and a vertical offset in points, positive downwards.
struct NookFraming
{
    double scale = 1;
    double lift = 0;

    bool operator==(const NookFraming&) const = default;
};

// The nook's size and framing under the notch for an expansion progress p (0 collapsed, 1
// expanded). Collapsed it is the notch itself on a notched screen, else the notch box enlarged
// by 1.4; expanded it is five times the notch box (at least 224 × 24).
struct NookOverlayGeometry
{
    static constexpr double collapsedSurfaceScale = 1.4;
    static constexpr double collapsedSeatDrop = 0.12;
    static constexpr double collapsedCompanionRise = 0.06;
    static constexpr double minimumDragRange = 96;

    // The notch box (its hidden zone), whether the screen has a notch and its exact size.
    QSizeF notchBox;
    bool hasHardwareNotch = false;
    QSizeF trueNotchSize;

    QSizeF collapsedSize() const;
    QSizeF expandedSize() const;
    QSizeF surfaceSize(double p) const;
    // Dragging down by this many points opens the nook from collapsed; never under 96.
    double dragRange() const;
    // The progress after a drag of `translation` points that began at `dragStartExpansion`.
    double progressForDrag(double dragStartExpansion, double translation) const;
    // A drag ending at this progress opens the nook, else it closes it.
    static bool expandsAtDragEnd(double progress) { return progress >= 0.5; }

    NookFraming couchFraming(double p) const;
    // Authored-scale scenes keep their window art at 1.4 and do not raise it.
    NookFraming windowFraming(double p, bool rendersAssetsAtAuthoredScale) const;
    // Fraction of the surface width the side decorations are pushed outwards.
    static double decorOutwardShift(double p) { return 0.06 * (1 - p); }
    NookFraming companionFraming(double p) const;

    static bool showsHandle(double p) { return p > 0.08; }
    static bool showsControls(double p) { return p > 0.48; }
    // The editor panel: editing, opened beyond 0.6, and a scene with slots and furniture.
    static bool showsEditorPanel(double p, bool editing, bool customisable)
    {
        return editing && p > 0.6 && customisable;
    }
    // The controls' distance from the top: under the notch, at least 34.
    double controlsTopPadding() const;
    // The room's bottom corners round from 8 to 12 as it opens.
    static double maskBottomRadius(double p) { return 8 + 4 * p; }
};

} // namespace plumora
