#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLab.h"

#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::desktopTestAnimations;
using testing::desktopTestPack;

Json jumpVariant(const Json& extra = Json::object())
{
    Json variant = {{"name", "hop"},         {"weight", 1},   {"phase1", "jump_up"}, {"phase2", "jump_air"},
                    {"phase3", "jump_down"}, {"distance", 0}, {"speed", 1},          {"height", 0}};
    variant.update(extra);
    return variant;
}

CompanionPack jumpPack(const QString& id, const Json& variant, const Json& extra = Json::object())
{
    Json members = desktopTestAnimations({{"jump", Json::array({variant})}});
    members.update(extra);
    return desktopTestPack(id, id, members);
}

Json mixing(double defaultMix, const Json& entries)
{
    return Json{{"mixing", {{"defaultMix", defaultMix}, {"entries", entries}}}};
}

Json mixEntry(const char* from, const char* to, double seconds)
{
    return Json{{"fromAnimation", from}, {"toAnimation", to}, {"mixDuration", seconds}};
}

DesktopJumpLab::Values edited(double apexBoost)
{
    DesktopJumpLab::Values values;
    values.apexBoost = apexBoost;
    return values;
}

struct AuthoredCase
{
    const char* name;
    std::optional<CompanionPack> pack;
    DesktopJumpLab::Values expected;
};

DesktopJumpLab::Values valuesWith(double up, double down, double speed, double takeoff, double airborne,
                                  double landing, double apex, double descent)
{
    DesktopJumpLab::Values values;
    values.crossfadeUp = up;
    values.crossfadeDown = down;
    values.speed = speed;
    values.takeoffHold = takeoff;
    values.airborneHold = airborne;
    values.landingHold = landing;
    values.apexBoost = apex;
    values.descentDuration = descent;
    return values;
}

class AuthoredJumpValues : public ::testing::TestWithParam<AuthoredCase>
{
};

