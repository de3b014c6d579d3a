#include "PlumoraApp/Desktop/Stage/CompanionFigureMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace plumora {
namespace {

struct PictureCase
{
    const char* name;
    bool hasScene;
    bool allowsFallback;
    bool hasPreview;
    CompanionFigurePicture expected;
};

class CompanionFigurePictureChoice : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(CompanionFigurePictureChoice, PicksTheFirstPictureItMayShow)
{
    const PictureCase& c = GetParam();
    EXPECT_EQ(CompanionFigureMotion::picture(c.hasScene, c.allowsFallback, c.hasPreview), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionFigurePictureChoice,
    ::testing::Values(
        PictureCase{"sceneWinsOverAPreview", true, true, true, CompanionFigurePicture::scene},
        PictureCase{"sceneShowsWhileFallbackIsForbidden", true, false, false, CompanionFigurePicture::scene},
        PictureCase{"previewBeforeSymbol", false, true, true, CompanionFigurePicture::preview},
        PictureCase{"symbolWithoutPreview", false, true, false, CompanionFigurePicture::symbol},
        PictureCase{"loadingSceneHidesEvenAPreview", false, false, true, CompanionFigurePicture::nothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionFigureMotion, ASkeletalSceneNeitherBobsNorTiltsNorPulses)
{
    const CompanionMotionProfile profile = CompanionMotionProfile::walking();
    for (const double t : {0.0, 0.3, 1.7, 12.5})
        EXPECT_EQ(CompanionFigureMotion::transform(profile, true, t), CompanionFigureTransform{}) << t;
}

TEST(CompanionFigureMotion, AStillPictureFollowsTheProfileWithTheRenderTime)
{
    const CompanionMotionProfile idle = CompanionMotionProfile::idle();
    // A quarter period of each wave puts it at its amplitude.
    const CompanionFigureTransform bobPeak =
        CompanionFigureMotion::transform(idle, false, (std::numbers::pi / 2) / idle.bobFrequency);
    EXPECT_NEAR(bobPeak.yOffset, 1.6, 1e-9);
    const CompanionFigureTransform tiltPeak =
        CompanionFigureMotion::transform(idle, false, (std::numbers::pi / 2) / idle.tiltFrequency);
    EXPECT_NEAR(tiltPeak.rotationDegrees, 1.1, 1e-9);
    const CompanionFigureTransform pulsePeak =
        CompanionFigureMotion::transform(idle, false, (std::numbers::pi / 2) / idle.pulseFrequency);
    EXPECT_NEAR(pulsePeak.scale, 1.014, 1e-9);
    EXPECT_EQ(CompanionFigureMotion::transform(idle, false, 0), CompanionFigureTransform{});
}

TEST(CompanionFigureMotion, ATimeThatIsNotANumberLeavesThePictureStill)
{
    EXPECT_EQ(CompanionFigureMotion::transform(CompanionMotionProfile::idle(), false, std::nan("")),
              CompanionFigureTransform{});
}

TEST(CompanionAvatarMotion, BeingHeldWinsOverWalking)
{
    EXPECT_EQ(CompanionMotionProfile::forAvatar(true, true), CompanionMotionProfile::suspended());
    EXPECT_EQ(CompanionMotionProfile::forAvatar(true, false), CompanionMotionProfile::walking());
    EXPECT_EQ(CompanionMotionProfile::forAvatar(false, false), CompanionMotionProfile::idle());
}

TEST(CompanionAvatarMotion, OnlyAStillPictureCastsTheFaintShadow)
{
    EXPECT_EQ(CompanionFigureMotion::avatarShadowOpacity(true), 0);
    EXPECT_EQ(CompanionFigureMotion::avatarShadowOpacity(false), 0.08);
}

TEST(CompanionFigureMotion, TheSymbolTakesFortyTwoHundredthsOfTheShorterSide)
{
    EXPECT_NEAR(CompanionFigureMotion::symbolPointSize(QSizeF(120, 80)), 33.6, 1e-9);
    EXPECT_NEAR(CompanionFigureMotion::symbolPointSize(QSizeF(80, 120)), 33.6, 1e-9);
}

} // namespace
} // namespace plumora
