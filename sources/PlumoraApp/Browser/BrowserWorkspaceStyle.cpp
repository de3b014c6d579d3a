#include "PlumoraApp/Browser/BrowserWorkspaceStyle.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

namespace plumora {

namespace {
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}
} // namespace

QColor BrowserWorkspaceStyle::panelFill()
{
    static const QColor colour = withAlpha(Qt::black, 0.34);
    return colour;
}

QColor BrowserWorkspaceStyle::insetFill()
{
    static const QColor colour = withAlpha(Qt::black, 0.24);
    return colour;
}

QColor BrowserWorkspaceStyle::hairline()
{
    static const QColor colour = withAlpha(Qt::white, 0.14);
    return colour;
}

QColor BrowserWorkspaceStyle::accentBorder()
{
    static const QColor colour = withAlpha(PlumoraChrome::brandBlue(), 0.45);
    return colour;
}

QColor BrowserWorkspaceStyle::backdropShade()
{
    return withAlpha(Qt::black, 0.42);
}

QColor BrowserWorkspaceStyle::backdropTintStart()
{
    return withAlpha(PlumoraChrome::brandBlue(), 0.12);
}

QColor BrowserWorkspaceStyle::backdropTintEnd()
{
    return withAlpha(Qt::black, 0);
}

QColor BrowserWorkspaceStyle::opaqueFill()
{
    return QColor(0x14, 0x17, 0x1e);
}

} // namespace plumora
