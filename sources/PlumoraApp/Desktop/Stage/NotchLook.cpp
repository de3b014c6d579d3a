#include "PlumoraApp/Desktop/Stage/NotchLook.h"

#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraCore/Stage/NotchPeekGeometry.h"
#include "PlumoraCore/Stage/PlumoraNotchLayoutMetrics.h"

namespace plumora {

QVariantMap notchFramingMap(const NotchCompanionFraming& framing)
{
    return {{QStringLiteral("figureWidth"), framing.figureSize.width()},
            {QStringLiteral("figureHeight"), framing.figureSize.height()},
            {QStringLiteral("verticalOffset"), framing.verticalOffset},
            {QStringLiteral("peekRevealHeightScale"), framing.peekRevealHeightScale},
            {QStringLiteral("speakingRevealHeightScale"), framing.speakingRevealHeightScale},
            {QStringLiteral("maskWidthScale"), framing.maskWidthScale},
            {QStringLiteral("hiddenDropScale"), framing.hiddenDropScale}};
}

NotchCompanionFraming notchFramingFromMap(const QVariantMap& map)
{
    NotchCompanionFraming framing;
    const auto number = [&map](const char* key, double fallback) {
        const QVariant value = map.value(QLatin1String(key));
        return value.isValid() ? value.toDouble() : fallback;
    };
    framing.figureSize = QSizeF(number("figureWidth", framing.figureSize.width()),
                                number("figureHeight", framing.figureSize.height()));
    framing.verticalOffset = number("verticalOffset", framing.verticalOffset);
    framing.peekRevealHeightScale = number("peekRevealHeightScale", framing.peekRevealHeightScale);
    framing.speakingRevealHeightScale =
        number("speakingRevealHeightScale", framing.speakingRevealHeightScale);
    framing.maskWidthScale = number("maskWidthScale", framing.maskWidthScale);
    framing.hiddenDropScale = number("hiddenDropScale", framing.hiddenDropScale);
    return framing;
}

namespace {

NotchPresenceState notchPresenceStateNamed(const QString& name)
{
    if (name == QLatin1String("peek"))
        return NotchPresenceState::peek;
    if (name == QLatin1String("speaking"))
        return NotchPresenceState::speaking;
    return NotchPresenceState::crown;
}

} // namespace

NotchLook::NotchLook(QObject* parent)
    : NotchLook(
          BubbleSizingPolicy(BubbleSizingConstants::notch(),
                             BubbleTextLayoutMeasurer::shared(BubbleTextLayoutMeasurer::notchCaption())),
          parent)
{
}

NotchLook::NotchLook(BubbleSizingPolicy sizing, QObject* parent)
    : QObject(parent), m_sizing(std::move(sizing))
{
}

QVariantMap NotchLook::peek(const QString& peekState, bool isSleeping, const QVariantMap& framing,
                            double laneWidth, double chromeHeight, const QString& shoulder,
                            double riseProgress, const QString& animationName,
                            double nappingRevealVisibleHeightFraction,
                            double nappingRevealMaskWidthFraction) const
{
    NotchPeekGeometry::Input input;
    input.peekState = notchPresenceStateNamed(peekState);
    input.isSleeping = isSleeping;
    input.framing = notchFramingFromMap(framing);
    input.laneWidth = laneWidth;
    input.chromeHeight = chromeHeight;
    input.shoulderMotion.shoulder = fromRawValue<NotchShoulder>(shoulder).value_or(NotchShoulder::left);
    input.shoulderMotion.riseProgress = riseProgress;
    if (!animationName.isEmpty())
        input.animationName = animationName;
    input.nappingRevealVisibleHeightFraction = nappingRevealVisibleHeightFraction;
    input.nappingRevealMaskWidthFraction = nappingRevealMaskWidthFraction;
    const NotchPeekGeometry geometry = NotchPeekGeometry::resolve(input);
    return {{QStringLiteral("maskWidth"), geometry.maskWidth},
            {QStringLiteral("visibleHeight"), geometry.visibleHeight},
            {QStringLiteral("featherHeight"), geometry.featherHeight},
            {QStringLiteral("verticalOffset"), geometry.verticalOffset},
            {QStringLiteral("mirrorX"), geometry.mirrorX}};
}

QVariantMap NotchLook::outlineRadii(double width, double height, double topCornerRadius,
                                    double bottomCornerRadius) const
{
    const PlumoraNotchChromeShape shape{topCornerRadius, bottomCornerRadius};
    const QSizeF size(width, height);
    return {{QStringLiteral("top"), shape.effectiveTopRadius(size)},
            {QStringLiteral("bottom"), shape.effectiveBottomRadius(size)}};
}

QFont NotchLook::captionFont() const
{
    return BubbleTextLayoutMeasurer::notchCaption()->font();
}

double NotchLook::captionWidth(const QString& text, double maximumWidth) const
{
    return m_sizing.idealBubbleWidth(text, maximumWidth);
}

QVariantMap NotchLook::captionEntryLook(bool isArchived, const QString& shoulder, int count) const
{
    const double lean = count < 2 ? 0 : (shoulder == QLatin1String("right") ? 9 : -9);
    return {{QStringLiteral("xOffset"), lean},
            {QStringLiteral("opacity"), isArchived ? 0.9 : 1.0},
            {QStringLiteral("scale"), isArchived ? 0.97 : 1.0},
            {QStringLiteral("emphasis"), isArchived ? 0.42 : 0.54}};
}

} // namespace plumora
