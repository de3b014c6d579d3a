#pragma once

#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The access gate as the settings and voice parts hold it from their construction on. The gate
// is the account, which is built after them and from them: the settings' composition makes the
// relay first and hands it to them, and the account's composition joins the account for its
// lifetime (Joined). Until one joins, and after it leaves, everyone may change the settings and
// no sign-in sheet opens, as for a part without a gate. Main thread.
class SettingsAccessGateRelay final : public SettingsAccessGate, public JoinedRelay<SettingsAccessGate>
{
public:
    bool companionFeaturesUnlocked() const override;
    void presentRegistrationSheet(const QString& message) override;
};

} // namespace plumora
