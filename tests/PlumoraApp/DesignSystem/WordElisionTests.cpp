#include "PlumoraApp/DesignSystem/PlumoraTypography.h"
#include "PlumoraApp/DesignSystem/WordElision.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct ElisionCase
{
    const char* text;
    // The room, in widths of the text itself; below 1 it must be cut.
    double room;
    const char* shown;
};

TEST(WordElision, CutsAfterTheLastWholeWordThatLeavesRoomForTheEllipsis)
{
    const QFont font = PlumoraTypography::rounded(12, QFont::Normal);
    const QFontMetricsF metrics(font);
    const auto widthOf = [&](const char* text) { return metrics.horizontalAdvance(QString::fromUtf8(text)); };
    const ElisionCase cases[] = {
        {"chat key in a file", 1.0, "chat key in a file"},
        {"chat key in a file", 2.0, "chat key in a file"},
        {"", 0.5, ""},
    };
    for (const ElisionCase& row : cases)
        EXPECT_EQ(elidedAtWord(QString::fromUtf8(row.text), font, widthOf(row.text) * row.room),
                  QString::fromUtf8(row.shown))
            << row.text;

    // Room for "chat key in a fi…" (a character cut) but not for the whole: the line ends after "a".
    const double room = widthOf("chat key in a fi\u2026");
    ASSERT_GT(widthOf("chat key in a filesystem"), room);
    EXPECT_EQ(elidedAtWord(QStringLiteral("chat key in a filesystem"), font, room),
              QStringLiteral("chat key in a\u2026"));
    // Spaces before the cut are not kept before the ellipsis.
    EXPECT_EQ(elidedAtWord(QStringLiteral("chat  key   file"), font, widthOf("chat  key  \u2026")),
              QStringLiteral("chat  key\u2026"));
    // One word longer than the line is cut where it must be, still within the room.
    const QString word = QStringLiteral("Supercalifragilistic");
    const QString cut = elidedAtWord(word, font, widthOf("Supercali\u2026"));
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)) && cut.size() < word.size()) << cut.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut), widthOf("Supercali\u2026") + 0.5);
}

} // namespace
} // namespace plumora
