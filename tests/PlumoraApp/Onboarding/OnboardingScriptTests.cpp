#include "PlumoraApp/Onboarding/Values/CompanionExtendedOnboardingCopy.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"

#include "../Companion/CompanionTestPacks.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/CompanionFamilies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

CompanionPack packWith(const QString& id, const QString& displayName)
{
    const CompanionPack base = playbackPack();
    CompanionPackManifest manifest = base.manifest();
    manifest.id = id;
    manifest.displayName = displayName;
    return CompanionPack(std::move(manifest), base.source(), base.rootURL());
}

struct ScriptChoice
{
    const char* name;
    QString packID;
    QString displayName;
    QString expectedName;
    QString expectedInitialBubble;
};

TEST(OnboardingScripts, ThePackIDPicksTheScriptExactlyAndWithCase)
{
    const ScriptChoice rows[] = {
        {"zuva", "zuva", "Zuva", "Zuva", "yo. i'm zuva.\nnice spot, i'm just gonna vibe here."},
        {"dizo", "dizo", "Dizo", "Dizo", "hi, i'm dizo.\ncomfy spot. i think i'll like it here."},
        {"doge without a name", "doge", "", "Doge", "hello, friend."},
        {"doru", "doru", "Doru", "Doru",
         "not sure what that was... anyway, this spot is not that bad... so, this is your place..."},
        {"waddlo family", "waddlo_zubbo", "Zubbo", "Zubbo", "alright. i'm Zubbo"},
        {"first pebble pal", "fennick", "Fennick", "Fennick", "hey."},
        {"second pebble pal", "wuzzle", "Wuzzle", "Wuzzle", "hiiii"},
        {"third pebble pal", "drimble", "Drimble", "Drimble", "hi"},
        {"capitalised ID", "Zuva", "Zuva", "Zuva", "hi, i'm Zuva"},
        {"trailing blank", "zuva ", "Zuva", "Zuva", "hi, i'm Zuva"},
        {"waddlo without the prefix", "waddlo", "Waddlo", "Waddlo", "hi, i'm Waddlo"},
        {"unknown, name kept as given", "tumble", " tUmble ", " tUmble ", "hi, i'm  tUmble "},
        {"unknown, capitalised words", "MOSSY  bean\tpod", "", "Mossy  Bean\tPod",
         "hi, i'm Mossy  Bean\tPod"},
    };
    for (const ScriptChoice& row : rows) {
        const auto script = CompanionOnboardingScript::script(packWith(row.packID, row.displayName));
        EXPECT_EQ(script.companionName, row.expectedName) << row.name;
        EXPECT_EQ(script.initialBubble.body, row.expectedInitialBubble) << row.name;
    }
}

TEST(OnboardingScripts, EveryScriptHasTheSameHeadingsAndTwoInstructions)
{
    const QStringList ids{"zuva",    "dizo",   "doge",    "doru",  "waddlo_penguin",
                          "fennick", "wuzzle", "drimble", "tumble"};
    for (const QString& id : ids) {
        const auto s = CompanionOnboardingScript::script(packWith(id, QStringLiteral("Bo")));
        const OnboardingSpokenLine lines[] = {s.initialBubble, s.arrivalOne, s.arrivalTwo, s.openOrbit,
                                              s.orbitFound,    s.chat,       s.camera,     s.nook,
                                              s.mute,          s.chatHandoff};
        const QStringList titles{"Bo arrives", "Bo arrives", "Bo arrives", "Open The Orbit", "Orbit Found",
                                 "Chat",       "Camera",     "Nook",       "Mute",           "Your Turn"};
        for (int index = 0; index < titles.size(); ++index) {
            EXPECT_EQ(lines[index].title, titles[index]) << id.toStdString() << " line " << index;
            EXPECT_FALSE(lines[index].body.isEmpty()) << id.toStdString() << " line " << index;
            if (index != 3 && index != 9) {
                EXPECT_EQ(lines[index].instruction, std::nullopt) << id.toStdString() << " line " << index;
            }
        }
        EXPECT_EQ(s.openOrbit.instruction, QStringLiteral("Click Bo once")) << id.toStdString();
        EXPECT_EQ(s.chatHandoff.instruction, QStringLiteral("Talk to Bo")) << id.toStdString();
        EXPECT_EQ(s.preloadedChatMessage, QStringLiteral("where are you from?")) << id.toStdString();
        EXPECT_FALSE(s.chat.body.contains(QStringLiteral("option")));
        EXPECT_FALSE(s.nook.body.contains(QStringLiteral("laptop")));
    }
}

