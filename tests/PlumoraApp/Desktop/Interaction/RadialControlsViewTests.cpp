#include "DesktopTapFixture.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"

#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickWindow>
#include <QTest>

namespace plumora::testing {
namespace {

// The radial controls layer rendered offscreen over the real model.
class RadialControlsView : public DesktopTapTest
{
protected:
    ::testing::AssertionResult load(bool withComposer = false)
    {
        model->desktopSubsystemParts().stage->desktopStageState->setContainerSize(QSizeF(1200, 800));
        QVariantMap properties = {
            {"interaction",
             QVariant::fromValue<QObject*>(model->desktopInteractionParts().desktopInteraction.get())},
            {"stageState",
             QVariant::fromValue<QObject*>(model->desktopSubsystemParts().stage->desktopStageState.get())},
            {"cameraAvailable", true}};
        if (withComposer)
            properties.insert(
                "chatComposer",
                QVariant::fromValue<QObject*>(model->desktopInteractionParts().desktopChatComposer.get()));
        return view.loadFromModule(QStringLiteral("Plumora.Desktop.Interaction"),
                                   QStringLiteral("DesktopRadialControlsLayer"), properties, {1200, 800});
    }
    // The controls in the view tree, with whether each is shown.
    std::vector<std::pair<QString, bool>> controls() const
    {
        std::vector<std::pair<QString, bool>> found;
        for (const char* id : {"chat", "camera", "menu", "mute_audio", "nook", "profile"}) {
            const QString name = QStringLiteral("radialControl_") + QLatin1String(id);
            if (QQuickItem* item = view.findItem<QQuickItem>(name))
                found.emplace_back(QLatin1String(id), item->property("shown").toBool());
        }
        return found;
    }
    QStringList shownIDs() const
    {
        QStringList ids;
        for (const auto& [id, shown] : controls()) {
            if (shown)
                ids << id;
        }
        return ids;
    }

