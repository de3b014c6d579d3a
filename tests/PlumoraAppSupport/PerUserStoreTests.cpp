#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace plumora {
namespace {

struct Mood
{
    qint64 care = 0;
    std::map<QString, qint64> usage;
    std::optional<ReferenceDate> lastTick;
    bool operator==(const Mood&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("care", &Mood::care), record::field("usage", &Mood::usage),
                          record::field("lastTick", &Mood::lastTick)};
    }
};

using MoodByCompanion = std::map<QString, Mood>;
const QString kMoodKey = QStringLiteral("plumora.moodByUserKey");

Json parse(const char* text)
{
    return parseJson(std::string_view(text));
}

TEST(PerUserStore, ASecondReaderOfTheFileGetsWhatTheFirstWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    VirtualClock clock;
    const PerUserStore<MoodByCompanion>::Map written{
        {"ada@example.org",
         {{"moss", {40, {{"2026-05-03|pat", 2}}, ReferenceDate::fromSecondsSinceReference(799502400.25)}},
          {"ember", {70, {}, std::nullopt}}}},
        {"Bo Name", {{"moss", {12, {}, std::nullopt}}}}};
    {
        auto defaults = UserDefaults::openFile(path, clock);
        PerUserStore<MoodByCompanion>(*defaults, kMoodKey).write(written);
    }
    auto reopened = UserDefaults::openFile(path, clock);
    PerUserStore<MoodByCompanion> reader(*reopened, kMoodKey);
    EXPECT_EQ(reader.load(), written);
    EXPECT_TRUE(reader.problems().empty());
    EXPECT_FALSE(reader.holdsUnreadableData());
    EXPECT_EQ(reopened->json(kMoodKey)->at("ada@example.org").at("moss").at("lastTick"), Json(799502400.25))
        << "dates are stored as seconds since 2001";
}

TEST(PerUserStore, NothingStoredLoadsEmptyWithoutProblems)
{
    auto defaults = UserDefaults::inMemory();
    PerUserStore<MoodByCompanion> store(*defaults, kMoodKey);
    EXPECT_TRUE(store.load().empty());
    EXPECT_TRUE(store.problems().empty());
    EXPECT_FALSE(store.holdsUnreadableData());
}

struct DamageCase
{
    const char* name;
    const char* stored;
    std::map<QString, std::vector<QString>> kept; // user → companions still there
    std::vector<QStringList> droppedPaths;
};

class PerUserStoreDamage : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(PerUserStoreDamage, DropsOnlyTheDamagedEntriesAndReportsThem)
{
    const DamageCase& row = GetParam();
    auto defaults = UserDefaults::inMemory();
    defaults->setJson(kMoodKey, parse(row.stored));
    PerUserStore<MoodByCompanion> store(*defaults, kMoodKey);
    const auto loaded = store.load();

