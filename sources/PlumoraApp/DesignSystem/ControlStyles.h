#pragma once

#include "PlumoraApp/DesignSystem/GlassSurfaces.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// The state tables of the small controls: which fill, border, ink and scale for which flags.
namespace ControlStyles {

struct ControlLook
{
    QColor fill;
    QColor border;
    // The glyph's or text's colour; invalid where the control has none of its own.
    QColor ink;
    double scale = 1;
    bool operator==(const ControlLook&) const = default;
};

// Danger wins over active; hover changes only the border and the scale, never the fill.
ControlLook iconButtonShell(const QColor& accent, bool isActive, bool isDanger, bool isEnabled,
                            bool isHovered);
ControlLook chatBarButton(const QColor& fillTint, const QColor& iconTint, bool isActive, bool isEnabled,
                          bool isHovered);
// Inks follow the colour scheme of the glass the pill sits on.
ControlLook tagPill(const QColor& tint, bool isActive, bool isHovered, bool dark);
ControlLook togglePill(const QColor& tint, bool isOn, bool dark);
ControlLook statPill(const QColor& tint);

GlassSurfaceLook chatBarBackground(double fillOpacity, double borderOpacity);
// Absent opacities take the defaults of the current user's bubble or of the others'.
GlassSurfaceLook chatBubble(const QColor& tint, bool isCurrentUser, std::optional<double> fillOpacity,
                            std::optional<double> tintOpacity, std::optional<double> borderOpacity);
GlassSurfaceLook inputField(const QColor& tint, bool isFocused);

enum class InputFieldVariant { form, composer, multiline };

struct InputFieldLayout
{
    Q_GADGET
    QML_VALUE_TYPE(inputFieldLayout)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(double verticalPadding MEMBER verticalPadding)

public:
    double cornerRadius;
    double horizontalPadding;
    double verticalPadding;
    bool operator==(const InputFieldLayout&) const = default;
};
InputFieldLayout inputFieldLayout(InputFieldVariant variant);

} // namespace ControlStyles

// The control tables for the views. Each answers a map: `fill`, `border`, `ink`, `scale` for
// the controls; `fill`, `tint`, `border`, `borderWidth` for the glass backgrounds.
class ControlStyleTables : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraControls)
    QML_SINGLETON

public:
    // Capitalised, unlike ControlStyles' own: QML names no lower-case enumeration value.
    enum class InputFieldVariant { Form, Composer, Multiline };
    Q_ENUM(InputFieldVariant)

    using QObject::QObject;

    static QVariantMap toMap(const ControlStyles::ControlLook& look);

    Q_INVOKABLE QVariantMap iconButtonShell(const QColor& accent, bool isActive, bool isDanger,
                                            bool isEnabled, bool isHovered) const;
    Q_INVOKABLE QVariantMap chatBarButton(const QColor& fillTint, const QColor& iconTint, bool isActive,
                                          bool isEnabled, bool isHovered) const;
    Q_INVOKABLE QVariantMap tagPill(const QColor& tint, bool isActive, bool isHovered, bool dark) const;
    Q_INVOKABLE QVariantMap togglePill(const QColor& tint, bool isOn, bool dark) const;
    Q_INVOKABLE QVariantMap statPill(const QColor& tint) const;
    Q_INVOKABLE QVariantMap chatBarBackground(double fillOpacity, double borderOpacity) const;
    // Opacities may be undefined for the defaults.
    Q_INVOKABLE QVariantMap chatBubble(const QColor& tint, bool isCurrentUser, const QVariant& fillOpacity,
                                       const QVariant& tintOpacity, const QVariant& borderOpacity) const;
    Q_INVOKABLE QVariantMap inputField(const QColor& tint, bool isFocused) const;
    Q_INVOKABLE plumora::ControlStyles::InputFieldLayout
    inputFieldLayout(plumora::ControlStyleTables::InputFieldVariant variant) const;
};

} // namespace plumora
