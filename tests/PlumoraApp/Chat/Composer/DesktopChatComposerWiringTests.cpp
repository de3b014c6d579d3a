#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/Shell/DesktopChatNookToggle.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/CountingOverlayHost.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The real hub on the Sim platform: the composer as the running application builds it.
class ComposerInTheHub : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(AppModelEnvironment{.clock = clock,
                                                               .random = random,
                                                               .paths = paths,
                                                               .defaults = *defaults,
                                                               .platform = platform,
                                                               .configuration = configuration,
                                                               .processEnvironment = QProcessEnvironment(),
                                                               .arguments = {QStringLiteral("fablewisp")}});
        model->setOverlayHost(&overlay);
    }
    void TearDown() override { model.reset(); }

    QTemporaryDir root;
    VirtualClock clock;
    SeededRandomSource random{7};
    AppPaths paths = AppPaths::underRoot(root.path());
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    PlatformServices platform = makeSimPlatformServices(clock);
    PlumoraAppConfiguration configuration;
    CountingOverlayHost overlay;
    std::unique_ptr<AppModel> model;
};

TEST_F(ComposerInTheHub, TheShellsChatToggleOpensTheComposerOnTheStageAndClosesIt)
{
    DesktopChatComposerModel& composer = *model->desktopChatComposer();
    QSignalSpy focus(&composer, &DesktopChatComposerModel::focusRequested);

    toggleDesktopChatNook(model->desktopChatRouting(), overlay);
    EXPECT_TRUE(composer.expanded());
    EXPECT_TRUE(model->desktopStageState()->facts().chatExpanded);
    EXPECT_TRUE(model->desktopStageState()->mountedLayers().contains(QStringLiteral("chatControl")));
    EXPECT_EQ(overlay.focusRequests, 1);
    EXPECT_EQ(focus.count(), 1);

    toggleDesktopChatNook(model->desktopChatRouting(), overlay);
    EXPECT_FALSE(composer.expanded());
    EXPECT_FALSE(model->desktopStageState()->mountedLayers().contains(QStringLiteral("chatControl")));
}

TEST_F(ComposerInTheHub, ATargetSetOnTheChatModelRoutesTheComposersDraft)
{
    DesktopChatComposerModel& composer = *model->desktopChatComposer();
    composer.setDraft(QStringLiteral("for the companion"));
    model->desktopChat()->setDesktopChatTarget(
        DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(model->desktopChatRouter()->desktopChatTarget(),
              DesktopChatTarget::community(PlumoraCommunityChatChannel::general));
    EXPECT_EQ(composer.view().targetKind, QStringLiteral("community"));
    composer.setDraft(QStringLiteral("for everyone"));
    EXPECT_EQ(model->communityChat()->communityChatDraft(), QStringLiteral("for everyone"));
    EXPECT_EQ(model->desktopChat()->desktopChatDraft(), QStringLiteral("for the companion"));
    EXPECT_FALSE(composer.view().attachButton.shown) << "chat attachments are off by default";
}

} // namespace
} // namespace plumora::testing
