#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <QSet>

namespace plumora {

std::vector<QString> orderedUnique(const std::vector<QString>& values)
{
    std::vector<QString> result;
    QSet<QString> seen;
    for (const QString& value : values) {
        if (seen.contains(value))
            continue;
        seen.insert(value);
        result.push_back(value);
    }
    return result;
}

} // namespace plumora
