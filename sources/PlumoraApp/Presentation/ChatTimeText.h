#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace plumora {

// The time stamps of every chat (the direct chat with a friend, the community chat): the time of
// day in the computer's time zone, in the person's locale's short form ("9:15 PM", "21:15"), with
// the abbreviated weekday before it for another day ("Mon 9:15 PM"). The C locale, which states
// no preference, writes them as US English does.
QString chatTimeText(const QDateTime& time, const QLocale& locale = QLocale());
QString chatDayText(const QDateTime& time, const QLocale& locale = QLocale());

} // namespace plumora
