#include "PlumoraApp/DesignSystem/PlumoraMenuLiquidGlassSliderState.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuSpectrumPalette.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Treatment = PlumoraMenuLiquidGlassSliderColorTreatment;

struct LookCase
{
    const char* name;
    bool active;
    double depth;
    Treatment treatment;
    double shellFill;
    double rimStroke;
    double shellShadowRadius;
    double trackTone;
    double trackStroke;
    double ambientLayer;
    double ambientMultiplier;
    double fillMultiplier;
    double glowOpacity;
    double glowBlur;
    double thumbScale;
};

class SliderLook : public ::testing::TestWithParam<LookCase>
{
};

TEST_P(SliderLook, LightsUpWhileActiveAndFollowsTheDepth)
{
    const auto& row = GetParam();
    const auto look = PlumoraMenuLiquidGlassSliderLook::forState(row.active, row.depth, row.treatment);
    EXPECT_DOUBLE_EQ(look.shellFillOpacity, row.shellFill);
    EXPECT_DOUBLE_EQ(look.rimStrokeOpacity, row.rimStroke);
    EXPECT_DOUBLE_EQ(look.shellShadowRadius, row.shellShadowRadius);
    EXPECT_DOUBLE_EQ(look.trackToneOpacity, row.trackTone);
    EXPECT_DOUBLE_EQ(look.trackStrokeOpacity, row.trackStroke);
    EXPECT_DOUBLE_EQ(look.trackAmbientLayerOpacity, row.ambientLayer);
    EXPECT_DOUBLE_EQ(look.trackAmbientMultiplier, row.ambientMultiplier);
    EXPECT_DOUBLE_EQ(look.fillMultiplier, row.fillMultiplier);
    EXPECT_DOUBLE_EQ(look.glowOpacity, row.glowOpacity);
    EXPECT_DOUBLE_EQ(look.glowBlurRadius, row.glowBlur);
    EXPECT_DOUBLE_EQ(look.thumbScale, row.thumbScale);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SliderLook,
    ::testing::Values(LookCase{"restingAccentInTheDeepPanel", false, 0.78, Treatment::accent, 0.54, 0.62, 8,
                               0.48, 0.14, 0.7, 1, 1, 0.14, 16, 1},
                      LookCase{"activeAccent", true, 0.78, Treatment::accent, 0.68, 0.84, 12, 0.48, 0.14, 0.7,
                               1, 1, 0.22, 12, 1.02},
                      LookCase{"restingSpectrum", false, 0.78, Treatment::spectrum, 0.54, 0.62, 8, 0.48, 0.14,
                               1, 0.22, 0.9, 0.14, 16, 1},
                      LookCase{"activeSpectrum", true, 0.78, Treatment::spectrum, 0.68, 0.84, 12, 0.48, 0.14,
                               1, 0.34, 1, 0.22, 12, 1.02},
                      LookCase{"depthAtTheThresholdIsShallow", false, 0.62, Treatment::accent, 0.54, 0.62, 8,
                               0.34, 0.24, 0.7, 1, 1, 0.14, 16, 1},
                      LookCase{"justPastTheThresholdIsDeep", false, 0.63, Treatment::accent, 0.54, 0.62, 8,
                               0.48, 0.14, 0.7, 1, 1, 0.14, 16, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class SliderState : public ::testing::Test
{
protected:
    SliderState()
    {
        slider.setLower(0);
        slider.setUpper(10);
        slider.setWidth(226);
        slider.setValue(5);
    }

    PlumoraMenuLiquidGlassSliderState slider;
};

TEST_F(SliderState, AccentTintIsTheAccentWhateverThePosition)
{
    slider.setAccent(QColor("#ff8800"));
    EXPECT_EQ(slider.currentTint(), QColor("#ff8800"));
    slider.setValue(9);
    slider.setHovering(true);
    EXPECT_EQ(slider.currentTint(), QColor("#ff8800"));
}

TEST_F(SliderState, SpectrumTintFollowsTheThumbAndBrightensWhileActive)
{
    slider.setColorTreatment(PlumoraMenuLiquidGlassSliderState::ColorTreatment::Spectrum);
    EXPECT_EQ(slider.currentTint(), PlumoraMenuSpectrumPalette::color(0.5, 0.94));
    slider.setDragging(true);
    EXPECT_TRUE(slider.active());
    EXPECT_EQ(slider.currentTint(), PlumoraMenuSpectrumPalette::color(0.5, 1));
    slider.setValue(2.5);
    EXPECT_EQ(slider.currentTint(), PlumoraMenuSpectrumPalette::color(0.25, 1));
    slider.setValue(40);
    EXPECT_EQ(slider.currentTint(), PlumoraMenuSpectrumPalette::color(1, 1)) << "drawn clamped";
}

TEST_F(SliderState, ProposesValuesWithoutStoringThem)
{
    EXPECT_DOUBLE_EQ(slider.valueAt(213), 10);
    EXPECT_DOUBLE_EQ(slider.incremented(), 5.5);
    EXPECT_DOUBLE_EQ(slider.decremented(), 4.5);
    EXPECT_DOUBLE_EQ(slider.value(), 5);

    slider.setUpper(0);
    EXPECT_DOUBLE_EQ(slider.valueAt(213), 5) << "an inverted range keeps the value";
    EXPECT_DOUBLE_EQ(slider.fillWidth(), 0);
    EXPECT_DOUBLE_EQ(slider.thumbCenterX(), 13);
}

TEST_F(SliderState, NotifiesOnlyRealChanges)
{
    QSignalSpy changed(&slider, &PlumoraMenuLiquidGlassSliderState::changed);
    slider.setValue(5);
    slider.setHovering(false);
    EXPECT_EQ(changed.count(), 0);
    slider.setHovering(true);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace plumora::testing
