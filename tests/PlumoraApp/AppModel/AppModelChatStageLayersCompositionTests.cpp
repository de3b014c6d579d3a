// The desktop chat's layers of the stage in the production composition: the chat registers them
// on the stage's registry from its own folder, with the parts they draw, and opening the chat
// reaches the row that mounts the composer's control.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/AppModel/ProductionCompositionReads.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatStageLayerModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace plumora::testing {
namespace {

class ChatStageLayersComposition : public ProductionComposition
{
protected:
    DesktopCompanionStageState& stageState() { return testing::stageState(*model); }
    std::optional<OverlayLayerRegistry::Row> stageRow(const QString& name)
    {
        return stageLayerRow(*model, name);
    }
};

TEST_F(ChatStageLayersComposition, TheChatsLayersAreOnTheStagesRegistryWithThePartsTheyDraw)
{
    DesktopInteractionParts& interaction = model->desktopInteractionParts();
    const DesktopChatStageLayerModel* layers = interaction.chatStageLayers.get();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->composer(), interaction.desktopChatComposer.get()) << "layers.composer <- interaction";
    EXPECT_EQ(layers->nook(), interaction.desktopChatNook.get()) << "layers.nook <- interaction";
    EXPECT_EQ(layers->browserAgent(), model->browserParts().session.get())
        << "layers.browserAgent <- browser";
    EXPECT_EQ(layers->stageState(), &stageState()) << "layers.stageState <- stage";

    struct Expected
    {
        const char* name;
        const char* file;
    };
    for (const Expected& expected :
         {Expected{"chatNook", "qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopChatNookStageLayer.qml"},
          Expected{"chatControl",
                   "qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopChatControlStageLayer.qml"}}) {
        SCOPED_TRACE(expected.name);
        const std::optional<OverlayLayerRegistry::Row> row = stageRow(QString::fromLatin1(expected.name));
        ASSERT_TRUE(row.has_value()) << "not registered";
        EXPECT_EQ(row->layer.owner, QStringLiteral("desktop chat"));
        EXPECT_EQ(row->layer.file, QString::fromLatin1(expected.file));
        EXPECT_EQ(row->layer.model, layers) << "drawn from the chat's layer model";
    }
}

TEST_F(ChatStageLayersComposition, OpeningTheChatMountsTheComposersControlAndTheNookStays)
{
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    const auto mounted = [&](const char* name) {
        return stageState().mountedLayers().contains(QString::fromLatin1(name));
    };
    ASSERT_FALSE(mounted("chatControl"));
    EXPECT_TRUE(mounted("chatNook"));

    chat.setDesktopChatExpanded(true);
    EXPECT_TRUE(stageRow(QStringLiteral("chatControl"))->present) << "chat.expandedChanged -> registry";
    EXPECT_TRUE(mounted("chatControl")) << "registry.presenceChanged -> stage";
    EXPECT_TRUE(stageState().facts().composer.open) << "chat.expandedChanged -> stage feed";

    chat.setDesktopChatExpanded(false);
    EXPECT_FALSE(mounted("chatControl"));
    EXPECT_TRUE(mounted("chatNook")) << "the nook stays for what fades out in it";
}

} // namespace
} // namespace plumora::testing
