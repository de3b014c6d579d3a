#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Shell/DesktopChatNookToggle.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "TestSupport/CountingOverlayHost.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The real hub on the Sim platform: the composer as the running application builds it.
class ComposerInTheHub : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        model->setOverlayHost(&overlay);
    }
    void TearDown() override { model.reset(); }

    CountingOverlayHost overlay;
    std::unique_ptr<AppModel> model;
};

TEST_F(ComposerInTheHub, TheShellsChatToggleOpensTheComposerOnTheStageAndClosesIt)
{
    // The composer opens for a signed-in user whose companion is on screen.
    PlumoraUserProfile profile;
    profile.isAuthenticated = true;
    profile.id = QStringLiteral("user-1");
    model->access()->setUserProfile(profile);
    model->access()->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    model->companionScene()->setSelectedPack(
        desktopTestPack(QStringLiteral("vavad"), QStringLiteral("Vavad")));
    DesktopChatComposerModel& composer = *model->desktopChatComposer();
    QSignalSpy focus(&composer, &DesktopChatComposerModel::focusRequested);

    toggleDesktopChatNook((*model->desktopInteractionParts().desktopChatRouting), overlay);
    EXPECT_TRUE(composer.expanded());
    EXPECT_TRUE(model->desktopStageState()->facts().chatExpanded);
    EXPECT_TRUE(model->desktopStageState()->mountedLayers().contains(QStringLiteral("chatControl")));
    EXPECT_EQ(overlay.focusRequests, 1);
    EXPECT_GE(focus.count(), 1) << "opening the composer and the toggle each ask for the focus";

    toggleDesktopChatNook((*model->desktopInteractionParts().desktopChatRouting), overlay);
    EXPECT_FALSE(composer.expanded());
    EXPECT_FALSE(model->desktopStageState()->mountedLayers().contains(QStringLiteral("chatControl")));
}

TEST_F(ComposerInTheHub, ATargetSetOnTheChatModelRoutesTheComposersDraft)
{
    DesktopChatComposerModel& composer = *model->desktopChatComposer();
    composer.setDraft(QStringLiteral("for the companion"));
    model->desktopChat()->setDesktopChatTarget(
        DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(model->desktopInteractionParts().desktopChatRouter.get()->desktopChatTarget(),
              DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(composer.view().targetKind, QStringLiteral("community"));
    composer.setDraft(QStringLiteral("for everyone"));
    EXPECT_EQ(model->communityChat()->communityChatDraft(), QStringLiteral("for everyone"));
    EXPECT_EQ(model->desktopChat()->desktopChatDraft(), QStringLiteral("for the companion"));
    EXPECT_FALSE(composer.view().attachButton.shown) << "chat attachments are off by default";
}

} // namespace
} // namespace plumora::testing
