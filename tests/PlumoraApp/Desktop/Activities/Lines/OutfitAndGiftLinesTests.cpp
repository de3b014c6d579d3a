#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAccessoryFinalizeCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraGiftAccessoryLineLibrary.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraTryOnLineLibrary.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

namespace Finalize = PlumoraAccessoryFinalizeCommentaryLibrary;
using Draw = std::function<QString(RandomSource&)>;

QString drawAt(const Draw& draw, double unit)
{
    ScriptedRandomSource random{unit};
    return draw(random);
}

// One draw from the middle of each of `count` equal slices: a list of exactly `count` lines
// gives every line once, in order.
QStringList everyLine(const Draw& draw, int count)
{
    QStringList lines;
    for (int index = 0; index < count; ++index)
        lines.append(drawAt(draw, (index + 0.5) / count));
    return lines;
}

struct OutfitList
{
    const char* name;
    Draw draw;
    int count;
    QString first;
    QString last;
};

class OutfitLists : public ::testing::TestWithParam<OutfitList>
{
};

TEST_P(OutfitLists, HoldTheirLinesInOrder)
{
    const OutfitList& list = GetParam();
    const QStringList lines = everyLine(list.draw, list.count);
    EXPECT_EQ(lines.first(), list.first);
    EXPECT_EQ(lines.last(), list.last);
    EXPECT_EQ(drawAt(list.draw, 0.9999), list.last) << "no line after the last";
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), list.count) << "every line different";
}

const QString pip = QStringLiteral("Pip");

INSTANTIATE_TEST_SUITE_P(
    Kinds, OutfitLists,
    ::testing::Values(
        OutfitList{"Bare", [](RandomSource& r) { return Finalize::bareLine(pip, r); }, 10,
                   QString::fromUtf8("Back to just me \xE2\x80\x94 no accessories today"),
                   QString::fromUtf8("Just Pip as nature intended \xE2\x80\x94 no accessories")},
        OutfitList{"Named",
                   [](RandomSource& r) { return Finalize::namedLine(QStringLiteral("beret"), pip, r); }, 10,
                   QStringLiteral("That beret looks awesome"),
                   QStringLiteral("Pip is officially rocking the beret")},
        OutfitList{"Generic", [](RandomSource& r) { return Finalize::genericLine(pip, r); }, 10,
                   QStringLiteral("Love this new look"),
                   QStringLiteral("Consider this the new signature Pip look")},
        OutfitList{"Gift",
                   [](RandomSource& r) {
                       return PlumoraGiftAccessoryLineLibrary::line(QStringLiteral("Star Hat"), r);
                   },
                   8, QStringLiteral("Star Hat! For me? I love it!"),
                   QStringLiteral("My new star hat... I can't stop looking at it!")},
        OutfitList{
            "TryOn",
            [](RandomSource& r) { return PlumoraTryOnLineLibrary::line(QStringLiteral("hat"), pip, r); }, 12,
            QString::fromUtf8("Ooh \xE2\x80\x94 how do I look?"),
            QStringLiteral("Pip, reporting for duty in a brand-new outfit.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutfitNames, BlankCompanionNameReadsYourCompanion)
{
    const Draw bare = [](RandomSource& r) { return Finalize::bareLine(QStringLiteral(" \n "), r); };
    EXPECT_EQ(drawAt(bare, 0.75),
              QString::fromUtf8("Took it all off \xE2\x80\x94 just your companion, nothing added"));
    const Draw tryOn = [](RandomSource& r) {
        return PlumoraTryOnLineLibrary::line(QStringLiteral("hat"), QString(), r);
    };
    EXPECT_EQ(drawAt(tryOn, 0.9999),
              QStringLiteral("your companion, reporting for duty in a brand-new outfit."));
    const Draw named = [](RandomSource& r) {
        return Finalize::namedLine(QStringLiteral("scarf"), QStringLiteral("  Pip\t"), r);
    };
    EXPECT_EQ(drawAt(named, 0.85), QString::fromUtf8("Pip plus a scarf \xE2\x80\x94 unstoppable"));
}

TEST(OutfitNames, DisplayNameGoesInAsGivenAndOnlyTheLinesEndsAreTrimmed)
{
    const Draw named = [](RandomSource& r) {
        return Finalize::namedLine(QStringLiteral("  top hat  "), pip, r);
    };
    EXPECT_EQ(drawAt(named, 0.0), QStringLiteral("That   top hat   looks awesome"));
    EXPECT_EQ(drawAt(named, 0.9999), QStringLiteral("Pip is officially rocking the   top hat"));
}

TEST(GiftLines, BlankTitleThanksWithoutDrawing)
{
    ScriptedRandomSource noDraws;
    EXPECT_EQ(PlumoraGiftAccessoryLineLibrary::line(QStringLiteral("   "), noDraws),
              QString::fromUtf8("What a great gift \xE2\x80\x94 I love it!"));
}

TEST(GiftLines, TitleIsTrimmedAndLowercasedWhereTheLineSaysSo)
{
    const Draw gift = [](RandomSource& r) {
        return PlumoraGiftAccessoryLineLibrary::line(QStringLiteral("  Star Hat\n"), r);
    };
    EXPECT_EQ(drawAt(gift, 0.2),
              QString::fromUtf8("Ooh \xE2\x80\x94 Star Hat! Going straight into my collection."));
    EXPECT_EQ(drawAt(gift, 0.9999), QStringLiteral("My new star hat... I can't stop looking at it!"));
}

TEST(TryOnLines, TheAccessoryNeverChangesTheLine)
{
    for (const double unit : {0.0, 0.3, 0.61, 0.9999}) {
        EXPECT_EQ(
            drawAt(
                [](RandomSource& r) { return PlumoraTryOnLineLibrary::line(QStringLiteral("hat"), pip, r); },
                unit),
            drawAt([](RandomSource& r) { return PlumoraTryOnLineLibrary::line(QString(), pip, r); }, unit));
    }
}

TEST(OutfitText, EllipsisInTheBareLineIsOneCharacter)
{
    const Draw bare = [](RandomSource& r) { return Finalize::bareLine(pip, r); };
    EXPECT_EQ(drawAt(bare, 0.25), QString::fromUtf8("And\xE2\x80\xA6 everything's off. Au naturel it is"));
}

} // namespace
} // namespace plumora::testing
