#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"

namespace plumora {

QString CompanionTimedTextAlignment::text() const
{
    QString joined;
    for (const QString& character : characters)
        joined += character;
    return joined;
}

bool CompanionTimedTextAlignment::isValid() const
{
    return !characters.empty() && characterStartTimesSeconds.size() == characters.size() &&
           characterEndTimesSeconds.size() == characters.size();
}

} // namespace plumora
