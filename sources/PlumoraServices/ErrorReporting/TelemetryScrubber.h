#pragma once

#include <QString>

namespace plumora {

// Removes what must never leave the machine from text bound for error reports and analytics:
// credentials (bearer and basic credentials, JWTs, values of secret-named fields such as
// "password=" or "\"refresh_token\":"), e-mail addresses, the path and query of every URL
// (scheme and host stay, so a report still says which service failed), the user's home folder
// and login name. Pure and safe on any thread.
class TelemetryScrubber
{
public:
    // What identifies the local user in text.
    struct Identity
    {
        QString homePath;
        QString loginName;
    };

    static constexpr auto redacted = "[redacted]";

    explicit TelemetryScrubber(Identity identity = {});
    // The user running this process: the home folder and the login name of the account.
    static TelemetryScrubber forCurrentUser();

    const Identity& identity() const { return m_identity; }

    QString scrub(const QString& text) const;
    // A value under a secret-named key is withheld whole; any other value is scrubbed.
    QString scrubValue(const QString& key, const QString& value) const;
    // Keys such as "password", "refresh_token", "Authorization", "apiKey", "cookie".
    static bool isSecretKey(const QString& key);

private:
    Identity m_identity;
};

} // namespace plumora
