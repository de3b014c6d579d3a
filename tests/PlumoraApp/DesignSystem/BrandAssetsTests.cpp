#include "GlassColourTesting.h"
#include "PlumoraApp/DesignSystem/PlumoraBrandAssets.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using PlumoraChrome::Appearance;
using PlumoraChrome::Ink;
using testing::colourNear;

TEST(ChromeColours, AccentsAreTheBrandBlue)
{
    EXPECT_TRUE(colourNear(PlumoraChrome::brandBlue(), {0.04, 0.52, 1.00, 1}));
    for (const QColor& accent : {PlumoraChrome::accentA(), PlumoraChrome::accentB(), PlumoraChrome::accentC(),
                                 PlumoraChrome::warmTint(), PlumoraChrome::sourceAccentBlue()})
        EXPECT_EQ(accent, PlumoraChrome::brandBlue());
}

TEST(ChromeInks, DarkAppearancesTakeTheDarkValueAndUnmatchedOnesTheLight)
{
    const std::array<double, 4> navyPrimary{12 / 255.0, 20 / 255.0, 55 / 255.0, 0.90};
    EXPECT_TRUE(
        colourNear(PlumoraChrome::ink(Ink::glassInkPrimary, Appearance::vibrantDark), {1, 1, 1, 0.92}));
    EXPECT_TRUE(colourNear(PlumoraChrome::ink(Ink::glassInkPrimary, Appearance::darkAqua), {1, 1, 1, 0.92}));
    EXPECT_TRUE(colourNear(PlumoraChrome::ink(Ink::glassInkPrimary, Appearance::other), navyPrimary));
    EXPECT_TRUE(colourNear(PlumoraChrome::ink(Ink::glassInkPrimary, Appearance::vibrantLight), navyPrimary));
    EXPECT_TRUE(colourNear(PlumoraChrome::ink(Ink::sourceIconDefault, false),
                           {15 / 255.0, 25 / 255.0, 60 / 255.0, 0.75}));
    EXPECT_TRUE(colourNear(PlumoraChrome::ink(Ink::glassInkDisabled, true), {1, 1, 1, 0.42}));
}

// A bundle with one red pixel as the icon, a slug filed outside its folder, and no logo.
class BrandAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir root(m_folder.path());
        ASSERT_TRUE(root.mkpath("Brand/ThirdParty/Integrations"));
        ASSERT_TRUE(root.mkpath("Elsewhere"));
        QImage red(4, 4, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(root.filePath("Brand/FablewispIcon.png")));
        ASSERT_TRUE(red.save(root.filePath("Elsewhere/notion.png")));
    }

    QTemporaryDir m_folder;
    int m_applicationIconReads = 0;
    PlumoraBrandAssets m_assets{ResourceBundle(m_folder.path()), [this]() -> std::optional<QImage> {
                                    ++m_applicationIconReads;
                                    QImage blue(2, 2, QImage::Format_ARGB32);
                                    blue.fill(Qt::blue);
                                    return blue;
                                }};
};

TEST_F(BrandAssetsTest, AMissingSlugIsRememberedAndNotLookedUpAgain)
{
    EXPECT_FALSE(m_assets.integrationIcon("linear").has_value());
    const int lookups = m_assets.lookups();
    EXPECT_FALSE(m_assets.integrationIcon("linear").has_value());
    EXPECT_EQ(m_assets.lookups(), lookups);
}

TEST_F(BrandAssetsTest, ASlugFiledElsewhereInTheBundleIsFound)
{
    const auto icon = m_assets.integrationIcon("notion");
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(BrandAssetsTest, SlugsThatWouldLeaveTheBundleFindNothing)
{
    EXPECT_FALSE(m_assets.integrationIcon("../Elsewhere/notion").has_value());
    EXPECT_FALSE(m_assets.integrationIcon("").has_value());
}

TEST_F(BrandAssetsTest, TheApplicationIconIsRedrawnAtTheRequestedSize)
{
    const auto icon = m_assets.applicationIcon({32, 20});
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->size(), QSize(32, 20));
    EXPECT_EQ(icon->pixelColor(31, 19), QColor(Qt::red));
    EXPECT_EQ(m_applicationIconReads, 0);
}

TEST_F(BrandAssetsTest, WithoutTheBrandIconTheApplicationsOwnIconIsUsed)
{
    ASSERT_TRUE(QFile::remove(QDir(m_folder.path()).filePath("Brand/FablewispIcon.png")));
    const auto icon = m_assets.applicationIcon({16, 16});
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(m_applicationIconReads, 1);
}

TEST_F(BrandAssetsTest, AMissingLogoOrGlyphIsAbsent)
{
    EXPECT_FALSE(m_assets.logo().has_value());
    EXPECT_FALSE(m_assets.menuBarGlyph().has_value());
    EXPECT_FALSE(m_assets.menuBarGlyphPath().has_value());
}

TEST(ShippedBrandArt, LoadsFromTheResources)
{
    PlumoraBrandAssets assets(ResourceBundle(testing::sourcePath("resources")), {});
    EXPECT_TRUE(assets.menuBarGlyph().has_value());
    EXPECT_TRUE(assets.logo().has_value());
    const auto icon = assets.applicationIcon({64, 64});
    ASSERT_TRUE(icon.has_value());
    EXPECT_TRUE(colourNear(icon->pixelColor(4, 32), {0.04, 0.52, 1.00, 1}, 0.01));
}

} // namespace
} // namespace plumora