    QmlViewHelper view;
};

TEST_F(RadialControlsView, AClickShowsTheButtonsInOrder)
{
    build();
    ASSERT_TRUE(load());
    EXPECT_TRUE(controls().empty()) << "nothing mounted before the click";

    tap();
    clock.advance(seconds(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(controls().size(), 5u);
    EXPECT_EQ(shownIDs(), QStringList{"chat"});

    const QStringList order = {"chat", "camera", "menu", "mute_audio", "nook"};
    for (int step = 1; step < 5; ++step) {
        advance(0.05);
        QCoreApplication::processEvents();
        QStringList expected = order.mid(0, step + 1);
        QStringList shown = shownIDs();
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << "step " << step;
    }
    EXPECT_EQ(model->desktopInteractionParts().desktopInteraction->radialMenu()->radialVisibleIDs(), order)
        << "in the order they appeared";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(RadialControlsView, TheChatButtonIsTheComposersOrbWhenThereIsOne)
{
    build();
    ASSERT_TRUE(load(/*withComposer=*/true));
    tap();
    advance(0.3);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownIDs().size(), 5);
    QQuickItem* orb = view.findItem(QStringLiteral("desktopChatOrb"));
    ASSERT_NE(orb, nullptr) << "the chat slot holds the composer's orb";
    EXPECT_TRUE(orb->isVisible());
    ASSERT_FALSE(model->desktopInteractionParts().desktopChatComposer->expanded());
    ASSERT_TRUE(view.click(QStringLiteral("desktopChatOrbArea")));
    EXPECT_TRUE(model->desktopInteractionParts().desktopChatComposer->expanded())
        << "the orb opens the composer";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(RadialControlsView, ACompanionCarriedOffEmptiesTheLayer)
{
    build();
    ASSERT_TRUE(load());
    tap();
    advance(0.3);
    DesktopStageFacts facts = model->desktopSubsystemParts().stage->desktopStageState->facts();
    facts.clickedPresentationStep = QStringLiteral("gift/notification");
    model->desktopSubsystemParts().stage->desktopStageState->setFacts(facts);
    QCoreApplication::processEvents();
    EXPECT_EQ(controls().size(), 5u) << "a presentation alone leaves the menu";

    facts.companionCarriedOff.set(QStringLiteral("a courier"), true);
    model->desktopSubsystemParts().stage->desktopStageState->setFacts(facts);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls().empty());
}

// The onboarding's radial tour speaks about one button at a time, and that button is lit.
TEST_F(RadialControlsView, TheTourLightsTheButtonItSpeaksAbout)
{
    build();
    ASSERT_TRUE(load(/*withComposer=*/true));
    tap();
    advance(0.3);
    QCoreApplication::processEvents();
    DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    const auto lit = [&] {
        QStringList ids;
        for (const char* id : {"chat", "camera", "menu", "mute_audio", "nook"}) {
            QQuickItem* slot =
                view.findItem<QQuickItem>(QStringLiteral("radialControl_") + QLatin1String(id));
            if (!slot)
                continue;
            for (QQuickItem* child : slot->childItems()) {
                // The composer's orb is the item of the chat slot's loader.
                auto* loaded = child->property("item").value<QQuickItem*>();
                if ((loaded ? loaded : child)->property("isOnboardingHighlighted").toBool())
                    ids << QLatin1String(id);
            }
        }
        return ids;
    };
    EXPECT_TRUE(lit().isEmpty()) << "nothing is lit outside the onboarding";

    const std::pair<DesktopStageHighlightTarget, QStringList> beats[] = {
        {DesktopStageHighlightTarget::radialChat, {"chat"}},
        {DesktopStageHighlightTarget::radialCamera, {"camera"}},
        {DesktopStageHighlightTarget::radialNook, {"nook"}},
        {DesktopStageHighlightTarget::radialMute, {"mute_audio"}},
        {DesktopStageHighlightTarget::desktopCompanion, {}},
    };
    DesktopStageFacts facts = stage.facts();
    for (const auto& [target, expected] : beats) {
        facts.highlightTarget = target;
        stage.setFacts(facts);
        QCoreApplication::processEvents();
        EXPECT_EQ(lit(), expected);
    }
    facts.highlightTarget = DesktopStageHighlightTarget::radialCamera;
    stage.setFacts(facts);
    QCoreApplication::processEvents();
    ASSERT_EQ(lit(), QStringList{"camera"});
    facts.highlightTarget.reset();
    stage.setFacts(facts);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lit().isEmpty()) << "a highlight that ended leaves no button lit";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(RadialControlsView, ClosingTakesTheButtonsOutOfTheView)
{
    build();
    ASSERT_TRUE(load());
    tap();
    advance(0.5);
    advance(0.4);
    tap();
    advance(0.5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls().empty());
}

TEST_F(RadialControlsView, AGuestSeesOnlyTheProfileButton)
{
    build(/*signedIn=*/false);
    ASSERT_TRUE(load());
    // As the pre-sign-in intro shows it: a guest's companion cannot be clicked otherwise.
    stage().setDesktopActionMenuVisible(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(controls().size(), 1u);
    EXPECT_EQ(controls().front(), std::make_pair(QStringLiteral("profile"), true));
}

// The mute button names what a click does: muting while sound plays, unmuting while muted.
TEST_F(RadialControlsView, TheMuteButtonsLabelFollowsItsState)
{
    build();
    ASSERT_TRUE(load());
    tap();
    advance(0.5);
    QCoreApplication::processEvents();
    for (int click = 0; click < 3; ++click) {
        const bool muted = model->desktopInteractionParts().desktopInteraction->desktopAudioMuted();
        EXPECT_EQ(view.property("radialMuteButton", "title").toString(),
                  muted ? QStringLiteral("Unmute Audio") : QStringLiteral("Mute Audio"))
            << "muted " << muted;
        EXPECT_EQ(view.property("radialMuteButton", "symbol").toString(),
                  muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"));
        EXPECT_EQ(view.property("radialMuteButton", "isActive").toBool(), muted);
        model->desktopInteractionParts().desktopInteraction->toggleDesktopAudioMuted();
        QCoreApplication::processEvents();
    }
}

// The title of the hovered button shows beside it; nothing is made for it before a hover.
TEST_F(RadialControlsView, HoveringAButtonShowsItsTitleUntilThePointerLeaves)
{
    build();
    ASSERT_TRUE(load());
    tap();
    advance(0.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.findItem(QStringLiteral("radialHoverLabel")), nullptr);

    for (int hover = 1; hover <= 2; ++hover) {
        SCOPED_TRACE(hover);
        const QQuickItem* button = view.findItem(QStringLiteral("radialMuteButton"));
        ASSERT_NE(button, nullptr);
        QTest::mouseMove(view.window(),
                         button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
        QQuickItem* label = nullptr;
        ASSERT_TRUE(view.waitFor([&] {
            label = view.findItem(QStringLiteral("radialHoverLabel"));
            return label && label->isVisible();
        }));
        EXPECT_EQ(view.property(QStringLiteral("radialHoverLabelText"), "text"),
                  QVariant(QStringLiteral("Mute Audio")));
        QTest::mouseMove(view.window(), QPoint(5, 5));
        EXPECT_TRUE(view.waitFor([&] { return !label->isVisible(); }));
    }
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