TEST_P(AuthoredJumpValues, ComeFromTheFirstVariantAndTheMixing)
{
    const AuthoredCase& row = GetParam();
    EXPECT_EQ(DesktopJumpLab::authoredValues(row.pack ? &*row.pack : nullptr), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AuthoredJumpValues,
    ::testing::Values(
        AuthoredCase{"noPack", std::nullopt, DesktopJumpLab::Values{}},
        AuthoredCase{"noAnimations", desktopTestPack("plain", "Plain"), DesktopJumpLab::Values{}},
        AuthoredCase{"noJumpVariant",
                     desktopTestPack("still", "Still", desktopTestAnimations(Json::object())),
                     DesktopJumpLab::Values{}},
        AuthoredCase{"noDockHopNoMixing", jumpPack("bare", jumpVariant()),
                     valuesWith(0.45, 0.45, 1, 0, 0, 0, 40, 0.42)},
        AuthoredCase{"dockHopPartlyGiven",
                     jumpPack("tuned", jumpVariant({{"dockHop", {{"speed", 1.5}, {"apexBoost", -3}}}})),
                     valuesWith(0.45, 0.45, 1.5, 0, 0, 0, -3, 0.42)},
        AuthoredCase{"dockHopComplete",
                     jumpPack("full", jumpVariant({{"dockHop",
                                                    {{"speed", 0},
                                                     {"takeoffHold", 0.1},
                                                     {"airborneHold", 0.2},
                                                     {"landingHold", 0.3},
                                                     {"apexBoost", 55},
                                                     {"descentDuration", 2}}}})),
                     valuesWith(0.45, 0.45, 0, 0.1, 0.2, 0.3, 55, 2)},
        AuthoredCase{"mixEntriesForBothPairs",
                     jumpPack("mixed", jumpVariant(),
                              mixing(0.3, Json::array({mixEntry("jump_up", "jump_air", 0.12),
                                                       mixEntry("jump_air", "jump_down", 0.2)}))),
                     valuesWith(0.12, 0.2, 1, 0, 0, 0, 40, 0.42)},
        AuthoredCase{"defaultMixWithoutEntry",
                     jumpPack("defaulted", jumpVariant(), mixing(0.3, Json::array())),
                     valuesWith(0.3, 0.3, 1, 0, 0, 0, 40, 0.42)},
        AuthoredCase{"entryDifferingInCaseIsNotUsed",
                     jumpPack("cased", jumpVariant(),
                              mixing(0.3, Json::array({mixEntry("Jump_Up", "jump_air", 0.1)}))),
                     valuesWith(0.3, 0.3, 1, 0, 0, 0, 40, 0.42)},
        AuthoredCase{"reversedPairIsNotUsed",
                     jumpPack("reversed", jumpVariant(),
                              mixing(0.3, Json::array({mixEntry("jump_air", "jump_up", 0.1)}))),
                     valuesWith(0.3, 0.3, 1, 0, 0, 0, 40, 0.42)},
        AuthoredCase{"firstMatchingEntryCounts",
                     jumpPack("twice", jumpVariant(),
                              mixing(0.3, Json::array({mixEntry("jump_up", "jump_air", 0.11),
                                                       mixEntry("jump_up", "jump_air", 0.22)}))),
                     valuesWith(0.11, 0.3, 1, 0, 0, 0, 40, 0.42)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JumpLabSync, SyncingAgainToTheSeededPackKeepsTheEdits)
{
    const CompanionPack pack = jumpPack("pebble", jumpVariant());
    DesktopJumpLab lab;
    lab.syncToPack(&pack);
    EXPECT_EQ(lab.seededPackID(), std::optional<QString>("pebble"));
    lab.setValues(edited(80));

    QSignalSpy valuesChanged(&lab, &DesktopJumpLab::valuesChanged);
    lab.syncToPack(&pack);
    EXPECT_EQ(lab.values(), edited(80));
    EXPECT_EQ(valuesChanged.count(), 0);
}

TEST(JumpLabSync, ReturningToAPackBringsItsEditsBackAndAnotherPackStartsAuthored)
{
    const CompanionPack first = jumpPack("first", jumpVariant());
    const CompanionPack second =
        jumpPack("second", jumpVariant({{"dockHop", {{"apexBoost", 12}}}}), mixing(0.2, Json::array()));
    DesktopJumpLab lab;
    lab.syncToPack(&first);
    lab.setValues(edited(90));

    lab.syncToPack(&second);
    EXPECT_EQ(lab.values(), valuesWith(0.2, 0.2, 1, 0, 0, 0, 12, 0.42));
    EXPECT_EQ(lab.authored(), lab.values());

    lab.syncToPack(&first);
    EXPECT_EQ(lab.values(), edited(90));
    EXPECT_EQ(lab.authored(), DesktopJumpLab::Values{});
}

TEST(JumpLabSync, SyncingWithoutAPackKeepsTheLeftPacksEditsForItsReturn)
{
    const CompanionPack pack = jumpPack("pebble", jumpVariant());
    DesktopJumpLab lab;
    lab.syncToPack(&pack);
    lab.setValues(edited(70));

    QSignalSpy seededChanged(&lab, &DesktopJumpLab::seededPackIDChanged);
    lab.syncToPack(nullptr);
    EXPECT_EQ(lab.seededPackID(), std::nullopt);
    EXPECT_EQ(lab.values(), DesktopJumpLab::Values{});
    EXPECT_EQ(seededChanged.count(), 1);

    lab.syncToPack(&pack);
    EXPECT_EQ(lab.values(), edited(70));
}

TEST(JumpLabSnippet, WritesTheFallbackValuesInTheManifestLayout)
{
    const CompanionPack pack = jumpPack("pebble", jumpVariant());
    DesktopJumpLab lab;
    lab.syncToPack(&pack);
    EXPECT_EQ(lab.manifestSnippet(&pack).toStdString(),
              "\"dockHop\": {\n"
              "    \"speed\": 1.00,\n"
              "    \"takeoffHold\": 0.00,\n"
              "    \"airborneHold\": 0.00,\n"
              "    \"landingHold\": 0.00,\n"
              "    \"apexBoost\": 40.00,\n"
              "    \"descentDuration\": 0.42\n"
              "}\n"
              "\n"
              "\"mixing\" entries:\n"
              "{ \"fromAnimation\": \"jump_up\", \"toAnimation\": \"jump_air\", \"mixDuration\": 0.45 },\n"
              "{ \"fromAnimation\": \"jump_air\", \"toAnimation\": \"jump_down\", \"mixDuration\": 0.45 }");
}

TEST(JumpLabSnippet, RoundsEveryNumberToTwoDecimals)
{
    const CompanionPack pack = jumpPack("pebble", jumpVariant());
    DesktopJumpLab lab;
    lab.syncToPack(&pack);
    lab.setValues(valuesWith(0.125, 1, 2, -0.5, 0.004, 3, 12.3456, 0.999));

    const QStringList lines = lab.manifestSnippet(&pack).split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[1], "    \"speed\": 2.00,");
    EXPECT_EQ(lines[2], "    \"takeoffHold\": -0.50,");
    EXPECT_EQ(lines[3], "    \"airborneHold\": 0.00,");
    EXPECT_EQ(lines[5], "    \"apexBoost\": 12.35,");
    EXPECT_EQ(lines[6], "    \"descentDuration\": 1.00");
    EXPECT_TRUE(lines[11].endsWith(QStringLiteral("\"mixDuration\": 1.00 }")));
}

// A clip name with quotes, a backslash or a line break must not break the pasted JSON.
TEST(JumpLabSnippet, EncodesClipNamesAsJsonStrings)
{
    const QString awkward = QStringLiteral("air \"big\" \\ leap\nend");
    const CompanionPack pack = jumpPack("odd", jumpVariant({{"phase2", awkward.toStdString()}}));
    DesktopJumpLab lab;
    lab.syncToPack(&pack);

    const QStringList lines = lab.manifestSnippet(&pack).split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    QString upEntry = lines[10];
    upEntry.chop(1); // the comma between the two entries
    const Json up = Json::parse(upEntry.toStdString());
    const Json down = Json::parse(lines[11].toStdString());
    EXPECT_EQ(up.at("toAnimation").get<std::string>(), awkward.toStdString());
    EXPECT_EQ(down.at("fromAnimation").get<std::string>(), awkward.toStdString());
    EXPECT_EQ(down.at("toAnimation").get<std::string>(), "jump_down");
    EXPECT_DOUBLE_EQ(down.at("mixDuration").get<double>(), 0.45);
}

TEST(JumpLabSnippet, SaysSoWithoutAJumpVariant)
{
    const CompanionPack still = desktopTestPack("still", "Still", desktopTestAnimations(Json::object()));
    DesktopJumpLab lab;
    EXPECT_EQ(lab.manifestSnippet(nullptr), "No jump variant in the selected pack.");
    EXPECT_EQ(lab.manifestSnippet(&still), "No jump variant in the selected pack.");
}

} // namespace
} // namespace plumora
