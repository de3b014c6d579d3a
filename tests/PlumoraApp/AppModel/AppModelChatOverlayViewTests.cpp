// The desktop chat in the real overlay over the production composition: its layers take the
// composer's place from the stage, the composer's box lies over the bottom of the docked chat's
// transcript, and each keeps its own presses.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class ChatOverlayView : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        model->companionParts().companionScene->setSelectedPack(pebblePack());
        parts = appModelOverlayParts(*model);
        OverlayLayerSlots::RootFacts facts = parts.rootState->facts();
        facts.overlayShouldBeVisible = true;
        parts.rootState->setFacts(facts);
        ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
                              {{QStringLiteral("parts"), QVariant::fromValue(parts)}}, {1440, 900}));
        chat().setDesktopChatExpanded(true);
        ASSERT_TRUE(view.waitFor([&] {
            return view.findItem("desktopChatBrowserRunChip") && view.findItem("desktopChatComposerBar");
        }));
        view.settle();
    }
    DesktopChatModel& chat() { return *model->companionParts().desktopChat; }
    QRectF sceneRectOf(const char* name) const
    {
        const QQuickItem* item = view.findItem(name);
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    std::unique_ptr<AppModel> model;
    DesktopOverlayParts parts;
    QmlViewHelper view;
};

TEST_F(ChatOverlayView, TheRunChipsCrossUnderTheComposersBoxTakesItsClick)
{
    // The chip shows while the browser agent runs; shown here without a run.
    QQuickItem* chip = view.findItem("desktopChatBrowserRunChip");
    chip->setVisible(true);
    QSignalSpy cancelled(chip->childItems().value(0), SIGNAL(cancel()));
    ASSERT_TRUE(sceneRectOf("desktopChatComposerBox").intersects(sceneRectOf("browserRunChipStop")))
        << "the cross no longer lies under the composer's box";

    view.clickItem(*view.findItem("browserRunChipStop"));
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(ChatOverlayView, TheComposersBarStillDragsTheChat)
{
    const QPoint from = sceneRectOf("composerPlaceholder").center().toPoint() - QPoint(60, 0);
    QTest::mousePress(view.window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(view.window(), from + QPoint(-4, -8) * step);
    QTest::mouseRelease(view.window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(-40, -80));
    EXPECT_EQ(chat().desktopChatOffset(), QSizeF(-40, -80));
}

// The chat's layers of the stage take the composer's place from the stage: its corner moved by the
// chat's stored drag, for the composer's bar and the nook over it alike.
TEST_F(ChatOverlayView, TheChatsLayersTakeTheComposersPlaceFromTheStage)
{
    const DesktopCompanionStageState& stage = *parts.stageState;
    const DesktopChatNookModel& nook = *model->desktopInteractionParts().desktopChatNook;
    QQuickItem* composer = view.findItem("desktopChatComposerLayer");
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->property("barCenter").toPointF(), stage.composerPosition());
    EXPECT_EQ(nook.composerPosition(), stage.composerPosition());

    const QPointF docked = stage.composerPosition();
    chat().setDesktopChatOffset(QSizeF(-300, -120));
    ASSERT_NE(stage.composerPosition(), docked);
    EXPECT_EQ(composer->property("barCenter").toPointF(), stage.composerPosition());
    EXPECT_EQ(nook.composerPosition(), stage.composerPosition());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
