#include "PlumoraApp/Chat/DesktopChatNookLook.h"

#include "PlumoraApp/Chat/DesktopChatNookGeometry.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/DesignSystem/PlumoraTypography.h"

#include <QFontMetricsF>
#include <QVariantMap>

namespace plumora {

QFont DesktopChatNookLook::bubbleBaseFont()
{
    return PlumoraTypography::unregisteredFont(PlumoraTypography::Style::body);
}

QFont DesktopChatNookLook::bubbleFont() const
{
    PlumoraTypography::ensureRegistered();
    QFont font = bubbleBaseFont();
    font.setLetterSpacing(QFont::AbsoluteSpacing, bubbleLetterSpacing);
    return font;
}

QColor DesktopChatNookLook::accentC() const
{
    return PlumoraChrome::accentC();
}

double DesktopChatNookLook::bubbleLineHeight() const
{
    const QFontMetricsF metrics(bubbleFont());
    return metrics.ascent() + metrics.descent() + metrics.leading() + bubbleLineSpacing;
}

QVariantList DesktopChatNookLook::fadeMaskStops(double fadeDistance, double minimumOpacity,
                                                double height) const
{
    QVariantList stops;
    for (const DesktopChatNookGeometry::FadeStop& stop :
         DesktopChatNookGeometry::fadeMaskStops(fadeDistance, minimumOpacity, height))
        stops.append(QVariantMap{{QStringLiteral("opacity"), stop.opacity},
                                 {QStringLiteral("location"), stop.location}});
    return stops;
}

} // namespace plumora
