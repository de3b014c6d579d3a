#pragma once

#include <QString>

#include <optional>

namespace plumora {
struct PlumoraFriendGiftDeliveryState;
}

namespace plumora::DeveloperGiftLabReadouts {

// A whole number, halves away from zero, with "+" from 1 up ("+3", "0", "-3").
QString signedReadout(double value);
// "15 pt drop (+3)": the walk line's effective drop and the adjustment on it.
QString walkLineText(double baseDrop, double adjustment);
QString walkLineAccessibilityValue(double baseDrop, double adjustment);
// "×1.00" and "100 percent".
QString sizeText(double multiplier);
QString sizeAccessibilityValue(double multiplier);
// "-120 pt" and "-120 points".
QString positionText(double offset);
QString positionAccessibilityValue(double offset);
// 0 below the neutral band, 2 above it, 1 inside it; the band's ends count as inside.
int legendIndex(double value, double neutral, double tolerance);

// The status chips of the presented delivery (none reads "Idle"/"None").
QString phaseChip(const std::optional<PlumoraFriendGiftDeliveryState>& presented);
QString senderChip(const std::optional<PlumoraFriendGiftDeliveryState>& presented);
QString rewardChip(const std::optional<PlumoraFriendGiftDeliveryState>& presented);
QString surfaceChip(bool previewSet, bool presented);

} // namespace plumora::DeveloperGiftLabReadouts
