#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The test programs render with the software scene graph, where the wrapper must switch its
// effects off: the content draws plainly and a mask clips.
class StageEffectView : public ::testing::Test
{
protected:
    ::testing::AssertionResult load(const QVariantMap& properties)
    {
        return view.load(fixtureUrl("qml/Desktop/StageEffectFixture.qml"), properties, {100, 60});
    }
    QmlViewHelper view;
};

TEST_F(StageEffectView, UnderTheSoftwareBackendTheEffectsStayOffAndTheContentDrawsSharp)
{
    ASSERT_TRUE(load({{"blur", 12}, {"glow", 6}}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_FALSE(view.property("effect", "effectsSupported").toBool());
    EXPECT_FALSE(view.property("effect", "effectsActive").toBool());
    EXPECT_EQ(view.property("stageEffectChain", "item").value<QObject*>(), nullptr);
    const QImage frame = view.grab();
    // A blur would soften the block's edge; drawn plainly the corner pixel is fully red.
    EXPECT_EQ(QmlViewHelper::pixelAt(frame, {0, 0}), QColor(Qt::red));
    EXPECT_EQ(QmlViewHelper::pixelAt(frame, {99, 59}), QColor(Qt::red));
}

TEST_F(StageEffectView, AMaskBecomesAClipToItsRectangle)
{
    ASSERT_TRUE(load({{"masked", true}}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(view.property("stageEffectClip", "clip").toBool());
    const QImage frame = view.grab();
    EXPECT_EQ(QmlViewHelper::pixelAt(frame, {10, 30}), QColor(Qt::red));
    EXPECT_EQ(QmlViewHelper::pixelAt(frame, {49, 30}), QColor(Qt::red));
    // Outside it the window's own background shows.
    EXPECT_EQ(QmlViewHelper::pixelAt(frame, {51, 30}), QColor(Qt::white));
    EXPECT_EQ(QmlViewHelper::pixelAt(frame, {90, 30}), QColor(Qt::white));
    // The content keeps its own coordinates inside the clip.
    EXPECT_EQ(view.findItem("block")->mapToScene({0, 0}), QPointF(0, 0));

    view.rootObject()->setProperty("masked", false);
    EXPECT_EQ(view.pixel({90, 30}), QColor(Qt::red));
}

} // namespace
} // namespace plumora::testing
