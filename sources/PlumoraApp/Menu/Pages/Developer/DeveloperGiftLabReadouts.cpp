#include "PlumoraApp/Menu/Pages/Developer/DeveloperGiftLabReadouts.h"

#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"

#include <cmath>

namespace plumora::DeveloperGiftLabReadouts {

namespace {

QString whole(double value)
{
    // std::round takes halves away from zero; "-0" never shows.
    const double rounded = std::round(value);
    return QString::number(rounded == 0 ? 0 : qint64(rounded));
}

} // namespace

QString signedReadout(double value)
{
    const double rounded = std::round(value);
    return rounded >= 1 ? QStringLiteral("+") + whole(value) : whole(value);
}

QString walkLineText(double baseDrop, double adjustment)
{
    return whole(baseDrop + adjustment) + QStringLiteral(" pt drop (") + signedReadout(adjustment) +
           QStringLiteral(")");
}

QString walkLineAccessibilityValue(double baseDrop, double adjustment)
{
    return whole(baseDrop + adjustment) + QStringLiteral(" points drop");
}

QString sizeText(double multiplier)
{
    return QStringLiteral("\u00D7") + QString::asprintf("%.2f", multiplier);
}

QString sizeAccessibilityValue(double multiplier)
{
    return whole(multiplier * 100) + QStringLiteral(" percent");
}

QString positionText(double offset)
{
    return signedReadout(offset) + QStringLiteral(" pt");
}

QString positionAccessibilityValue(double offset)
{
    return whole(offset) + QStringLiteral(" points");
}

int legendIndex(double value, double neutral, double tolerance)
{
    if (value < neutral - tolerance)
        return 0;
    if (value > neutral + tolerance)
        return 2;
    return 1;
}

QString phaseChip(const std::optional<PlumoraFriendGiftDeliveryState>& presented)
{
    if (!presented)
        return QStringLiteral("Idle");
    switch (presented->phase) {
    case PlumoraFriendGiftDeliveryPhase::notification:
        return QStringLiteral("Notification");
    case PlumoraFriendGiftDeliveryPhase::delivering:
        return QStringLiteral("Delivering");
    case PlumoraFriendGiftDeliveryPhase::boxReady:
        return QStringLiteral("Box Ready");
    case PlumoraFriendGiftDeliveryPhase::revealing:
        return QStringLiteral("Reveal");
    case PlumoraFriendGiftDeliveryPhase::completing:
        return QStringLiteral("Completing");
    }
    return QStringLiteral("Idle");
}

QString senderChip(const std::optional<PlumoraFriendGiftDeliveryState>& presented)
{
    // The courier's name, not the friend's.
    return presented ? presented->gift.senderCompanionName : QStringLiteral("None");
}

QString rewardChip(const std::optional<PlumoraFriendGiftDeliveryState>& presented)
{
    return presented ? InventoryFeeding::displayName(presented->gift.rewardFood) : QStringLiteral("None");
}

QString surfaceChip(bool previewSet, bool presented)
{
    if (previewSet)
        return QStringLiteral("Preview");
    return presented ? QStringLiteral("Live") : QStringLiteral("Idle");
}

} // namespace plumora::DeveloperGiftLabReadouts
