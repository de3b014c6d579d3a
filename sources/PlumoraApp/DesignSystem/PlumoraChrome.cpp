#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

namespace plumora {

namespace PlumoraChrome {

namespace {

QColor rgb(double red, double green, double blue, double alpha = 1)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor rgb255(int red, int green, int blue, double alpha)
{
    QColor colour(red, green, blue);
    colour.setAlphaF(float(alpha));
    return colour;
}

struct InkValues
{
    QColor light;
    QColor dark;
};

InkValues inkValues(Ink ink)
{
    switch (ink) {
    case Ink::glassInkPrimary:
        return {rgb255(12, 20, 55, 0.90), rgb(1, 1, 1, 0.92)};
    case Ink::glassInkSecondary:
        return {rgb255(12, 20, 55, 0.58), rgb(1, 1, 1, 0.68)};
    case Ink::glassInkTertiary:
        return {rgb255(12, 20, 55, 0.40), rgb(1, 1, 1, 0.50)};
    case Ink::glassInkDisabled:
        return {rgb255(12, 20, 55, 0.38), rgb(1, 1, 1, 0.42)};
    case Ink::sourceIconDefault:
        return {rgb255(15, 25, 60, 0.75), rgb(1, 1, 1, 0.80)};
    }
    return {};
}

} // namespace

QColor brandBlue()
{
    return rgb(0.04, 0.52, 1.00);
}
QColor accentA()
{
    return brandBlue();
}
QColor accentB()
{
    return brandBlue();
}
QColor accentC()
{
    return brandBlue();
}
QColor warmTint()
{
    return brandBlue();
}
QColor sourceAccentBlue()
{
    return brandBlue();
}
QColor sourceAccentBlueDark()
{
    return rgb(0.02, 0.40, 0.85);
}
QColor destructiveTint()
{
    return rgb(0.93, 0.35, 0.40);
}
QColor activeStatusTint()
{
    return rgb(0.20, 0.80, 0.42);
}
QColor streakTint()
{
    return rgb(1.00, 0.42, 0.02);
}
QColor tokenTint()
{
    return rgb(0.75, 0.39, 0.93);
}
QColor busyTint()
{
    return rgb(1.00, 0.80, 0.15);
}
QColor sourceChipFill()
{
    return rgb(1, 1, 1, 0.28);
}
QColor sourceChipBorder()
{
    return rgb(1, 1, 1, 0.55);
}
QColor chatBubbleCompanionTint()
{
    return rgb(1.00, 0.97, 0.94);
}
QColor chatBubbleInk()
{
    return rgb(0.06, 0.08, 0.14);
}
QColor motivationalNotePaper()
{
    return rgb(0.99, 0.98, 0.94);
}
QColor motivationalNotePaperEdge()
{
    return rgb(0.85, 0.82, 0.72);
}
QColor motivationalNoteInk()
{
    return rgb(0.16, 0.16, 0.20);
}
QColor motivationalNoteInkSoft()
{
    return rgb(0.42, 0.40, 0.36);
}

QColor ink(Ink which, Appearance appearance)
{
    const bool dark = appearance == Appearance::darkAqua || appearance == Appearance::vibrantDark;
    return ink(which, dark);
}

QColor ink(Ink which, bool dark)
{
    const InkValues values = inkValues(which);
    return dark ? values.dark : values.light;
}

} // namespace PlumoraChrome

QColor ChromeColours::glassInkPrimary(bool dark) const
{
    return PlumoraChrome::ink(PlumoraChrome::Ink::glassInkPrimary, dark);
}

QColor ChromeColours::glassInkSecondary(bool dark) const
{
    return PlumoraChrome::ink(PlumoraChrome::Ink::glassInkSecondary, dark);
}

QColor ChromeColours::glassInkTertiary(bool dark) const
{
    return PlumoraChrome::ink(PlumoraChrome::Ink::glassInkTertiary, dark);
}

QColor ChromeColours::glassInkDisabled(bool dark) const
{
    return PlumoraChrome::ink(PlumoraChrome::Ink::glassInkDisabled, dark);
}

QColor ChromeColours::sourceIconDefault(bool dark) const
{
    return PlumoraChrome::ink(PlumoraChrome::Ink::sourceIconDefault, dark);
}

} // namespace plumora