    std::map<QString, std::vector<QString>> kept;
    for (const auto& [user, companions] : loaded)
        for (const auto& [companion, mood] : companions)
            kept[user].push_back(companion);
    EXPECT_EQ(kept, row.kept);
    std::vector<QStringList> dropped;
    for (const PerUserEntryProblem& problem : store.problems())
        dropped.push_back(problem.path);
    EXPECT_EQ(dropped, row.droppedPaths);
    EXPECT_TRUE(store.holdsUnreadableData());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PerUserStoreDamage,
    ::testing::Values(
        DamageCase{
            "companionRecordIsANumber",
            R"({"ada": {"moss": 5, "ember": {"care": 70, "usage": {}}}, "bo": {"moss": {"care": 1, "usage": {}}}})",
            {{"ada", {"ember"}}, {"bo", {"moss"}}},
            {{"ada", "moss"}}},
        DamageCase{"recordMissesARequiredMember",
                   R"({"ada": {"moss": {"usage": {}}, "ember": {"care": 70, "usage": {}}}})",
                   {{"ada", {"ember"}}},
                   {{"ada", "moss"}}},
        DamageCase{"dateWrittenAsText",
                   R"({"ada": {"moss": {"care": 3, "usage": {}, "lastTick": "2026-05-03"}}, "bo": {}})",
                   {},
                   {{"ada", "moss"}}},
        DamageCase{"userEntryIsNotAnObject",
                   R"({"ada": [1, 2], "bo": {"moss": {"care": 1, "usage": {}}}})",
                   {{"bo", {"moss"}}},
                   {{"ada"}}},
        DamageCase{"wholeValueIsText", R"("not a map")", {}, {{}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PerUserStore, ReportsWhatWasWrongInsideTheEntry)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setJson(kMoodKey, parse(R"({"ada": {"moss": {"care": "lots", "usage": {}}}})"));
    PerUserStore<MoodByCompanion> store(*defaults, kMoodKey);
    store.load();
    ASSERT_EQ(store.problems().size(), 1u);
    EXPECT_THAT(store.problems().front().reason.toStdString(), ::testing::HasSubstr("care"));
}

TEST(PerUserStore, KeepsUnreadableDataAsideBeforeTheFirstWriteOverIt)
{
    auto defaults = UserDefaults::inMemory();
    const Json damaged = parse(R"({"ada": {"moss": 5, "ember": {"care": 70, "usage": {}}}})");
    defaults->setJson(kMoodKey, damaged);
    PerUserStore<MoodByCompanion> store(*defaults, kMoodKey);
    auto map = store.load();
    EXPECT_FALSE(defaults->contains(kMoodKey + ".unreadable")) << "loading alone writes nothing";

    map["ada"]["ember"].care = 65;
    store.write(map);
    EXPECT_EQ(defaults->json(kMoodKey + ".unreadable"), damaged);
    EXPECT_EQ(defaults->json(kMoodKey)->at("ada").size(), 1u);
    EXPECT_FALSE(store.holdsUnreadableData());

    // Later writes leave the kept copy alone.
    defaults->setJson(kMoodKey + ".unreadable", Json("marker"));
    map["ada"]["ember"].care = 60;
    store.write(map);
    EXPECT_EQ(defaults->json(kMoodKey + ".unreadable"), Json("marker"));
}

TEST(PerUserStore, NeverWritesOverAnEarlierKeptCopy)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setJson(kMoodKey + ".unreadable", Json("from an earlier run"));
    defaults->setJson(kMoodKey, Json(42));
    PerUserStore<MoodByCompanion> store(*defaults, kMoodKey);
    store.write(store.load());
    EXPECT_EQ(defaults->json(kMoodKey + ".unreadable"), Json("from an earlier run"));
    EXPECT_EQ(defaults->json(kMoodKey + ".unreadable.2"), Json(42));
    EXPECT_EQ(defaults->json(kMoodKey), Json::object());
}

TEST(PerUserStore, RemovingUnreadableDataKeepsItAside)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setJson(kMoodKey, parse(R"({"moss": 5})"));
    PerUserStore<Mood> legacy(*defaults, kMoodKey);
    EXPECT_TRUE(legacy.load().empty());
    legacy.remove();
    EXPECT_FALSE(defaults->contains(kMoodKey));
    EXPECT_EQ(defaults->json(kMoodKey + ".unreadable"), parse(R"({"moss": 5})"));
}

TEST(PerUserStore, ACleanMapIsWrittenWithoutACopy)
{
    auto defaults = UserDefaults::inMemory();
    PerUserStore<ReferenceDate> stamps(*defaults, QStringLiteral("plumora.stampByUserKey"));
    stamps.write({{"ada", ReferenceDate::fromSecondsSinceReference(5)}});
    EXPECT_EQ(stamps.load().at("ada"), ReferenceDate::fromSecondsSinceReference(5));
    EXPECT_EQ(defaults->keys(), QStringList{"plumora.stampByUserKey"});
}

TEST(PerUserStore, WriteNowReportsAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    ASSERT_TRUE(QDir().mkpath(path + "/in-the-way"));
    VirtualClock clock;
    auto defaults = UserDefaults::openFile(path, clock);
    PerUserStore<ReferenceDate> stamps(*defaults, QStringLiteral("plumora.stampByUserKey"));
    const auto failure = stamps.writeNow({{"ada", ReferenceDate()}});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path(), path);
    EXPECT_TRUE(defaults->contains("plumora.stampByUserKey")) << "the change stays in memory";
}

TEST(PerUserStore, WriteNowPutsTheMapOnDiskAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    VirtualClock clock;
    auto defaults = UserDefaults::openFile(path, clock);
    PerUserStore<ReferenceDate> stamps(*defaults, QStringLiteral("plumora.stampByUserKey"));
    stamps.write({{"ada", ReferenceDate()}}); // written at once: the first change
    EXPECT_EQ(stamps.writeNow({{"bo", ReferenceDate()}}), std::nullopt);
    auto reader = UserDefaults::openFile(path, clock);
    EXPECT_EQ(PerUserStore<ReferenceDate>(*reader, "plumora.stampByUserKey").load().count("bo"), 1u);
}

} // namespace
} // namespace plumora
