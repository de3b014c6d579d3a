#pragma once

#include <QString>

namespace plumora {

class RandomSource;

// The line said once an outfit change is finished. Each call draws one line with equal chance
// from a short authored list; a blank companion name reads "your companion".
namespace PlumoraAccessoryFinalizeCommentaryLibrary {

// Every accessory was taken off.
QString bareLine(const QString& companionName, RandomSource& random);
// Names the accessory that was put on, as given.
QString namedLine(const QString& accessoryDisplayName, const QString& companionName, RandomSource& random);
// A remark on the new look.
QString genericLine(const QString& companionName, RandomSource& random);

} // namespace PlumoraAccessoryFinalizeCommentaryLibrary

} // namespace plumora
