#include "PlumoraPlatformKit/Permissions/ScreenRecordingGrant.h"

#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora {

ScreenRecordingGrant::ScreenRecordingGrant(Parts parts) : m_defaults(parts.defaults), m_consent(parts.consent)
{
}

bool ScreenRecordingGrant::granted() const
{
    return m_defaults.boolean(QString::fromLatin1(grantedKey)).value_or(false);
}

QCoro::Task<bool> ScreenRecordingGrant::requestConsent()
{
    if (granted())
        co_return true;
    if (m_asking)
        co_return false;
    m_asking = true;
    bool allowed = false;
    try {
        allowed = co_await m_consent.askScreenRecordingConsent();
    } catch (...) {
        m_asking = false;
        throw;
    }
    m_asking = false;
    if (allowed)
        m_defaults.setBoolean(QString::fromLatin1(grantedKey), true);
    co_return allowed;
}

} // namespace plumora
