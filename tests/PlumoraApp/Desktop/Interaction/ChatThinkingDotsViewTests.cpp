#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QUrl
    kThinkingDotsView(QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopChatThinkingDots.qml"));

class ThinkingDotsView : public testing::VirtualClockTest
{
protected:
    PlumoraViewClock viewClock{clock};
};

TEST_F(ThinkingDotsView, ReducedMotionHoldsThreeDotsStill)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.load(
        kThinkingDotsView,
        {{"reduceMotion", true}, {"clock", QVariant::fromValue(&viewClock)}, {"ink", QColor(Qt::black)}},
        {40, 10}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    for (int index = 0; index < 3; ++index) {
        const QString name = QStringLiteral("thinkingDot%1").arg(index);
        EXPECT_DOUBLE_EQ(view.property(name, "opacity").toDouble(), 0.6);
        EXPECT_DOUBLE_EQ(view.property(name, "width").toDouble(), 6);
    }
    advanceSeconds(0.4);
    EXPECT_DOUBLE_EQ(view.property(QStringLiteral("thinkingDot0"), "opacity").toDouble(), 0.6);
}

TEST_F(ThinkingDotsView, DotsPulseWithTheClock)
{
    testing::QmlViewHelper view;
    ASSERT_TRUE(view.load(kThinkingDotsView, {{"clock", QVariant::fromValue(&viewClock)}}, {40, 10}));
    const double before = view.property(QStringLiteral("thinkingDot0"), "opacity").toDouble();
    advanceSeconds(0.3);
    EXPECT_NE(view.property(QStringLiteral("thinkingDot0"), "opacity").toDouble(), before);
}

} // namespace
} // namespace plumora
