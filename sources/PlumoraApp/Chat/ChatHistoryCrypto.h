#pragma once

#include <QByteArray>

#include <optional>

namespace plumora {

// The chat history's cryptography over OpenSSL: AES-256-GCM sealed boxes in the combined form
// (12-byte nonce, ciphertext, 16-byte tag), HMAC-SHA256 and random keys. Pure functions, safe on
// any thread.
namespace ChatHistoryCrypto {

inline constexpr int keyLength = 32;
inline constexpr int nonceLength = 12;
inline constexpr int tagLength = 16;
// Anything shorter is not a sealed box.
inline constexpr int minimumBoxLength = nonceLength + tagLength;

// `count` bytes from the system's cryptographically secure generator; none when it fails.
std::optional<QByteArray> randomBytes(int count);
// Seals `plaintext` under a fresh random nonce with `associatedData` authenticated; none when
// the key is not 32 bytes or the cipher fails.
std::optional<QByteArray> seal(const QByteArray& key, const QByteArray& plaintext,
                               const QByteArray& associatedData);
// Opens a combined box; none when it is too short, the key is wrong, or the bytes, the tag or
// the associated data do not match what was sealed.
std::optional<QByteArray> open(const QByteArray& key, const QByteArray& box,
                               const QByteArray& associatedData);
// HMAC-SHA256 of `data` under `key` (32 bytes).
QByteArray hmacSHA256(const QByteArray& key, const QByteArray& data);

} // namespace ChatHistoryCrypto

} // namespace plumora
