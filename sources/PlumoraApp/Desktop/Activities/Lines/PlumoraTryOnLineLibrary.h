#pragma once

#include <QString>

namespace plumora {

class RandomSource;

// The companion's reaction while trying an accessory on.
namespace PlumoraTryOnLineLibrary {

// One reaction drawn with equal chance; the accessory tried on does not change the reactions.
QString line(const QString& accessory, const QString& companionName, RandomSource& random);

} // namespace PlumoraTryOnLineLibrary

} // namespace plumora
