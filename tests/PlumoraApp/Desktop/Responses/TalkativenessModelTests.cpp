#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class Talkativeness : public DesktopPartsTest
{
protected:
    std::unique_ptr<TalkativenessModel> makeModel()
    {
        return std::make_unique<TalkativenessModel>(
            TalkativenessModel::Parts{stage, scene, chat, responses, status, *defaults, fakes.speech,
                                      fakes.registrationGate, fakes.wordOfDayLanguage});
    }

    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, fakes.performances, fakes.autonomy,
                                         fakes.conditions}};
    std::unique_ptr<TalkativenessModel> model = makeModel();
};

struct StoredCase
{
    const char* name;
    Json stored; // null: nothing stored
    double expected;
};

class TalkativenessRestore : public Talkativeness, public ::testing::WithParamInterface<StoredCase>
{
};

TEST_P(TalkativenessRestore, ClampsWhatWasStoredAndDefaultsToTheMiddle)
{
    if (!GetParam().stored.is_null())
        defaults->setJson(QStringLiteral("plumora.companionTalkativeness"), GetParam().stored);
    EXPECT_EQ(makeModel()->companionTalkativeness(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TalkativenessRestore,
                         ::testing::Values(StoredCase{"absent", nullptr, 0.5},
                                           StoredCase{"negative", -0.3, 0}, StoredCase{"aboveOne", 2, 1},
                                           StoredCase{"text", "loud", 0.5}, StoredCase{"inRange", 0.8, 0.8}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase
{
    const char* name;
    double value;
    double stored;
    const char* status;
};

class TalkativenessChange : public Talkativeness, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(TalkativenessChange, StoresKeepsAndAnnouncesTheLevel)
{
    QSignalSpy changed(model.get(), &TalkativenessModel::companionTalkativenessChanged);
    model->setCompanionTalkativeness(GetParam().value);
    EXPECT_EQ(model->companionTalkativeness(), GetParam().stored);
    EXPECT_EQ(defaults->real(QStringLiteral("plumora.companionTalkativeness")), GetParam().stored);
    EXPECT_EQ(status.statusMessage(), QString::fromUtf8(GetParam().status));
    EXPECT_EQ(changed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TalkativenessChange,
    ::testing::Values(ChangeCase{"aboveOneIsChatty", 1.7, 1.0, "Sample Companion is in full chatty mode"},
                      ChangeCase{"negativeIsQuiet", -2, 0,
                                 "Sample Companion will stay quiet unless you start the interaction"},
                      ChangeCase{"slowStartsAtItsThreshold", 0.12, 0.12,
                                 "Sample Companion will move and comment at a slower pace"},
                      ChangeCase{"balanced", 0.37, 0.37, "Sample Companion is back to a balanced pace"},
                      ChangeCase{"social", 0.62, 0.62, "Sample Companion will be more socially present"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Talkativeness, ATinyMoveChangesNothingAndSaysNothing)
{
    model->setCompanionTalkativeness(0.3);
    status.setStatusMessage(QStringLiteral("before"));
    model->setCompanionTalkativeness(0.303);
    EXPECT_EQ(model->companionTalkativeness(), 0.3);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("before"));
}

TEST_F(Talkativeness, ASignedOutUserGetsTheSignInSheetAndTheSettingStays)
{
    fakes.access.unlocked = false;
    model->setCompanionTalkativeness(0.9);
    EXPECT_EQ(model->companionTalkativeness(), 0.5);
    ASSERT_EQ(fakes.registrationGate.presented.size(), 1u);
    EXPECT_EQ(fakes.registrationGate.presented.front(),
              QStringLiteral("Create an account to tune Sample Companion's pacing."));
    EXPECT_FALSE(defaults->contains("plumora.companionTalkativeness"));
}

TEST_F(Talkativeness, GoingQuietSilencesAmbientSpeechAtOnce)
{
    fakes.speech.ambientPlaying = true;
    responses.queueDesktopThoughtSpeechIfAvailable(QStringLiteral("pending"), false);
    const auto pending = responses.desktopThoughtSpeechGeneration();
    model->setCompanionTalkativeness(0.05);
    EXPECT_GT(responses.desktopThoughtSpeechGeneration(), pending);
    EXPECT_EQ(fakes.journal, (QStringList{"invalidateNotchSpeech", "stopCompanionSpeechPlayback(1)"}));
}

TEST_F(Talkativeness, GoingQuietLeavesAConversationReplySpeaking)
{
    fakes.speech.ambientPlaying = false;
    model->setCompanionTalkativeness(0.05);
    EXPECT_TRUE(fakes.journal.isEmpty());
    EXPECT_EQ(responses.desktopThoughtSpeechGeneration(), 0u);
}

TEST_F(Talkativeness, TheWordOfDayLineFollowsTheLanguageStoreWhileItIsJoined)
{
    struct LanguageStore final : WordOfDayLanguageSource
    {
        std::optional<QString> wordOfDayLanguageDisplayName() const override { return language; }
        std::optional<QString> language;
    } store;
    EXPECT_EQ(model->wordOfDayLanguagePromptLine(), std::nullopt) << "no store: no user has a language";
    {
        const WordOfDayLanguageSourceRelay::Joined joined{fakes.wordOfDayLanguage, store};
        EXPECT_EQ(model->wordOfDayLanguagePromptLine(), std::nullopt) << "the user chose none";
        store.language = QStringLiteral("Japanese");
        EXPECT_EQ(model->wordOfDayLanguagePromptLine(),
                  TalkativenessModel::wordOfDayLanguagePromptLine(QStringLiteral("Japanese")));
    }
    EXPECT_EQ(model->wordOfDayLanguagePromptLine(), std::nullopt) << "the store left";
}

TEST(TalkativenessPrompt, WordOfDayLineNamesTheLanguageInAllFourPlaces)
{
    const QString line = TalkativenessModel::wordOfDayLanguagePromptLine(QStringLiteral("Japanese"));
    EXPECT_EQ(line.count(QStringLiteral("Japanese")), 4);
    EXPECT_TRUE(line.startsWith(
        QStringLiteral("The user is learning Japanese with a daily \"word of the day\" quest.")));
    EXPECT_TRUE(line.contains(QStringLiteral("in Japanese — never English.")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("Keep it to a single short phrase.")));
}

} // namespace
} // namespace plumora::testing
