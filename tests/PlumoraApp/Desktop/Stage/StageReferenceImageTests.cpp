#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace plumora::testing {
namespace {

// Pictures where the picture is the point: a look that is a function of the render time, and a
// bubble whose glass, padding and line breaks come from several places. Each is compared with a
// stored picture, channel by channel with a small tolerance for antialiasing.
// Set PLUMORA_UPDATE_REFERENCE_IMAGES=1 to store new pictures after an intended change.
void expectMatchesReference(const QImage& rendered, const QString& name)
{
    const QString path = sourcePath(QStringLiteral("tests/fixtures/rendering/") + name);
    const QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
    if (qEnvironmentVariableIntValue("PLUMORA_UPDATE_REFERENCE_IMAGES") == 1) {
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(reference.size(), image.size()) << path.toStdString();
    int differing = 0;
    int largest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const QRgb q = reference.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            largest = std::max(largest, worst);
            differing += worst > 8;
        }
    }
    EXPECT_LE(differing, image.width() * image.height() / 500)
        << name.toStdString() << ": " << differing << " pixels differ, by up to " << largest;
}

TEST(StageReferenceImages, ActivationBannerHalfwayThroughItsEntrance)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "CompanionActivationBannerView",
                                    {{"message", QStringLiteral("Pebble joins you")},
                                     {"placement", QStringLiteral("desktop")},
                                     {"animationStartedAt", 100.0},
                                     {"renderSeconds", 100.9}},
                                    {640, 200}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    expectMatchesReference(view.grab(), QStringLiteral("activation-banner-0.9s.png"));
}

TEST(StageReferenceImages, PresenceBubbleOverTwoLines)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "DesktopPresenceBubble",
                                    {{"text", QStringLiteral("The sun is out! Shall we go for a walk?")},
                                     {"maxWidth", 200.0},
                                     {"usesReducedMotionEntrance", true},
                                     {"reduceMotion", true}},
                                    {240, 120}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    ASSERT_TRUE(view.waitFor([&] { return view.property("presenceBubbleCore", "opacity").toDouble() == 1; }));
    expectMatchesReference(view.grab(), QStringLiteral("presence-bubble-two-lines.png"));
}

} // namespace
} // namespace plumora::testing
