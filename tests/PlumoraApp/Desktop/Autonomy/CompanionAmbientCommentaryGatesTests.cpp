#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"

#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using CommentaryKind = CompanionAmbientCommentaryKind;

class FakeCommentaryFacts final : public CompanionAmbientCommentaryFacts
{
public:
    double companionVoiceFrequency() const override { return voiceFrequency; }
    bool proactiveCheckinsEnabled() const override { return proactiveCheckins; }
    CompanionAutonomyBehaviorPolicy::AmbientSpeechFacts ambientSpeechFacts() const override { return speech; }

    double voiceFrequency = 0.5;
    bool proactiveCheckins = false;
    CompanionAutonomyBehaviorPolicy::AmbientSpeechFacts speech{.hostedVoiceProfile = true,
                                                               .voiceOutputVolume = 0.8,
                                                               .voiceResponsesEnabled = true,
                                                               .activePlacement = CompanionPlacement::desktop,
                                                               .playbackAllowsDesktopThoughtSpeech = true};
};

class AmbientCommentaryGates : public DesktopPartsTest
{
protected:
    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, fakes.performances, fakes.autonomy,
                                         fakes.conditions}};
    TalkativenessModel talkativeness{{stage, scene, chat, responses, status, *defaults, fakes.speech,
                                      fakes.registrationGate, fakes.wordOfDayLanguage}};
    ScriptedRandomSource random;
    FakeCommentaryFacts facts;
    CompanionAmbientCommentaryGates gates{
        {.clock = clock, .random = random, .talkativeness = talkativeness, .facts = &facts}};
};

TEST_F(AmbientCommentaryGates, SpokenLinesKeepTheirSpacingOnTheClock)
{
    const QString line = QStringLiteral("Ooh, a new tab.");
    random.push(0.0);
    EXPECT_TRUE(gates.shouldSpeakAmbientCommentary(line, CommentaryKind::sit)) << "nothing spoken yet";

    gates.setLastAmbientSpeechAt(clock.now());
    advanceSeconds(23.9);
    EXPECT_FALSE(gates.shouldSpeakAmbientCommentary(line, CommentaryKind::sit))
        << "moderate voice waits 24 s";
    EXPECT_EQ(random.remaining(), 0u);

    advanceSeconds(0.1);
    random.push(0.0);
    EXPECT_TRUE(gates.shouldSpeakAmbientCommentary(line, CommentaryKind::sit));
}

TEST_F(AmbientCommentaryGates, TheVoiceFrequencySettingDecidesTheLevel)
{
    facts.voiceFrequency = 0.05;
    EXPECT_FALSE(gates.shouldSpeakAmbientCommentary(QStringLiteral("hi"), CommentaryKind::notchGreeting))
        << "silent";
    facts.voiceFrequency = 0.9;
    random.push(0.99);
    EXPECT_TRUE(gates.shouldSpeakAmbientCommentary(QStringLiteral("hi"), CommentaryKind::notchGreeting));
}

TEST_F(AmbientCommentaryGates, LinesFollowTheTalkativenessSettingAndCheckins)
{
    random.push(0.5);
    EXPECT_EQ(gates.resolvedAmbientCommentary(QStringLiteral(" sitting pretty "), CommentaryKind::sit),
              QStringLiteral("sitting pretty"));
    facts.proactiveCheckins = true;
    EXPECT_FALSE(gates.resolvedAmbientCommentary(QStringLiteral("sitting pretty"), CommentaryKind::sit));

    defaults->setReal(QStringLiteral("plumora.companionTalkativeness"), 0);
    TalkativenessModel quiet{{stage, scene, chat, responses, status, *defaults, fakes.speech,
                              fakes.registrationGate, fakes.wordOfDayLanguage}};
    CompanionAmbientCommentaryGates quietGates{
        {.clock = clock, .random = random, .talkativeness = quiet, .facts = &facts}};
    random.push(0.0);
    EXPECT_FALSE(
        quietGates.resolvedAmbientCommentary(QStringLiteral("hello"), CommentaryKind::notchGreeting));
}

TEST_F(AmbientCommentaryGates, WithoutFactsNothingIsSpoken)
{
    CompanionAmbientCommentaryGates bare{
        {.clock = clock, .random = random, .talkativeness = talkativeness, .facts = nullptr}};
    EXPECT_FALSE(bare.canStartAmbientNotchSpeech(QStringLiteral("hi")));
    EXPECT_FALSE(bare.canStartAmbientDesktopThoughtSpeech(QStringLiteral("hi")));
    EXPECT_FALSE(bare.shouldSpeakAmbientCommentary(QStringLiteral("hi"), CommentaryKind::notchGreeting));
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(AmbientCommentaryGates, SurfaceGatesReadTheFactsNow)
{
    EXPECT_TRUE(gates.canStartAmbientDesktopThoughtSpeech(QStringLiteral("hi")));
    EXPECT_FALSE(gates.canStartAmbientNotchSpeech(QStringLiteral("hi")));
    facts.speech.activePlacement = CompanionPlacement::notch;
    EXPECT_TRUE(gates.canStartAmbientNotchSpeech(QStringLiteral("hi")));
    EXPECT_FALSE(gates.canStartAmbientDesktopThoughtSpeech(QStringLiteral("hi")));
}

} // namespace
} // namespace plumora::testing
