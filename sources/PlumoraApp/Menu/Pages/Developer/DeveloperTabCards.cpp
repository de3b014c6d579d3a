#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabCards.h"

namespace plumora {

QStringList developerTabCardKeys()
{
    QStringList keys;
    for (const char* card : developerTabCards)
        keys.append(QString::fromLatin1(card));
    return keys;
}

} // namespace plumora
