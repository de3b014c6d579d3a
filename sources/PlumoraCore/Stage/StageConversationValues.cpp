#include "PlumoraCore/Stage/StageConversationValues.h"

namespace plumora {

std::strong_ordering CommunityChatMessageCursor::operator<=>(const CommunityChatMessageCursor& other) const
{
    const qint64 mine = createdAt.toMSecsSinceEpoch();
    const qint64 theirs = other.createdAt.toMSecsSinceEpoch();
    if (mine != theirs)
        return mine <=> theirs;
    const QString myText = id.toString(QUuid::WithoutBraces).toUpper();
    const QString theirText = other.id.toString(QUuid::WithoutBraces).toUpper();
    const int compared = QString::compare(myText, theirText, Qt::CaseSensitive);
    return compared <=> 0;
}

} // namespace plumora
