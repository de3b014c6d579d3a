#include "PlumoraCore/Stage/NotchPeekGeometry.h"

#include <algorithm>

namespace plumora {

namespace {

struct NotchPeekRow
{
    double featherHeight;
    double baseOffset;
    double dropFactor;
    double minimumDrop;
    double minimumMaskWidth;
    double maskFactor;
};

double peekVisibleHeight(const NotchPeekGeometry::Input& input)
{
    const double h = input.chromeHeight;
    if (input.isSleeping)
        return std::max(0.22 * h, 10.0);
    switch (input.peekState) {
    // Crown is the peek window on a figure risen less (the shoulder motion's rest).
    case NotchPresenceState::crown:
    case NotchPresenceState::peek:
        return std::max(1.46 * h * input.framing.peekRevealHeightScale, 64.0);
    case NotchPresenceState::speaking:
        return std::max(1.64 * h * input.framing.speakingRevealHeightScale, 72.0);
    }
    return 0;
}

NotchPeekRow peekRow(const NotchPeekGeometry::Input& input)
{
    if (input.isSleeping)
        return {7, -114, 0.82, 34, 40, 0.52};
    switch (input.peekState) {
    case NotchPresenceState::crown:
    case NotchPresenceState::peek:
        return {12, -74, 1.18, 48, 74, 0.92};
    case NotchPresenceState::speaking:
        return {14, -68, 1.12, 46, 82, 1.02};
    }
    return {5, -122, 0.78, 30, 28, 0.36};
}

} // namespace

bool NotchPeekGeometry::isNappingLoop(const std::optional<QString>& animationName)
{
    return animationName && animationName->contains(u"napping") && animationName->contains(u"phase2");
}

NotchPeekGeometry NotchPeekGeometry::resolve(const Input& input)
{
    const NotchPeekRow row = peekRow(input);
    const NotchCompanionFraming& framing = input.framing;
    double maskWidth =
        std::max(row.minimumMaskWidth, framing.maskWidthScale * row.maskFactor * input.laneWidth);
    double visibleHeight = peekVisibleHeight(input);
    if (isNappingLoop(input.animationName)) {
        maskWidth = std::max(maskWidth, input.nappingRevealMaskWidthFraction * input.laneWidth);
        visibleHeight =
            std::max(visibleHeight, input.nappingRevealVisibleHeightFraction * input.chromeHeight);
    }
    const double drop = std::max(row.dropFactor * input.chromeHeight, row.minimumDrop);
    const double y = framing.verticalOffset + row.baseOffset +
                     framing.hiddenDropScale * drop * (1 - input.shoulderMotion.riseProgress);
    return {maskWidth, visibleHeight, row.featherHeight, y,
            input.shoulderMotion.shoulder == NotchShoulder::left ? -1.0 : 1.0};
}

namespace NotchConversationCaptionPolicy {

std::vector<NotchConversationCaptionEntry>
messages(const std::vector<NotchConversationBubble>& archivedBubbles,
         const std::optional<QString>& currentMessage, NotchShoulder currentShoulder, const QDateTime& now)
{
    std::vector<NotchConversationCaptionEntry> entries;
    const auto newestActive =
        std::find_if(archivedBubbles.rbegin(), archivedBubbles.rend(),
                     [&now](const NotchConversationBubble& bubble) { return bubble.isActive(now); });
    if (newestActive != archivedBubbles.rend())
        entries.push_back({newestActive->text, newestActive->shoulder, true});
    if (currentMessage) {
        const QString trimmed = currentMessage->trimmed();
        if (!trimmed.isEmpty())
            entries.push_back({trimmed, currentShoulder, false});
    }
    return entries;
}

} // namespace NotchConversationCaptionPolicy

} // namespace plumora
