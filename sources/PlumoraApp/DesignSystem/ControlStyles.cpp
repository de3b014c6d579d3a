#include "PlumoraApp/DesignSystem/ControlStyles.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

namespace plumora {

namespace ControlStyles {

namespace {

QColor white(double opacity)
{
    return GlassMath::rgba(1, 1, 1, opacity);
}
QColor at(const QColor& colour, double opacity)
{
    return GlassMath::withOpacity(colour, opacity);
}

QColor primaryInk(bool dark)
{
    return PlumoraChrome::ink(PlumoraChrome::Ink::glassInkPrimary, dark);
}
QColor secondaryInk(bool dark)
{
    return PlumoraChrome::ink(PlumoraChrome::Ink::glassInkSecondary, dark);
}

} // namespace

ControlLook iconButtonShell(const QColor& accent, bool isActive, bool isDanger, bool isEnabled,
                            bool isHovered)
{
    if (!isEnabled)
        return {white(0.16), white(0.2), QColor(), 1};
    const QColor danger = PlumoraChrome::destructiveTint();
    ControlLook look;
    if (isDanger) {
        look.fill = at(danger, 0.12);
        look.border = at(danger, 0.25);
    } else {
        look.fill = isActive ? at(accent, 0.18) : white(0.22);
        look.border = isActive || isHovered ? at(accent, 0.45) : white(0.45);
    }
    look.scale = isHovered ? 1.03 : 1;
    return look;
}

ControlLook chatBarButton(const QColor& fillTint, const QColor& iconTint, bool isActive, bool isEnabled,
                          bool isHovered)
{
    if (!isEnabled)
        return {white(0.42), white(0.42), at(iconTint, 0.52), 1};
    ControlLook look;
    look.fill = isActive ? at(fillTint, 0.62) : white(0.5);
    look.border = isActive || isHovered ? at(fillTint, 0.68) : white(0.52);
    look.ink = isActive ? at(iconTint, 0.92) : iconTint;
    look.scale = isHovered ? 1.04 : 1;
    return look;
}

ControlLook tagPill(const QColor& tint, bool isActive, bool isHovered, bool dark)
{
    return {isActive ? at(tint, 0.18) : white(0.22), isActive || isHovered ? at(tint, 0.45) : white(0.45),
            isActive ? primaryInk(dark) : secondaryInk(dark), 1};
}

ControlLook togglePill(const QColor& tint, bool isOn, bool dark)
{
    return {isOn ? at(tint, 0.18) : white(0.22), isOn ? at(tint, 0.45) : white(0.45),
            isOn ? primaryInk(dark) : secondaryInk(dark), 1};
}

ControlLook statPill(const QColor& tint)
{
    return {at(tint, 0.12), at(tint, 0.28), tint, 1};
}

GlassSurfaceLook chatBarBackground(double fillOpacity, double borderOpacity)
{
    return {
        GlassSurfaceLook::Kind::liquid, std::nullopt, true, fillOpacity, 0.08, borderOpacity, 0.08, 18, 8};
}

GlassSurfaceLook chatBubble(const QColor& tint, bool isCurrentUser, std::optional<double> fillOpacity,
                            std::optional<double> tintOpacity, std::optional<double> borderOpacity)
{
    return {GlassSurfaceLook::Kind::liquid,
            tint,
            false,
            fillOpacity.value_or(isCurrentUser ? 0.14 : 0.1),
            tintOpacity.value_or(isCurrentUser ? 0.28 : 0.06),
            borderOpacity.value_or(isCurrentUser ? 0.38 : 0.2),
            0.05,
            10,
            4};
}

GlassSurfaceLook inputField(const QColor& tint, bool isFocused)
{
    GlassSurfaceLook look{GlassSurfaceLook::Kind::pure, std::nullopt, true, 0.06, 0.04, 0.16, 0.03, 8, 4};
    if (isFocused) {
        look.tint = tint;
        look.fillOpacity = 0.08;
        look.tintOpacity = 0.12;
        look.borderOpacity = 0.3;
    }
    return look;
}

InputFieldLayout inputFieldLayout(InputFieldVariant variant)
{
    switch (variant) {
    case InputFieldVariant::form:
        return {12, 12, 10};
    case InputFieldVariant::composer:
        return {14, 12, 8};
    case InputFieldVariant::multiline:
        return {14, 12, 10};
    }
    return {12, 12, 10};
}

} // namespace ControlStyles

namespace {

std::optional<double> optionalNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

QVariantMap ControlStyleTables::toMap(const ControlStyles::ControlLook& look)
{
    return {{QStringLiteral("fill"), look.fill},
            {QStringLiteral("border"), look.border},
            {QStringLiteral("ink"), look.ink.isValid() ? look.ink : QColor(Qt::transparent)},
            {QStringLiteral("scale"), look.scale}};
}

QVariantMap ControlStyleTables::iconButtonShell(const QColor& accent, bool isActive, bool isDanger,
                                                bool isEnabled, bool isHovered) const
{
    return toMap(ControlStyles::iconButtonShell(accent, isActive, isDanger, isEnabled, isHovered));
}

QVariantMap ControlStyleTables::chatBarButton(const QColor& fillTint, const QColor& iconTint, bool isActive,
                                              bool isEnabled, bool isHovered) const
{
    return toMap(ControlStyles::chatBarButton(fillTint, iconTint, isActive, isEnabled, isHovered));
}

QVariantMap ControlStyleTables::tagPill(const QColor& tint, bool isActive, bool isHovered, bool dark) const
{
    return toMap(ControlStyles::tagPill(tint, isActive, isHovered, dark));
}

QVariantMap ControlStyleTables::togglePill(const QColor& tint, bool isOn, bool dark) const
{
    return toMap(ControlStyles::togglePill(tint, isOn, dark));
}

QVariantMap ControlStyleTables::statPill(const QColor& tint) const
{
    return toMap(ControlStyles::statPill(tint));
}

QVariantMap ControlStyleTables::chatBarBackground(double fillOpacity, double borderOpacity) const
{
    return GlassSurfaceStyles::toMap(ControlStyles::chatBarBackground(fillOpacity, borderOpacity));
}

QVariantMap ControlStyleTables::chatBubble(const QColor& tint, bool isCurrentUser,
                                           const QVariant& fillOpacity, const QVariant& tintOpacity,
                                           const QVariant& borderOpacity) const
{
    return GlassSurfaceStyles::toMap(
        ControlStyles::chatBubble(tint, isCurrentUser, optionalNumber(fillOpacity),
                                  optionalNumber(tintOpacity), optionalNumber(borderOpacity)));
}

QVariantMap ControlStyleTables::inputField(const QColor& tint, bool isFocused) const
{
    return GlassSurfaceStyles::toMap(ControlStyles::inputField(tint, isFocused));
}

ControlStyles::InputFieldLayout ControlStyleTables::inputFieldLayout(InputFieldVariant variant) const
{
    return ControlStyles::inputFieldLayout(static_cast<ControlStyles::InputFieldVariant>(variant));
}

} // namespace plumora
