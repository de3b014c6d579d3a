#pragma once

#include "PlumoraApp/DesignSystem/PlumoraMenuLiquidGlassSliderLook.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// One slider's geometry and look for its view: the view sets what it knows (value, range, width,
// hover, drag, theme depth, treatment, accent) and draws what this answers. The value itself is
// the caller's; the slider only proposes new values.
class PlumoraMenuLiquidGlassSliderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(double lower READ lower WRITE setLower NOTIFY changed)
    Q_PROPERTY(double upper READ upper WRITE setUpper NOTIFY changed)
    // The control's width in points.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging WRITE setDragging NOTIFY changed)
    // The glass theme's depth.
    Q_PROPERTY(double depth READ depth WRITE setDepth NOTIFY changed)
    Q_PROPERTY(ColorTreatment colorTreatment READ colorTreatment WRITE setColorTreatment NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY changed)

    // Hovered or dragged.
    Q_PROPERTY(bool active READ active NOTIFY changed)
    // The value's place in the range, 0…1.
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    // Width of the track, the thumb centre's path.
    Q_PROPERTY(double travel READ travel NOTIFY changed)
    Q_PROPERTY(double thumbCenterX READ thumbCenterX NOTIFY changed)
    // Width of the coloured fill; 0 means no fill is drawn.
    Q_PROPERTY(double fillWidth READ fillWidth NOTIFY changed)
    Q_PROPERTY(QColor currentTint READ currentTint NOTIFY changed)
    Q_PROPERTY(plumora::PlumoraMenuLiquidGlassSliderLook look READ look NOTIFY changed)

public:
    // The colour treatment as QML names it (QML enumerators start with a capital).
    enum class ColorTreatment {
        Accent = int(PlumoraMenuLiquidGlassSliderColorTreatment::accent),
        Spectrum = int(PlumoraMenuLiquidGlassSliderColorTreatment::spectrum),
    };
    Q_ENUM(ColorTreatment)

    using QObject::QObject;

    double value() const { return m_value; }
    void setValue(double value);
    double lower() const { return m_lower; }
    void setLower(double lower);
    double upper() const { return m_upper; }
    void setUpper(double upper);
    double width() const { return m_width; }
    void setWidth(double width);
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging);
    double depth() const { return m_depth; }
    void setDepth(double depth);
    ColorTreatment colorTreatment() const { return m_colorTreatment; }
    void setColorTreatment(ColorTreatment treatment);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& accent);

    bool active() const { return m_hovering || m_dragging; }
    double fraction() const;
    double travel() const;
    double thumbCenterX() const;
    double fillWidth() const;
    QColor currentTint() const;
    PlumoraMenuLiquidGlassSliderLook look() const;

    // The value under the pointer at `x`; the current value when the range is empty.
    Q_INVOKABLE double valueAt(double x) const;
    // The value after one accessibility step up or down.
    Q_INVOKABLE double incremented() const;
    Q_INVOKABLE double decremented() const;

Q_SIGNALS:
    void changed();

private:
    template <typename T> void assign(T& stored, const T& incoming);
    PlumoraMenuLiquidGlassSliderColorTreatment treatment() const;

    double m_value = 0;
    double m_lower = 0;
    double m_upper = 1;
    double m_width = 0;
    bool m_hovering = false;
    bool m_dragging = false;
    double m_depth = 0.78;
    ColorTreatment m_colorTreatment = ColorTreatment::Accent;
    QColor m_accent = Qt::white;
};

} // namespace plumora