TEST(OnboardingScripts, LinesThatCarryTheNameInsertItAsGiven)
{
    const auto generic = CompanionOnboardingScript::script(packWith("tumble", " Tum "));
    EXPECT_EQ(generic.initialBubble.body, QStringLiteral("hi, i'm  Tum "));
    EXPECT_EQ(generic.arrivalOne.body, QStringLiteral("i'm  Tum , and i'm on your screen now."));
    EXPECT_EQ(generic.nook.body,
              QStringLiteral("nook sends me up to the top of your screen when you need focus."));

    const auto doru = CompanionOnboardingScript::script(packWith("doru", "Doru"));
    EXPECT_EQ(doru.arrivalTwo.body, doru.initialBubble.body + QLatin1Char(' ') + doru.arrivalOne.body);

    const auto doge = CompanionOnboardingScript::script(packWith("doge", "Doge"));
    EXPECT_EQ(doge.arrivalOne.body.size(), 80);
    EXPECT_EQ(doge.arrivalOne.body.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(doge.chat.body.endsWith(QStringLiteral("you can also say hey Doge, or double click alt.")));

    const auto wuzzle = CompanionOnboardingScript::script(packWith("wuzzle", "Wuzzle"));
    EXPECT_TRUE(wuzzle.chat.body.endsWith(QStringLiteral("say hey Wuzzle, or double click alt")));
    const auto fennick = CompanionOnboardingScript::script(packWith("fennick", "Fennick"));
    EXPECT_FALSE(fennick.chat.body.contains(QStringLiteral("Fennick")));
    const auto zuva = CompanionOnboardingScript::script(packWith("zuva", "Zuva"));
    EXPECT_EQ(zuva.arrivalTwo.body,
              QStringLiteral("you can press control and alt once\nwhenever you wanna talk to me."));
}

TEST(OnboardingScripts, ThePebblePalsAreOneFamilyInTheCoreTable)
{
    EXPECT_EQ(CompanionFamilies::packIDs(CompanionFamilies::pebblePalsFamilyID),
              (QStringList{"fennick", "wuzzle", "drimble"}));
    EXPECT_EQ(CompanionFamilies::familyID(QStringLiteral("wuzzle")), CompanionFamilies::pebblePalsFamilyID);
}

TEST(OnboardingNarratorCopy, ZuvaHasItsOwnStoryEveryOtherPackTheSecond)
{
    const QUrl nowhere = QUrl::fromLocalFile(QStringLiteral("/nonexistent/pack"));
    const auto zuva = extendedOnboardingCopy(QStringLiteral("zuva"), QStringLiteral("Zuva"), nowhere);
    ASSERT_EQ(zuva.narratorLines.size(), 5);
    EXPECT_EQ(zuva.narratorLines[3], QStringLiteral("this is his story \u2014"));
    EXPECT_EQ(zuva.wakeSleepingBody, QStringLiteral("he's still dozing. unbothered."));
    for (const char* id : {"dizo", "doru", "Zuva", "tumble"}) {
        const auto copy = extendedOnboardingCopy(QString::fromLatin1(id), QStringLiteral("Name"), nowhere);
        ASSERT_EQ(copy.narratorLines.size(), 5) << id;
        EXPECT_EQ(copy.narratorLines[3], QStringLiteral("this is her story.")) << id;
        EXPECT_EQ(copy.wakeSleepingBody, QStringLiteral("she's still fast asleep.")) << id;
        EXPECT_EQ(copy.companionID, QString::fromLatin1(id));
        EXPECT_EQ(copy.companionName, QStringLiteral("Name"));
    }
}

TEST(OnboardingNarratorCopy, TheAudioIsNamedOnlyWhenThePackShipsIt)
{
    QTemporaryDir pack;
    ASSERT_TRUE(pack.isValid());
    const QUrl root = QUrl::fromLocalFile(pack.path());
    EXPECT_EQ(extendedOnboardingCopy(QStringLiteral("dizo"), QStringLiteral("Dizo"), root).narratorAudioURL,
              std::nullopt);

    ASSERT_TRUE(QDir(pack.path()).mkpath(QStringLiteral("resources/narrator-arrival.mp3")));
    EXPECT_EQ(extendedOnboardingCopy(QStringLiteral("dizo"), QStringLiteral("Dizo"), root).narratorAudioURL,
              std::nullopt)
        << "a folder of that name is no audio";
    ASSERT_TRUE(QDir(pack.path()).rmpath(QStringLiteral("resources/narrator-arrival.mp3")));

    ASSERT_TRUE(QDir(pack.path()).mkpath(QStringLiteral("resources")));
    QFile audio(pack.filePath(QStringLiteral("resources/narrator-arrival.mp3")));
    ASSERT_TRUE(audio.open(QIODevice::WriteOnly));
    audio.write("ID3");
    audio.close();
    const auto copy = extendedOnboardingCopy(QStringLiteral("dizo"), QStringLiteral("Dizo"), root);
    EXPECT_EQ(copy.narratorAudioURL, QUrl::fromLocalFile(audio.fileName()));
    EXPECT_EQ(copy.narratorLines.size(), 5);
}

} // namespace
} // namespace plumora::testing
