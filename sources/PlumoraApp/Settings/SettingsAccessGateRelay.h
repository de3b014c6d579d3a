#pragma once

#include "PlumoraApp/Settings/SettingsPorts.h"

namespace plumora {

// The access gate as the settings and voice parts hold it from their construction on. The gate
// is the account, which is built after them and from them: the settings' composition makes the
// relay first and hands it to them, and the account's composition joins the account for its
// lifetime (Joined). Until one joins, and after it leaves, everyone may change the settings and
// no sign-in sheet opens, as for a part without a gate. Main thread.
class SettingsAccessGateRelay final : public SettingsAccessGate
{
public:
    SettingsAccessGateRelay() = default;
    SettingsAccessGateRelay(const SettingsAccessGateRelay&) = delete;
    SettingsAccessGateRelay& operator=(const SettingsAccessGateRelay&) = delete;

    // `gate` answers while this lives; the one that answered before answers again after.
    class Joined
    {
    public:
        Joined(SettingsAccessGateRelay& relay, SettingsAccessGate& gate);
        ~Joined();
        Joined(const Joined&) = delete;
        Joined& operator=(const Joined&) = delete;

    private:
        SettingsAccessGateRelay& m_relay;
        SettingsAccessGate* const m_previous;
    };

    // The gate that answers now; null while none joined.
    const SettingsAccessGate* joined() const { return m_gate; }

    bool companionFeaturesUnlocked() const override;
    void presentRegistrationSheet(const QString& message) override;

private:
    SettingsAccessGate* m_gate = nullptr;
};

} // namespace plumora
