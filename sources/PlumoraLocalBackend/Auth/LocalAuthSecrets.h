#pragma once

#include <QString>

namespace plumora::LocalAuthSecrets {

// 32 bytes from OpenSSL's generator, URL-safe base64 without padding: refresh tokens and sign-in
// codes. Throws std::runtime_error when the generator fails.
QString randomToken();

} // namespace plumora::LocalAuthSecrets
