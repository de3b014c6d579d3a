#include "PlumoraApp/Presentation/NotchGlanceCommentary.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

namespace plumora::testing {
namespace {

TEST(NotchGlanceCommentary, TheFirstDrawDecidesWhetherAnythingIsSaid)
{
    ScriptedRandomSource silent{0.7};
    EXPECT_EQ(NotchGlanceCommentary::randomNotchGlanceCommentary(silent), std::nullopt);

    ScriptedRandomSource first{0.2, 0.0};
    EXPECT_EQ(NotchGlanceCommentary::randomNotchGlanceCommentary(first), QStringLiteral("Just checking in."));
    ScriptedRandomSource last{0.2, 0.9999};
    EXPECT_EQ(NotchGlanceCommentary::randomNotchGlanceCommentary(last),
              QStringLiteral("Soft little check-in from your tiny friend."));
}

TEST(NotchGlanceCommentary, SpeaksAboutHalfTheTimeAndOnlyLinesOfTheTable)
{
    SeededRandomSource random(7);
    std::set<QString> table;
    for (const auto line : NotchGlanceCommentary::lines)
        table.insert(QString::fromUtf8(line.data(), qsizetype(line.size())));
    ASSERT_EQ(table.size(), 32u) << "every line is different";

    int spoken = 0;
    for (int i = 0; i < 2000; ++i) {
        if (const auto line = NotchGlanceCommentary::randomNotchGlanceCommentary(random)) {
            ++spoken;
            EXPECT_TRUE(table.contains(*line)) << line->toStdString();
        }
    }
    EXPECT_GT(spoken, 850);
    EXPECT_LT(spoken, 1150);
}

} // namespace
} // namespace plumora::testing
