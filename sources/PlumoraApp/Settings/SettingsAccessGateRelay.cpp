#include "PlumoraApp/Settings/SettingsAccessGateRelay.h"

namespace plumora {

bool SettingsAccessGateRelay::companionFeaturesUnlocked() const
{
    return !target() || target()->companionFeaturesUnlocked();
}

void SettingsAccessGateRelay::presentRegistrationSheet(const QString& message)
{
    if (target())
        target()->presentRegistrationSheet(message);
}

} // namespace plumora
