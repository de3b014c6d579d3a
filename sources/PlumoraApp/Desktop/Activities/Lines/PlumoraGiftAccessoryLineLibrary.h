#pragma once

#include <QString>

namespace plumora {

class RandomSource;

// The line said when a gifted accessory is opened.
namespace PlumoraGiftAccessoryLineLibrary {

// One line naming the trimmed title, drawn with equal chance; a blank title gets a plain thanks.
QString line(const QString& accessoryTitle, RandomSource& random);

} // namespace PlumoraGiftAccessoryLineLibrary

} // namespace plumora
