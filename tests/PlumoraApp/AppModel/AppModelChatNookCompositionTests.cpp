// The chat nook, the router and the composer in the production composition: what changes the
// shown target reaches the nook through the router, the chat turn's running tool reaches the nook
// and the stage, and what the router and the composer ask reaches the part that owns it.

#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatRouter.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class ChatNookComposition : public ProductionComposition
{
protected:
    DesktopChatRouter& router() { return *model->desktopInteractionParts().desktopChatRouter; }
    DesktopChatNookModel& nook() { return *model->desktopInteractionParts().desktopChatNook; }
    DesktopChatModel& chat() { return *model->companionParts().desktopChat; }
};

TEST_F(ChatNookComposition, TheNookShowsTheRoutersTarget)
{
    QSignalSpy title(&nook(), &DesktopChatNookModel::titleChanged);
    router().setDesktopChatTarget(DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(nook().title(), QStringLiteral("Global Chat")) << "nook.shownTarget <- router";
    EXPECT_EQ(title.count(), 1);
}

TEST_F(ChatNookComposition, WhatChangesTheShownTargetReachesTheRouter)
{
    QSignalSpy shown(&router(), &DesktopChatShownTarget::shownTargetChanged);
    Q_EMIT model->socialParts().communityChat->communityChatMessagesByChannelChanged();
    EXPECT_EQ(shown.count(), 1) << "community.messagesByChannelChanged -> router";
    FriendsParts& friends = *model->socialSubsystemParts().friends;
    Q_EMIT friends.roster->menuFriendsChanged();
    EXPECT_EQ(shown.count(), 2) << "roster.menuFriendsChanged -> router";

    router().setDesktopChatTarget(DesktopChatTarget::friendChat(QStringLiteral("friend-1")));
    shown.clear();
    Q_EMIT friends.transcripts->friendMessageHistoryChanged(QStringLiteral("friend-1"));
    EXPECT_EQ(shown.count(), 1) << "transcripts.friendMessageHistoryChanged -> router";
}

TEST_F(ChatNookComposition, TheRunningToolReachesTheNookAndTheStage)
{
    chat().setDesktopConversationPending(true);
    model->chatTurnParts().turn->toolActivity().setActivity(QStringLiteral("Looking it up"));
    EXPECT_TRUE(nook().transcript()->showsActivityIndicator()) << "nook.runningTool <- chat turn";
    EXPECT_EQ(nook().transcript()->activityIndicatorLabel(), QStringLiteral("Looking it up"));
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    EXPECT_EQ(stage.facts().headBubbleWorkingLine, std::optional<QString>(QStringLiteral("Looking it up")))
        << "stage feed.runningTool <- chat turn";
}

// The rooms are off in the test configuration, so the router refuses the pick, on the status line.
TEST_F(ChatNookComposition, TheRoutersAnswerIsSaidOnTheStatusLine)
{
    router().switchDesktopChatTarget(DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Global Chat is not available yet"))
        << "router.status <- status line";
}

TEST_F(ChatNookComposition, TheComposerShowsTheSpeechCapturesState)
{
    DesktopChatComposerModel& composer = *model->desktopInteractionParts().desktopChatComposer;
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    capture.noteSpeechCaptureStarted(SpeechCaptureFocusSurface::overlay);
    capture.setDesktopContinuousListening(true);
    capture.setDesktopSpeechInputLevel(0.4);
    EXPECT_TRUE(composer.view().listening) << "composer.listening <- speech capture";
    EXPECT_TRUE(composer.view().continuousListening);
    EXPECT_DOUBLE_EQ(composer.view().speechInputLevel, 0.4);
}

} // namespace
} // namespace plumora::testing
