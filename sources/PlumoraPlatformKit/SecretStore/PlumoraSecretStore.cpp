#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"

#include <qcoro/qcorotask.h>

namespace plumora {

QCoro::Task<SecretLookup> PlumoraSecretStore::lookup(QString account)
{
    const std::optional<QString> value = co_await stringValue(std::move(account));
    if (!value)
        co_return SecretLookup{SecretLookup::Outcome::unavailable, {}};
    co_return SecretLookup{SecretLookup::Outcome::found, *value};
}

} // namespace plumora
