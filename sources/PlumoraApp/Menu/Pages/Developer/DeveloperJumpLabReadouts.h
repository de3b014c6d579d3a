#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLabValues.h"

#include <QString>
#include <QStringList>

#include <array>

namespace plumora::DeveloperJumpLabReadouts {

// One slider of the jump lab: the field it edits over its range, with the legend's two chips (the
// second lit from the range's middle up). `accent` picks the menu's accent A, B or C.
struct Slider
{
    const char* title;
    double DesktopJumpLabValues::*field;
    double lower;
    double upper;
    const char* unit;
    const char* belowMiddle;
    const char* fromMiddle;
    int accent;
};

// The sliders, top to bottom; the unit of speed is the multiplication sign.
inline constexpr std::array<Slider, 8> sliders = {{
    {"Crossfade Up", &DesktopJumpLabValues::crossfadeUp, 0, 0.6, "s", "Snappy", "Floaty", 0},
    {"Crossfade Down", &DesktopJumpLabValues::crossfadeDown, 0, 0.6, "s", "Floored ~0.32", "Soft", 1},
    {"Speed", &DesktopJumpLabValues::speed, 0.4, 1.6, "\u00d7", "Weighty", "Snappy", 2},
    {"Takeoff Hold", &DesktopJumpLabValues::takeoffHold, 0, 1.2, "s", "Clip length", "Extended", 0},
    {"Airborne Hold", &DesktopJumpLabValues::airborneHold, 0, 1.2, "s", "Clip length", "Hang", 1},
    {"Landing Hold", &DesktopJumpLabValues::landingHold, 0, 1.2, "s", "Clip length", "Extended", 2},
    {"Arc Apex Overshoot", &DesktopJumpLabValues::apexBoost, 0, 60, "pt", "Flat rise", "Big leap", 0},
    {"Descent", &DesktopJumpLabValues::descentDuration, 0.2, 0.9, "s", "Drop", "Drift", 1},
}};

// Two decimals followed directly by the unit: "0.45s", "1.00×", "40.00pt".
QString valueText(double value, const QString& unit);
// 1 from the middle of the range up (the middle included), else 0.
int legendIndex(double value, double lower, double upper);

} // namespace plumora::DeveloperJumpLabReadouts
