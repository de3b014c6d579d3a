#include "PlumoraApp/Presentation/ChatTimeText.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct ChatTimeCase
{
    const char* name;
    QLocale locale;
    QString time;
    QString day;
};

// Every chat writes a time of day in the person's locale, never with seconds; the C locale,
// which names no preference, as US English.
TEST(ChatTimeText, IsThePersonsShortTimeOfDay)
{
    const QDateTime evening(QDate(2026, 3, 2), QTime(21, 15, 41), Qt::LocalTime); // a Monday
    const ChatTimeCase cases[] = {
        {"US English", QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("9:15 PM"),
         QStringLiteral("Mon 9:15 PM")},
        {"British English", QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("21:15"),
         QStringLiteral("Mon 21:15")},
        {"German", QLocale(QLocale::German, QLocale::Germany), QStringLiteral("21:15"),
         QStringLiteral("Mo. 21:15")},
        {"the C locale has seconds of its own", QLocale::c(), QStringLiteral("9:15 PM"),
         QStringLiteral("Mon 9:15 PM")},
    };
    for (const ChatTimeCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chatTimeText(evening, row.locale), row.time);
        EXPECT_EQ(chatDayText(evening, row.locale), row.day);
    }
}

// A time stamp from the wire is in UTC; the chat shows it in the computer's time zone.
TEST(ChatTimeText, IsInTheComputersTimeZone)
{
    const QDateTime local(QDate(2026, 3, 2), QTime(9, 5), Qt::LocalTime);
    EXPECT_EQ(chatTimeText(local.toUTC(), QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("9:05 AM"));
}

} // namespace
} // namespace plumora
