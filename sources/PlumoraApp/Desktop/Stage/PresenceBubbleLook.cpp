#include "PlumoraApp/Desktop/Stage/PresenceBubbleLook.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraCore/Models/CompanionEmotion.h"
#include "PlumoraCore/Stage/CompanionActivationBannerMotion.h"
#include "PlumoraCore/Stage/DesktopPresenceBubbleLayout.h"

namespace plumora {

PresenceBubbleLook::PresenceBubbleLook(QObject* parent)
    : PresenceBubbleLook(
          BubbleSizingPolicy(BubbleSizingConstants::desktop(),
                             BubbleTextLayoutMeasurer::shared(BubbleTextLayoutMeasurer::desktopBubble())),
          parent)
{
}

PresenceBubbleLook::PresenceBubbleLook(BubbleSizingPolicy sizing, QObject* parent)
    : QObject(parent), m_sizing(std::move(sizing))
{
}

QColor PresenceBubbleLook::tint(const QString& mood) const
{
    const std::optional<StageRgb> rgb =
        DesktopPresenceBubbleTint::moodTint(fromRawValue<CompanionEmotionMood>(mood));
    if (!rgb)
        return PlumoraChrome::accentA();
    return QColor::fromRgbF(float(rgb->red), float(rgb->green), float(rgb->blue));
}

QFont PresenceBubbleLook::textFont() const
{
    return BubbleTextLayoutMeasurer::desktopBubble()->font();
}

double PresenceBubbleLook::estimatedHeight(const QString& text, double bubbleWidth) const
{
    return m_sizing.estimatedBubbleHeight(text, bubbleWidth);
}

QPointF PresenceBubbleLook::scaleOrigin(const QString& attachmentSide, bool hasOverride,
                                        const QPointF& override) const
{
    DesktopPresenceBubbleLayout layout;
    if (attachmentSide == QLatin1String("leading"))
        layout.attachmentSide = DesktopPresenceBubbleLayout::AttachmentSide::leading;
    else if (attachmentSide == QLatin1String("trailing"))
        layout.attachmentSide = DesktopPresenceBubbleLayout::AttachmentSide::trailing;
    if (hasOverride)
        layout.scaleAnchorOverride = override;
    return layout.scaleAnchor();
}

bool PresenceBubbleLook::reducedEntrance(bool usesReducedMotionEntrance, bool reduceMotion) const
{
    return usesReducedMotionEntrance && reduceMotion;
}

} // namespace plumora
