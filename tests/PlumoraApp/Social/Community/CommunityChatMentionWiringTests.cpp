#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"
#include "PlumoraApp/Social/Community/SocialParts.h"

namespace plumora::testing {
namespace {

namespace Policy = PlumoraCommunityChatNotificationPolicy;

// Another user's community message as the hub wires it: the companion on the desktop says it in a
// bubble over its head and in the chat transcript, once a minute at most.
class CommunityChatMentionWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
        model->desktopSubsystemParts().stage->desktopStageState->setContainerSize(QSizeF(1280, 800));
    }

    PlumoraCommunityChatMessage posted(const QString& body)
    {
        return {.id = QUuid::createUuid(),
                .channel = PlumoraCommunityChatChannel::general,
                .author = {.id = QStringLiteral("c1f1d6a0-2f5e-4cc1-9d0e-5b1b7e1e9a77"),
                           .displayName = QStringLiteral("Grace")},
                .body = body,
                .createdAt = clock.now()};
    }

    bool transcriptHas(const QString& text) const
    {
        for (const DesktopChatBubble& bubble : model->companionParts().desktopChat->desktopChatBubbles())
            if (bubble.role == DesktopChatBubble::Role::companion && bubble.text == text)
                return true;
        return false;
    }

    CommunityChatController& chat() { return *model->socialParts().communityChatController; }
};

TEST_F(CommunityChatMentionWiring, AMentionShowsTheBubbleAndTheLineInTheTranscript)
{
    const auto message = posted(QStringLiteral("anyone around?"));
    chat().mentions().stageIfNeeded(message);

    const QString phrase = Policy::mentionPhrase(message);
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->bubbleShown());
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStageState->bubbleText(), phrase);
    EXPECT_TRUE(transcriptHas(phrase));
    EXPECT_TRUE(model->settingsParts().status->statusMessage().endsWith(
        QStringLiteral(" noticed a new Global Chat message")))
        << model->settingsParts().status->statusMessage().toStdString();
}

TEST_F(CommunityChatMentionWiring, ASecondMentionWaitsForTheCooldownThenShows)
{
    chat().mentions().stageIfNeeded(posted(QStringLiteral("first")));
    clock.advance(seconds(20));
    const auto second = posted(QStringLiteral("second"));
    chat().mentions().stageIfNeeded(second);
    const QString phrase = Policy::mentionPhrase(second);
    EXPECT_FALSE(transcriptHas(phrase)) << "said inside the minute";

    clock.advance(seconds(40));
    EXPECT_TRUE(transcriptHas(phrase));
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStageState->bubbleText(), phrase);
}

} // namespace
} // namespace plumora::testing
