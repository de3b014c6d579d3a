#pragma once

#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QDateTime>

namespace plumora {

namespace SharedMenuAutomationProfile {

// Its address is under a domain reserved for names that never resolve, so nothing can reach it.
inline constexpr auto email = "automation@fablewisp.invalid";
// The fixture user's own friend ID.
inline constexpr auto plumoraID = "automation#4242";

// The signed-in fixture user every shared-menu scenario starts from: "Automation", public ID
// "automation#4242", registered `now`, without a gate record.
PlumoraUserProfile profile(const QDateTime& now);

} // namespace SharedMenuAutomationProfile

// A profile's own friend ID in its canonical form ("automation#4242"); none while it lacks the
// user name or the number.
std::optional<QString> canonicalPlumoraID(const PlumoraUserProfile& profile);

namespace SharedMenuAutomationProfile {

} // namespace SharedMenuAutomationProfile

} // namespace plumora
