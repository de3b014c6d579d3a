#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace plumora {

// Ed25519 over the exact bytes of a release artifact.
namespace UpdateSignature {

// The raw 32-byte key from its base64 text; none when the text is not one.
std::optional<QByteArray> publicKeyFromBase64(const QByteArray& text);
// Whether `signature` (64 raw bytes) is `publicKey`'s (32 raw bytes) signature of `message`.
bool verify(QByteArrayView message, const QByteArray& signature, const QByteArray& publicKey);

} // namespace UpdateSignature

} // namespace plumora
