#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"

#include <optional>

namespace plumora {

class LocalBackendStore;
class LocalJwt;

// "/auth/v1": local accounts (e-mail and password), password and PKCE code grants, refresh with
// rotation and reuse detection, the user and its update, sign-out.
class LocalAuthService : public LocalBackendArea
{
public:
    LocalAuthService(LocalBackendStore& store, LocalJwt& jwt, Clock& clock,
                     const LocalBackendOptions& options);
    ~LocalAuthService() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    // Who the request's bearer names. A refusal (401 and the service's body) for a token that
    // is forged, expired or whose session was revoked; anonymous for the key or no bearer.
    struct Identity
    {
        LocalCaller caller;
        std::optional<LocalReply> refusal;
    };
    Identity identify(const LocalRequest& request) const;

    // The user record as "/auth/v1/user" answers it; null when there is no such user.
    Json userRecord(const QString& userId) const;

private:
    LocalBackendStore& m_store;
    LocalJwt& m_jwt;
    Clock& m_clock;
    const LocalBackendOptions& m_options;
};

} // namespace plumora
