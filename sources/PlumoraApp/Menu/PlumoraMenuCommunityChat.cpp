#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"

#include <QLocale>

namespace plumora::PlumoraMenuSurface {

namespace {
// The C locale spells day names and AM/PM in English, like a fixed POSIX English locale.
const QLocale& fixedEnglish()
{
    static const QLocale locale = QLocale::c();
    return locale;
}
} // namespace

QUuid CommunityChatCluster::id() const
{
    return messages.empty() ? QUuid::createUuid() : messages.front().id;
}

QDateTime CommunityChatCluster::timestamp(const QDateTime& now) const
{
    return messages.empty() ? now : messages.back().createdAt;
}

QString communityChatTimeText(const QDateTime& time)
{
    return fixedEnglish().toString(time.toLocalTime(), QStringLiteral("h:mm AP"));
}

QString communityChatDayText(const QDateTime& time)
{
    return fixedEnglish().toString(time.toLocalTime(), QStringLiteral("ddd h:mm AP"));
}

} // namespace plumora::PlumoraMenuSurface
