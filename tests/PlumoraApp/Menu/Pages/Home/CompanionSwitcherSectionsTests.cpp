#include "PlumoraApp/Menu/Pages/Home/CompanionSwitcherSections.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Sections = CompanionSwitcherSections;

CompanionPack pack(const char* id)
{
    CompanionPackManifest manifest;
    manifest.id = QString::fromLatin1(id);
    manifest.displayName = manifest.id.toUpper();
    return CompanionPack(manifest, CompanionPackSource::bundled,
                         QUrl::fromLocalFile(QStringLiteral("/packs/") + id));
}

QStringList titles(const std::vector<Sections::Section>& sections)
{
    QStringList out;
    for (const Sections::Section& section : sections)
        out.append(section.title);
    return out;
}

QStringList ids(const std::vector<CompanionPack>& packs)
{
    QStringList out;
    for (const CompanionPack& p : packs)
        out.append(p.id());
    return out;
}

TEST(CompanionBrandOrder, TheShippedTableHasTheSixBrandsAndTheCodesPenguinID)
{
    const std::vector<Sections::BrandEntry>& order = Sections::brandOrder();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0].packIDs.size(), 3);
    EXPECT_EQ(order[1].packIDs.size(), 5);
    EXPECT_EQ(order[2].packIDs,
              (QStringList{QStringLiteral("waddlo_penguin"), QStringLiteral("waddlo_zubbo")}));
    EXPECT_EQ(order[4].title, QStringLiteral("Brainrot"));
    EXPECT_EQ(order[5].title, QStringLiteral("Doge"));
    EXPECT_EQ(Sections::smallPreviewPackID(order), order[0].packIDs[2]);
}

TEST(CompanionBrandOrder, AMalformedTableIsRefusedWhole)
{
    EXPECT_TRUE(Sections::parseBrandOrder("{").empty());
    EXPECT_TRUE(Sections::parseBrandOrder(R"({"brands":[{"title":"A","packIDs":[1]}]})").empty());
    EXPECT_TRUE(Sections::parseBrandOrder(R"({"brands":{}})").empty());
}

TEST(CompanionBrandSections, OnlyTheBrandsPresentShowInTableOrder)
{
    const auto sections = Sections::brandSections({pack("doge"), pack("doru")}, Sections::brandOrder());
    EXPECT_EQ(titles(sections), (QStringList{QStringLiteral("Brainrot"), QStringLiteral("Doge")}));
}

TEST(CompanionBrandSections, BrandsFollowTheTableAndTheRestGoUnderMoreInRosterOrder)
{
    const std::vector<Sections::BrandEntry> order{
        {QStringLiteral("Capyfun"), {QStringLiteral("zuva"), QStringLiteral("dizo")}}};
    const auto sections =
        Sections::brandSections({pack("zeta"), pack("dizo"), pack("alpha"), pack("zuva")}, order);

    ASSERT_EQ(titles(sections), (QStringList{QStringLiteral("Capyfun"), QStringLiteral("More")}));
    EXPECT_EQ(ids(sections[0].packs), (QStringList{QStringLiteral("zuva"), QStringLiteral("dizo")}));
    EXPECT_EQ(ids(sections[1].packs), (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha")}));
    EXPECT_TRUE(Sections::brandSections({}, order).empty());
}

TEST(CompanionRosterSplit, OnlyAnnouncedPacksThatCannotBeUsedGoToComingSoon)
{
    const std::vector<CompanionPack> roster{pack("zuva"), pack("doge"), pack("doru")};
    const Sections::RosterSplit split =
        Sections::splitRoster(roster, {QStringLiteral("zuva"), QStringLiteral("doge")},
                              {QStringLiteral("doge"), QStringLiteral("doru")}, Sections::brandOrder());

    EXPECT_EQ(ids(split.comingSoon), (QStringList{QStringLiteral("doru")}));
    EXPECT_EQ(titles(split.sections), (QStringList{QStringLiteral("Capyfun"), QStringLiteral("Doge")}));
}

TEST(CompanionCareColor, TheDotChangesAtTwentyFortyAndSeventy)
{
    const QColor faint = QColor::fromRgbF(1, 1, 1, 0.32f);
    const QColor orange = QColor::fromRgbF(0.96f, 0.55f, 0.30f);
    const QColor pale = QColor::fromRgbF(1, 1, 1, 0.55f);
    const QColor green = QColor::fromRgbF(0.36f, 0.84f, 0.49f);
    const std::pair<int, QColor> rows[] = {{19, faint}, {20, orange}, {39, orange}, {40, pale},
                                           {69, pale},  {70, green},  {100, green}, {140, green}};
    for (const auto& [care, colour] : rows)
        EXPECT_EQ(Sections::careColor(care), colour) << "care " << care;
}

TEST(CompanionTileLabel, NamesWhyATileCannotBeChosen)
{
    EXPECT_EQ(Sections::tileAccessibilityLabel(QStringLiteral("Tansy"), true, false, false),
              QStringLiteral("Tansy"));
    EXPECT_EQ(Sections::tileAccessibilityLabel(QStringLiteral("Tansy"), false, true, false),
              QStringLiteral("Tansy"));
    EXPECT_EQ(Sections::tileAccessibilityLabel(QStringLiteral("Tansy"), false, false, true),
              QStringLiteral("Tansy, coming soon"));
    EXPECT_EQ(Sections::tileAccessibilityLabel(QStringLiteral("Tansy"), false, false, false),
              QStringLiteral("Tansy, unavailable"));
}

struct TileCase
{
    const char* name;
    bool available;
    bool active;
    bool comingSoon;
    bool dimmed;
    bool showsCare;
    bool showsTag;
};

class SwitcherTileLook : public ::testing::TestWithParam<TileCase>
{
};

TEST_P(SwitcherTileLook, DimsAndTagsOnlyWhatCannotBeChosen)
{
    const TileCase& row = GetParam();
    const Sections::TileLook look = Sections::tileLook(row.available, row.active, row.comingSoon, false);
    EXPECT_EQ(look.dimmed, row.dimmed);
    EXPECT_EQ(look.showsCare, row.showsCare);
    EXPECT_EQ(look.showsUnavailableTag, row.showsTag);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitcherTileLook,
    ::testing::Values(TileCase{"available", true, false, false, false, true, false},
                      TileCase{"unavailable", false, false, false, true, true, true},
                      TileCase{"comingSoon", false, false, true, true, false, false},
                      TileCase{"activeButUnavailable", false, true, false, false, true, true},
                      TileCase{"announcedAndAvailable", true, false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwitcherTileLook, TheSmallPreviewPackIsDrawnAtHalfSizeAndLower)
{
    const Sections::TileLook small = Sections::tileLook(true, false, false, true);
    EXPECT_EQ(small.previewSide, 50);
    EXPECT_EQ(small.previewOffset, 10);
    EXPECT_EQ(Sections::tileLook(true, false, false, false).previewSide, 100);
}

} // namespace
} // namespace plumora
