#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabCards.h"

namespace plumora {

QStringList builtDeveloperTabCardKeys()
{
    QStringList keys;
    for (const DeveloperTabCardRow& row : developerTabCards)
        if (row.built)
            keys.append(QString::fromLatin1(row.key));
    return keys;
}

} // namespace plumora
