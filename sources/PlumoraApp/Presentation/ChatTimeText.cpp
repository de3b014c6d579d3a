#include "PlumoraApp/Presentation/ChatTimeText.h"

namespace plumora {

namespace {

QLocale writingLocale(const QLocale& locale)
{
    // The C locale's own short time carries seconds ("21:12:41").
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString chatTimeText(const QDateTime& time, const QLocale& locale)
{
    const QLocale writing = writingLocale(locale);
    return writing.toString(time.toLocalTime().time(), writing.timeFormat(QLocale::ShortFormat));
}

QString chatDayText(const QDateTime& time, const QLocale& locale)
{
    const QLocale writing = writingLocale(locale);
    return writing.toString(time.toLocalTime(),
                            QStringLiteral("ddd ") + writing.timeFormat(QLocale::ShortFormat));
}

} // namespace plumora
