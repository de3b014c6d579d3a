#include "PlumoraApp/Desktop/Activities/Lines/AccessoryLineNames.h"

#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

namespace plumora::AccessoryLineNames {

QString companionName(const QString& name)
{
    const QString trimmed = CommentaryLines::trimmed(name);
    return trimmed.isEmpty() ? QStringLiteral("your companion") : trimmed;
}

} // namespace plumora::AccessoryLineNames
