#pragma once

#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The glass theme for the views: set the three inputs, bind to the roles. The roles are
// computed on each read, like the theme's.
class GlassTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // How deep (dark) the glass is.
    Q_PROPERTY(double depth READ depth WRITE setDepth NOTIFY themeChanged)
    // The desktop's reduce-transparency setting.
    Q_PROPERTY(
        bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY themeChanged)
    // Floor of the contrast transition: 0 in the panel, 0.84 on the desktop overlays.
    Q_PROPERTY(double minimumContrastTransition READ minimumContrastTransition WRITE
                   setMinimumContrastTransition NOTIFY themeChanged)
    Q_PROPERTY(double contrastTransition READ contrastTransition NOTIFY themeChanged)
    // True for the dark colour scheme.
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY themeChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY themeChanged)
    Q_PROPERTY(QColor activeText READ activeText NOTIFY themeChanged)
    Q_PROPERTY(QColor controlTone READ controlTone NOTIFY themeChanged)
    Q_PROPERTY(QColor capsuleBase READ capsuleBase NOTIFY themeChanged)
    Q_PROPERTY(QColor panelBase READ panelBase NOTIFY themeChanged)
    Q_PROPERTY(QColor panelHighlight READ panelHighlight NOTIFY themeChanged)

public:
    using QObject::QObject;

    const PlumoraMenuGlassTheme& value() const { return m_theme; }
    void setValue(const PlumoraMenuGlassTheme& theme);

    double depth() const { return m_theme.depth; }
    void setDepth(double depth);
    bool reduceTransparency() const { return m_theme.reduceTransparency; }
    void setReduceTransparency(bool reduce);
    double minimumContrastTransition() const { return m_theme.minimumContrastTransition; }
    void setMinimumContrastTransition(double minimum);

    double contrastTransition() const { return m_theme.contrastTransition(); }
    bool dark() const { return m_theme.colorScheme() == PlumoraMenuGlassTheme::ColorScheme::dark; }
    QColor primaryText() const { return m_theme.primaryText(); }
    QColor secondaryText() const { return m_theme.secondaryText(); }
    QColor activeText() const { return m_theme.activeText(); }
    QColor controlTone() const { return m_theme.controlTone(); }
    QColor capsuleBase() const { return m_theme.capsuleBase(); }
    QColor panelBase() const { return m_theme.panelBase(); }
    QColor panelHighlight() const { return m_theme.panelHighlight(); }

    // The spectrum's colour at a position, opacity multiplied and limited to 1.
    Q_INVOKABLE QColor spectrumColor(double position, double opacityMultiplier) const;
    // The colour with its opacity multiplied by `opacity`.
    Q_INVOKABLE QColor withOpacity(const QColor& colour, double opacity) const;

signals:
    void themeChanged();

private:
    PlumoraMenuGlassTheme m_theme;
};

} // namespace plumora
