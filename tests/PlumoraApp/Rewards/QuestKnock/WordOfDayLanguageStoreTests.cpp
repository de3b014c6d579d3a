// The word-of-the-day language each user picks, kept in the defaults and read back by the chat
// prompt's language line.

#include "PlumoraApp/Rewards/QuestKnock/WordOfDayLanguageStore.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class WordOfDayLanguageStoreTest : public ::testing::Test
{
protected:
    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel userState{
        {.clock = clock, .defaults = *defaults, .initialStateUserKey = QStringLiteral("user-a")}};
};

TEST_F(WordOfDayLanguageStoreTest, AChoiceIsKeptPerUserAcrossLaunches)
{
    {
        WordOfDayLanguageStore store({.defaults = *defaults, .userState = userState});
        QSignalSpy changed(&store, &WordOfDayLanguageStore::languageRawByUserKeyChanged);
        store.setLanguage(PlumoraWordOfDayLanguage::mandarin, QStringLiteral("user-a"));
        store.setLanguage(PlumoraWordOfDayLanguage::mandarin, QStringLiteral("user-a"));
        store.setLanguage(PlumoraWordOfDayLanguage::hindi, QStringLiteral("user-b"));
        EXPECT_EQ(changed.count(), 2);
    }

    WordOfDayLanguageStore relaunched({.defaults = *defaults, .userState = userState});
    EXPECT_EQ(relaunched.languageRawByUserKey(),
              (std::map<QString, QString>{{QStringLiteral("user-a"), QStringLiteral("mandarin")},
                                          {QStringLiteral("user-b"), QStringLiteral("hindi")}}));
    EXPECT_EQ(relaunched.wordOfDayLanguageDisplayName(), QStringLiteral("Mandarin Chinese"));
}

TEST_F(WordOfDayLanguageStoreTest, NoLineForAGuestAnUnchosenOrAnUnknownLanguage)
{
    defaults->setJson(QString::fromLatin1(WordOfDayLanguageStore::defaultsKey),
                      Json{{"user-a", "klingon"}, {"user-b", "french"}});
    WordOfDayLanguageStore store({.defaults = *defaults, .userState = userState});
    EXPECT_EQ(store.wordOfDayLanguageDisplayName(), std::nullopt);

    userState.setStateUserKey(QStringLiteral("user-b"));
    EXPECT_EQ(store.wordOfDayLanguageDisplayName(), QStringLiteral("French"));
    userState.setStateUserKey(QStringLiteral("user-c"));
    EXPECT_EQ(store.wordOfDayLanguageDisplayName(), std::nullopt);
    userState.setStateUserKey(std::nullopt);
    EXPECT_EQ(store.wordOfDayLanguageDisplayName(), std::nullopt);
}

} // namespace
} // namespace plumora::testing
