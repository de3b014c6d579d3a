#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/RegionAttachment.h"

#include <gtest/gtest.h>

namespace plumora::skeletal {
namespace {

using testing::loadFixture;

const std::string& pathOf(const Attachment* attachment)
{
    static const std::string none = "<none>";
    const auto* region = dynamic_cast<const RegionAttachment*>(attachment);
    return region ? region->path : none;
}

TEST(Skins, DefaultSkinGivesSetupAttachments)
{
    const auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    EXPECT_EQ(pathOf(skeleton.findSlot("body")->attachment()), "square");
    // Only the party skin has a hat.
    EXPECT_EQ(skeleton.findSlot("hat")->attachment(), nullptr);
}

TEST(Skins, ChangingSkinSwapsAttachmentsOfTheSameName)
{
    const auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    ASSERT_TRUE(skeleton.setSkin("party"));
    EXPECT_EQ(pathOf(skeleton.findSlot("body")->attachment()), "tri");
    // The hat appears only once slots return to their setup attachments.
    EXPECT_EQ(skeleton.findSlot("hat")->attachment(), nullptr);
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(pathOf(skeleton.findSlot("hat")->attachment()), "tri");
    // Attachments the new skin lacks come from the default skin.
    EXPECT_EQ(pathOf(skeleton.findSlot("glow")->attachment()), "shade");
    EXPECT_FALSE(skeleton.setSkin("missing"));
}

TEST(Skins, CombinedSkinLetsLaterAdditionsWinPerKey)
{
    const auto loaded = loadFixture("skins.json");
    const auto& data = *loaded.data;
    const int body = data.findSlot("body")->index;
    const int hat = data.findSlot("hat")->index;
    Skin combined("plumora-combined");
    combined.addSkin(*data.findSkin("party"));
    combined.addSkin(*data.defaultSkin);
    EXPECT_EQ(pathOf(combined.getAttachment(body, "body")), "square");
    EXPECT_EQ(pathOf(combined.getAttachment(hat, "hat")), "tri");
    EXPECT_EQ(combined.attachmentsForSlot(body).size(), 1u);

    // Setting under an existing key replaces it.
    combined.setAttachment(body, "body", data.findSkin("party")->sharedAttachment(body, "body"));
    EXPECT_EQ(pathOf(combined.getAttachment(body, "body")), "tri");
    EXPECT_EQ(combined.attachmentsForSlot(body).size(), 1u);

    combined.removeAttachment(hat, "hat");
    EXPECT_EQ(combined.getAttachment(hat, "hat"), nullptr);
    EXPECT_EQ(combined.getAttachment(-1, "hat"), nullptr);
    EXPECT_EQ(combined.getAttachment(999, "hat"), nullptr);
}

TEST(Skins, SetAttachmentBySlotName)
{
    const auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    EXPECT_TRUE(skeleton.setAttachment("body", ""));
    EXPECT_EQ(skeleton.findSlot("body")->attachment(), nullptr);
    EXPECT_TRUE(skeleton.setAttachment("body", "body"));
    EXPECT_NE(skeleton.findSlot("body")->attachment(), nullptr);
    EXPECT_FALSE(skeleton.setAttachment("nope", "body"));
    EXPECT_FALSE(skeleton.setAttachment("body", "nope"));
    EXPECT_NE(skeleton.findSlot("body")->attachment(), nullptr);
}

TEST(Skins, SlotSetupValuesAndEvents)
{
    const auto loaded = loadFixture("skins.json");
    const auto& data = *loaded.data;
    const auto* glow = data.findSlot("glow");
    EXPECT_EQ(glow->blendMode, BlendMode::additive);
    const auto* badge = data.findSlot("badge");
    EXPECT_TRUE(badge->hasDarkColor);
    EXPECT_NEAR(badge->darkColor.g, 32.0f / 255.0f, 1e-6f);
    const auto* hat = data.findSlot("hat");
    EXPECT_NEAR(hat->color.a, 128.0f / 255.0f, 1e-6f);
    const auto* step = data.findEvent("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->intValue, 2);
    EXPECT_EQ(step->stringValue, "left");
    EXPECT_EQ(data.findSkin("party")->name(), "party");
    EXPECT_EQ(data.defaultSkin, data.findSkin("default"));
}

} // namespace
} // namespace plumora::skeletal
