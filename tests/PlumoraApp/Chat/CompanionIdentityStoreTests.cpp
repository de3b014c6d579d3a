#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Store = CompanionIdentityStore;

class CompanionIdentityStoreTest : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> reopen() { return UserDefaults::openFile(path, clock); }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("defaults.json"));
    VirtualClock clock;
};

TEST_F(CompanionIdentityStoreTest, NamesSurviveARestartPerUserAndPack)
{
    {
        auto defaults = reopen();
        Store store(*defaults);
        store.setCustomCompanionName(QStringLiteral("  Sparky \n"), "user-a", "pack-1");
        store.setCustomCompanionName(QStringLiteral("Blue"), "user-a", "pack-2");
        store.setCustomCompanionName(QStringLiteral("Fluff"), "user-b", "pack-1");
        store.setOwnerName(QStringLiteral("Robin"), "user-a");
    }
    auto defaults = reopen();
    Store store(*defaults);
    const Store::CompanionNames expected{{"user-a", {{"pack-1", "Sparky"}, {"pack-2", "Blue"}}},
                                         {"user-b", {{"pack-1", "Fluff"}}}};
    EXPECT_EQ(store.customCompanionNamesByUserKey(), expected);
    EXPECT_EQ(store.ownerNamesByUserKey(), (Store::OwnerNames{{"user-a", "Robin"}}));
    EXPECT_TRUE(store.loadProblems().isEmpty());
    // The stored form: UTF-8 JSON in a data value under each key.
    EXPECT_EQ(parseJson(*defaults->data(Store::ownerNamesKey)), Json({{"user-a", "Robin"}}));
}

TEST_F(CompanionIdentityStoreTest, BlankNamesChangeAndWriteNothing)
{
    auto defaults = UserDefaults::inMemory();
    Store store(*defaults);
    QSignalSpy changed(&store, &Store::customCompanionNamesByUserKeyChanged);
    QSignalSpy written(defaults.get(), &UserDefaults::valueChanged);
    store.setCustomCompanionName(QStringLiteral(" \t\n "), "user-a", "pack-1");
    store.setOwnerName(QString(), "user-a");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(written.count(), 0);
    EXPECT_TRUE(store.customCompanionNamesByUserKey().empty());
}

TEST_F(CompanionIdentityStoreTest, SettingTheSameNameAgainNotifiesAndWritesAgain)
{
    auto defaults = UserDefaults::inMemory();
    Store store(*defaults);
    QSignalSpy changed(&store, &Store::ownerNamesByUserKeyChanged);
    QSignalSpy written(defaults.get(), &UserDefaults::valueChanged);
    store.setOwnerName(QStringLiteral("Robin"), "user-a");
    const auto first = defaults->data(Store::ownerNamesKey);
    store.setOwnerName(QStringLiteral("Robin"), "user-a");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(defaults->data(Store::ownerNamesKey), first);
}

TEST_F(CompanionIdentityStoreTest, ACorruptValueIsReportedKeptAsideAndLeavesTheOtherIntact)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setData(Store::customCompanionNamesKey, QByteArrayLiteral("{not json"));
    defaults->setData(Store::ownerNamesKey, QByteArrayLiteral(R"({"user-a":"Robin"})"));

    Store store(*defaults);
    EXPECT_TRUE(store.customCompanionNamesByUserKey().empty());
    EXPECT_EQ(store.ownerNamesByUserKey(), (Store::OwnerNames{{"user-a", "Robin"}}));
    ASSERT_EQ(store.loadProblems().size(), 1);
    EXPECT_TRUE(store.loadProblems()[0].startsWith(Store::customCompanionNamesKey));
    // Reading alone never writes.
    EXPECT_EQ(defaults->data(Store::customCompanionNamesKey), QByteArrayLiteral("{not json"));

    store.setCustomCompanionName(QStringLiteral("Sparky"), "user-a", "pack-1");
    const QString aside = Store::customCompanionNamesKey + QStringLiteral(".unreadable");
    EXPECT_EQ(defaults->data(aside), QByteArrayLiteral("{not json"));
    EXPECT_EQ(parseJson(*defaults->data(Store::customCompanionNamesKey)),
              Json({{"user-a", {{"pack-1", "Sparky"}}}}));
    // The owner names were readable: nothing of theirs is set aside.
    store.setOwnerName(QStringLiteral("Ada"), "user-b");
    EXPECT_FALSE(defaults->contains(Store::ownerNamesKey + QStringLiteral(".unreadable")));
}

TEST_F(CompanionIdentityStoreTest, OneUsersBadEntryNeverErasesAnothers)
{
    struct Case
    {
        const char* name;
        QByteArray stored;
        Store::CompanionNames expected;
    };
    const Case cases[] = {
        {"a user entry that is not an object",
         R"({"user-a":{"pack-1":"Sparky"},"user-b":"oops"})",
         {{"user-a", {{"pack-1", "Sparky"}}}}},
        {"a name that is not text",
         R"({"user-a":{"pack-1":"Sparky","pack-2":7}})",
         {{"user-a", {{"pack-1", "Sparky"}}}}},
        {"a blank name", R"({"user-a":{"pack-1":"  ","pack-2":"Blue"}})", {{"user-a", {{"pack-2", "Blue"}}}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto defaults = UserDefaults::inMemory();
        defaults->setData(Store::customCompanionNamesKey, row.stored);
        Store store(*defaults);
        EXPECT_EQ(store.customCompanionNamesByUserKey(), row.expected);
        EXPECT_EQ(store.loadProblems().size(), 1);
        store.setCustomCompanionName(QStringLiteral("Max"), "user-c", "pack-1");
        EXPECT_EQ(defaults->data(Store::customCompanionNamesKey + QStringLiteral(".unreadable")), row.stored);
    }
}

TEST_F(CompanionIdentityStoreTest, AValueOfAnotherKindIsNotData)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setString(Store::ownerNamesKey, QStringLiteral("Robin"));
    Store store(*defaults);
    EXPECT_TRUE(store.ownerNamesByUserKey().empty());
    EXPECT_EQ(store.loadProblems().size(), 1);
    store.setOwnerName(QStringLiteral("Ada"), "user-a");
    EXPECT_EQ(defaults->json(Store::ownerNamesKey + QStringLiteral(".unreadable")), Json("Robin"));
}

} // namespace
} // namespace plumora
