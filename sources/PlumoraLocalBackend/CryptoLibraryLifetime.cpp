#include "PlumoraLocalBackend/CryptoLibraryLifetime.h"

#include <openssl/crypto.h>

namespace plumora {

bool keepCryptoLibraryUntilProcessEnd()
{
    return OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
}

} // namespace plumora
