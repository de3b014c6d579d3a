#pragma once

#include "PlumoraCore/Stage/NotchCompanionFraming.h"
#include "PlumoraCore/Stage/PlumoraNotchLayoutMetrics.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <optional>

namespace plumora {

class CompanionPack;

namespace PlumoraNotchLayout {
// The band for an overlay of that width on the overlay's own screen: the screen's notch area,
// and with a physical notch its measured size; the built-in notch without a screen.
PlumoraNotchLayoutMetrics resolve(double overlayWidth, const std::optional<ScreenInfo>& overlayScreen);
} // namespace PlumoraNotchLayout

namespace NotchCompanionFramingPolicy {
// The pack's built-in row with its manifest's notch framing laid over it, field by field; the
// default without a pack.
NotchCompanionFraming framing(const CompanionPack* pack);
} // namespace NotchCompanionFramingPolicy

} // namespace plumora
