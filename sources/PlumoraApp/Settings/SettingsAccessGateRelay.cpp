#include "PlumoraApp/Settings/SettingsAccessGateRelay.h"

namespace plumora {

SettingsAccessGateRelay::Joined::Joined(SettingsAccessGateRelay& relay, SettingsAccessGate& gate)
    : m_relay(relay), m_previous(relay.m_gate)
{
    relay.m_gate = &gate;
}

SettingsAccessGateRelay::Joined::~Joined()
{
    m_relay.m_gate = m_previous;
}

bool SettingsAccessGateRelay::companionFeaturesUnlocked() const
{
    return !m_gate || m_gate->companionFeaturesUnlocked();
}

void SettingsAccessGateRelay::presentRegistrationSheet(const QString& message)
{
    if (m_gate)
        m_gate->presentRegistrationSheet(message);
}

} // namespace plumora
