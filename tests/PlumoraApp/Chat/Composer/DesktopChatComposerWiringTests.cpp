#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Shell/DesktopChatNookToggle.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "TestSupport/CountingOverlayHost.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

// The real hub on the Sim platform: the composer as the running application builds it.
class ComposerInTheHub : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        overlayJoined.emplace(overlayRelay, overlay);
    }
    void TearDown() override { model.reset(); }

    CountingOverlayHost overlay;
    std::optional<OverlayHostRelay::Joined> overlayJoined;
    std::unique_ptr<AppModel> model;
};

TEST_F(ComposerInTheHub, TheShellsChatToggleOpensTheComposerOnTheStageAndClosesIt)
{
    // The composer opens for a signed-in user whose companion is on screen.
    PlumoraUserProfile profile;
    profile.isAuthenticated = true;
    profile.id = QStringLiteral("user-1");
    model->stateParts().access->setUserProfile(profile);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    model->companionParts().companionScene->setSelectedPack(
        desktopTestPack(QStringLiteral("vavad"), QStringLiteral("Vavad")));
    DesktopChatComposerModel& composer = *model->desktopInteractionParts().desktopChatComposer;
    QSignalSpy focus(&composer, &DesktopChatComposerModel::focusRequested);

    toggleDesktopChatNook((*model->desktopInteractionParts().desktopInteraction), overlay);
    EXPECT_TRUE(composer.expanded());
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->facts().composer.open);
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("chatControl")));
    EXPECT_EQ(overlay.focusRequests, 1);
    EXPECT_GE(focus.count(), 1) << "opening the composer and the toggle each ask for the focus";

    toggleDesktopChatNook((*model->desktopInteractionParts().desktopInteraction), overlay);
    EXPECT_FALSE(composer.expanded());
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
        QStringLiteral("chatControl")));
}

TEST_F(ComposerInTheHub, ATargetSetOnTheChatModelRoutesTheComposersDraft)
{
    DesktopChatComposerModel& composer = *model->desktopInteractionParts().desktopChatComposer;
    composer.setDraft(QStringLiteral("for the companion"));
    model->companionParts().desktopChat->setDesktopChatTarget(
        DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(model->desktopInteractionParts().desktopChatRouter.get()->desktopChatTarget(),
              DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(composer.view().targetKind, QStringLiteral("community"));
    composer.setDraft(QStringLiteral("for everyone"));
    EXPECT_EQ(model->socialParts().communityChat->communityChatDraft(), QStringLiteral("for everyone"));
    EXPECT_EQ(model->companionParts().desktopChat->desktopChatDraft(), QStringLiteral("for the companion"));
    EXPECT_FALSE(composer.view().attachButton.shown) << "chat attachments are off by default";
}

// With attachments on, Ctrl+V in the field takes the picture on the platform's clipboard.
class ComposerWithAttachmentsInTheHub : public ComposerInTheHub
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.chatAttachments = PlumoraFeatureAvailability::enabled;
        ComposerInTheHub::SetUp();
    }
};

TEST_F(ComposerWithAttachmentsInTheHub, APasteTakesThePictureOnThePlatformsClipboard)
{
    DesktopChatComposerModel& composer = *model->desktopInteractionParts().desktopChatComposer;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    static_cast<SimPasteboard&>(*platform.pasteboard).setImage(picture);

    EXPECT_TRUE(composer.pasteClipboardAttachments());
    const std::vector<DesktopChatAttachment> attached =
        model->companionParts().desktopChat->desktopChatAttachments();
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached.front().name, QStringLiteral("Screenshot"));
}

} // namespace
} // namespace plumora::testing
