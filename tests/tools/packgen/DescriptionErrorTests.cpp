#include "packgen/PackDescription.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace plumora::packgen;
using nlohmann::json;

json validDescription()
{
    return json::parse(R"({
        "id": "sprout", "displayName": "Sprout", "version": "1", "placements": ["desktop"],
        "profile": "compact", "ears": "round",
        "palette": {"body": "#aabbcc", "belly": "#ffffff", "outline": "#000000", "cheek": "#ff0000",
                    "eye": "#000000", "inner": "#ff8888", "accent": "#ff0088"},
        "personality": {"tone": "kind", "greetings": [], "jokes": [], "style": "precise",
                        "minWords": 2, "maxWords": 10},
        "behaviors": {"idle": [], "petting": [], "proactive": []}
    })");
}

struct BadCase
{
    const char* name;
    std::function<void(json&)> spoil;
    const char* message;
};

class BadDescription : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadDescription, IsRefusedWithAMessageThatNamesTheMember)
{
    json d = validDescription();
    GetParam().spoil(d);
    try {
        parseDescription(d.dump(), "sprout.json");
        FAIL() << "accepted";
    } catch (const DescriptionError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("sprout.json: ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescription,
    ::testing::Values(
        BadCase{"missingId", [](json& d) { d.erase("id"); }, "id: missing member"},
        BadCase{"recordingOutsideResources",
                [](json& d) {
                    d["recordings"] = {{{"file", "../greeting.mp3"}, {"text", "hi"}}};
                },
                "recordings[0].file: expected a file name"},
        BadCase{"recordingNotMp3",
                [](json& d) {
                    d["recordings"] = {{{"file", "greeting.wav"}, {"text", "hi"}}};
                },
                "recordings[0].file: expected a file name"},
        BadCase{"recordingLinesOutOfOrder",
                [](json& d) {
                    d["recordings"] = {
                        {{"file", "story.mp3"},
                         {"lines", {{{"at", 4}, {"text", "two"}}, {{"at", 2}, {"text", "one"}}}}}};
                },
                "recordings[0].lines[1].at: must come after the line before"},
        BadCase{"recordingWithoutWords",
                [](json& d) {
                    d["recordings"] = {{{"file", "greeting.mp3"}, {"text", ""}}};
                },
                "recordings[0].text: must not be empty"},
        BadCase{"idWithSlash", [](json& d) { d["id"] = "../evil"; }, "id: must start with a letter"},
        BadCase{"idWithCapitals", [](json& d) { d["id"] = "Sprout"; }, "id: must start with a letter"},
        BadCase{"numberForName", [](json& d) { d["displayName"] = 3; }, "displayName: expected a string"},
        BadCase{"unknownPlacement", [](json& d) { d["placements"] = {"Desktop"}; },
                "placements[0]: expected \"desktop\" or \"notch\""},
        BadCase{"unknownProfile", [](json& d) { d["profile"] = "huge"; }, "profile: unknown value \"huge\""},
        BadCase{"badColour", [](json& d) { d["palette"]["body"] = "blue"; },
                "palette.body: expected a colour"},
        BadCase{"missingColour", [](json& d) { d["palette"].erase("eye"); }, "palette.eye: missing member"},
        BadCase{"pageNotPowerOfTwo",
                [](json& d) {
                    d["texture"] = {{"pageSize", 1000}};
                },
                "texture.pageSize: must be a power of two"},
        BadCase{"textureScaleOutOfRange",
                [](json& d) {
                    d["texture"] = {{"scale", 40}};
                },
                "texture.scale: must lie between 0.5 and 4"},
        BadCase{"unknownStyle", [](json& d) { d["personality"]["style"] = "Precise"; },
                "personality.style: unknown value"},
        BadCase{"wordBoundsReversed", [](json& d) { d["personality"]["maxWords"] = 1; },
                "personality.maxWords: must be greater than minWords"},
        BadCase{"fractionalWords", [](json& d) { d["personality"]["minWords"] = 2.5; },
                "personality.minWords: expected a whole number"},
        BadCase{"greetingNotText", [](json& d) { d["personality"]["greetings"] = {1}; },
                "personality.greetings[0]: expected a string"},
        BadCase{"unknownActivityFamily", [](json& d) { d["activityFamily"] = "Zuva"; },
                "activityFamily: unknown family \"Zuva\""},
        BadCase{"accessorySetWithoutAccessories", [](json& d) { d["accessorySet"] = "collection"; },
                "accessorySet: needs \"accessories\": true"},
        BadCase{"unknownAccessorySet",
                [](json& d) {
                    d["accessories"] = true;
                    d["accessorySet"] = "fancy";
                },
                "accessorySet: unknown value"},
        BadCase{"missingBehaviourList", [](json& d) { d["behaviors"].erase("petting"); },
                "behaviors.petting: missing member"},
        BadCase{"topLevelArray", [](json& d) { d = json::array(); }, "the top level must be a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DescriptionFile, MalformedJsonIsRefused)
{
    EXPECT_THROW(parseDescription("{ \"id\": \"x\", }", "x.json"), DescriptionError);
}

TEST(DescriptionFile, ValidDescriptionParses)
{
    PackDescription d = parseDescription(validDescription().dump(), "sprout.json");
    EXPECT_EQ(d.id, "sprout");
    EXPECT_EQ(d.clipPrefix(), "sprout_");
    EXPECT_EQ(d.profile, AnimationProfile::compact);
}

// The command line reports a bad description on stderr, exits non-zero and writes nothing.
TEST(PackgenCommand, BadDescriptionFailsClearlyAndWritesNothing)
{
    QTemporaryDir temp;
    json d = validDescription();
    d["palette"]["cheek"] = "pink";
    QFile file(temp.filePath("bad.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(d.dump()));
    file.close();

    QProcess process;
    process.start(QString::fromLocal8Bit(qgetenv("PACKGEN_EXECUTABLE")),
                  {"--description", temp.filePath("bad.json"), "--output", temp.filePath("Out")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains("palette.cheek: expected a colour")) << err.toStdString();
    EXPECT_FALSE(QDir(temp.filePath("Out")).exists());
}

TEST(PackgenCommand, MissingDescriptionFileFails)
{
    QTemporaryDir temp;
    QProcess process;
    process.start(QString::fromLocal8Bit(qgetenv("PACKGEN_EXECUTABLE")),
                  {"--description", temp.filePath("absent.json"), "--output", temp.filePath("Out")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("cannot be read"));
}

TEST(PackgenCommand, GoodDescriptionWritesAPack)
{
    QTemporaryDir temp;
    QFile file(temp.filePath("good.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(validDescription().dump()));
    file.close();
    QProcess process;
    process.start(QString::fromLocal8Bit(qgetenv("PACKGEN_EXECUTABLE")),
                  {"--description", temp.filePath("good.json"), "--output", temp.filePath("Sprout")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(temp.filePath("Sprout/manifest.json")));
}

} // namespace
