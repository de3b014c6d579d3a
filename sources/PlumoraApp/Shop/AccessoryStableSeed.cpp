#include "PlumoraApp/Shop/AccessoryStableSeed.h"

#include <QByteArray>

namespace plumora {

namespace {

constexpr std::uint64_t fnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnvPrime = 0x100000001b3ULL;

std::uint64_t mixed(std::uint64_t hash, const QByteArray& bytes)
{
    for (const char byte : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * fnvPrime;
    return hash;
}

} // namespace

std::uint64_t plumoraStableSeed(const QString& packID, const QString& slot)
{
    std::uint64_t hash = mixed(fnvOffsetBasis, packID.toUtf8());
    hash = mixed(hash, QByteArrayLiteral(":"));
    return mixed(hash, slot.toUtf8());
}

} // namespace plumora
