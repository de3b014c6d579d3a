#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/SkeletonJson.h"
#include "PlumoraSkeletalRuntime/SkeletonRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::skeletal {
namespace {

using testing::loadFixture;

constexpr float kRenderTolerance = 1e-4f;

void expectFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], kRenderTolerance) << "at " << i;
    }
}

int commandCount(const RenderCommand* command)
{
    int count = 0;
    for (; command; command = command->next) {
        ++count;
    }
    return count;
}

float triangleArea(const RenderCommand& command, std::size_t first, std::size_t end)
{
    float area = 0.0f;
    for (std::size_t i = first; i + 2 < end + 1 && i + 2 < command.indices.size(); i += 3) {
        const auto p = [&](std::size_t k) { return command.indices[i + k] * 2u; };
        const float x1 = command.positions[p(0)];
        const float y1 = command.positions[p(0) + 1];
        const float x2 = command.positions[p(1)];
        const float y2 = command.positions[p(1) + 1];
        const float x3 = command.positions[p(2)];
        const float y3 = command.positions[p(2) + 1];
        area += std::fabs((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / 2.0f;
    }
    return area;
}

TEST(MeshWeights, WeightedAndPlainMeshesBatchIntoOneCommand)
{
    const auto loaded = loadFixture("mesh.json");
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(*loaded.skeleton);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(commandCount(command), 1);
    // v1 = 0.25 · b1(4, 2) + 0.75 · b2(2, 0), with b2 at (10, 0) turned 90 degrees; y points down.
    expectFloats(command->positions, {0, 0, 8.5f, -2, 13, 0, 0, 0, 4, 0, 4, -4, 0, -4});
    // Region "tri" covers the right half of the top of a 64 × 64 page.
    expectFloats(command->uvs, {0.5f, 0, 1, 0, 0.5f, 0.5f, 0.5f, 0, 1, 0, 1, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(command->indices, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 5, 6, 3}));
    EXPECT_EQ(command->atlasPage, 0);
    EXPECT_EQ(command->blendMode, 0);
    EXPECT_EQ(command->colors, std::vector<std::uint32_t>(7, 0xFFFFFFFFu));
}

TEST(MeshWeights, DeformOffsetsWeightedAndReplacesPlainVertices)
{
    const auto loaded = loadFixture("mesh.json");
    auto& skeleton = *loaded.skeleton;
    Slot& weighted = *skeleton.findSlot("skin");
    weighted.deform = {0, 0, 0, 0, 0, 0, 1, 0};
    Slot& plain = *skeleton.findSlot("flat");
    plain.deform = {0, 0, 8, 0, 4, 4, 0, 4};
    skeleton.markPoseChanged();
    skeleton.updateWorldTransform(Physics::update);
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(skeleton);
    ASSERT_NE(command, nullptr);
    // The offset (1, 0) in b2's space moves v2 one unit up the screen.
    expectFloats(command->positions, {0, 0, 8.5f, -2, 13, -1, 0, 0, 8, 0, 4, -4, 0, -4});
}

TEST(MeshWeights, LinkedMeshSharesGeometryAndDeformButNotRegion)
{
    const auto loaded = loadFixture("mesh.json");
    auto& skeleton = *loaded.skeleton;
    Slot& plain = *skeleton.findSlot("flat");
    plain.deform = {0, 0, 8, 0, 4, 4, 0, 4};
    ASSERT_TRUE(skeleton.setAttachment("flat", "flatLinked"));
    EXPECT_EQ(plain.deform.size(), 8u); // same deform keys, kept
    skeleton.updateWorldTransform(Physics::update);
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(skeleton);
    ASSERT_NE(command, nullptr);
    const std::vector<float> positions(command->positions.begin() + 6, command->positions.end());
    expectFloats(positions, {0, 0, 8, 0, 4, -4, 0, -4});
    const std::vector<float> uvs(command->uvs.begin() + 6, command->uvs.end());
    expectFloats(uvs, {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f});
}

struct ClipCase
{
    const char* name;
    const char* clip;
    float clippedArea;
    // The fewest vertices that draw it from the square's two triangles: each kept corner and each
    // cut once, shared by the triangles and the convex pieces that meet there.
    std::size_t clippedVertices;
};

class ClippingTest : public ::testing::TestWithParam<ClipCase>
{
};

// A 20 × 20 square centred on the origin, clipped by a polygon; the slot after the clip's end
// slot draws unclipped.
TEST_P(ClippingTest, ClipsToThePolygonAndKeepsUvsOnTheImage)
{
    const auto loaded = loadFixture("clipping.json");
    auto& skeleton = *loaded.skeleton;
    ASSERT_TRUE(skeleton.setAttachment("clip", GetParam().clip));
    skeleton.updateWorldTransform(Physics::update);
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(skeleton);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(commandCount(command), 1);
    const std::size_t vertexCount = command->positions.size() / 2;
    ASSERT_GT(vertexCount, 4u);
    EXPECT_EQ(vertexCount - 4, GetParam().clippedVertices);

    // The unclipped square comes last: four corners, two triangles.
    const std::vector<float> last(command->positions.end() - 8, command->positions.end());
    expectFloats(last, {-10, 10, -10, -10, 10, -10, 10, 10});
    const std::size_t clippedIndices = command->indices.size() - 6;
    EXPECT_NEAR(triangleArea(*command, 0, clippedIndices), GetParam().clippedArea, 1e-2f);
    EXPECT_NEAR(triangleArea(*command, clippedIndices, command->indices.size()), 400.0f, 1e-2f);

    // Every vertex keeps the uv its position has on the unclipped square.
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const float x = command->positions[v * 2];
        const float y = command->positions[v * 2 + 1];
        EXPECT_NEAR(command->uvs[v * 2], (x + 10.0f) / 40.0f, kRenderTolerance);
        EXPECT_NEAR(command->uvs[v * 2 + 1], (y + 10.0f) / 40.0f, kRenderTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Polygons, ClippingTest,
                         ::testing::Values(ClipCase{"convexRightHalf", "rightHalf", 200.0f, 5},
                                           ClipCase{"concaveNotch", "notch", 300.0f, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clipping, RightHalfKeepsOnlyPointsRightOfTheEdge)
{
    const auto loaded = loadFixture("clipping.json");
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(*loaded.skeleton);
    ASSERT_NE(command, nullptr);
    const std::size_t clippedVertices = command->positions.size() / 2 - 4;
    for (std::size_t v = 0; v < clippedVertices; ++v) {
        EXPECT_GE(command->positions[v * 2], -kRenderTolerance);
        EXPECT_LE(command->positions[v * 2], 10.0f + kRenderTolerance);
    }
}

TEST(RenderCommands, BatchesSplitOnBlendAndPageAndCarryColours)
{
    auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    Skin combined("plumora-combined");
    combined.addSkin(*loaded.data->findSkin("party"));
    combined.addSkin(*loaded.data->defaultSkin);
    skeleton.setSkin(&combined);
    skeleton.setSlotsToSetupPose();
    skeleton.updateWorldTransform(Physics::update);

    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(skeleton);
    ASSERT_EQ(commandCount(command), 3);
    // body and hat: page 0, normal.
    EXPECT_EQ(command->atlasPage, 0);
    EXPECT_EQ(command->blendMode, 0);
    EXPECT_EQ(command->numVertices(), 8);
    EXPECT_EQ(command->indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(command->colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(command->colors[4], 0x80FF0000u); // hat: red at half alpha, straight alpha page
    // glow: additive.
    command = command->next;
    EXPECT_EQ(command->atlasPage, 0);
    EXPECT_EQ(command->blendMode, 1);
    // badge: the second page, premultiplied, with a dark colour.
    command = command->next;
    EXPECT_EQ(command->atlasPage, 1);
    EXPECT_EQ(command->blendMode, 0);
    EXPECT_EQ(command->colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(command->darkColors[0], 0xFF102030u);
    EXPECT_EQ(command->next, nullptr);
}

TEST(RenderCommands, PremultipliedPagesScaleColourByAlpha)
{
    auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    skeleton.findSlot("badge")->color = Color{1.0f, 0.5f, 0.0f, 0.5f};
    skeleton.markPoseChanged();
    skeleton.updateWorldTransform(Physics::update);
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(skeleton);
    while (command && command->atlasPage != 1) {
        command = command->next;
    }
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->colors[0], 0x7F7F3F00u); // half of each channel, truncated
}

TEST(RenderCommands, RegionQuadCornersFollowTheBone)
{
    const auto loaded = loadFixture("skins.json");
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(*loaded.skeleton);
    ASSERT_NE(command, nullptr);
    // body: 20 × 20 around the root, corners bottom-left, top-left, top-right, bottom-right.
    const std::vector<float> body(command->positions.begin(), command->positions.begin() + 8);
    expectFloats(body, {-10, 10, -10, -10, 10, -10, 10, 10});
    const std::vector<float> uvs(command->uvs.begin(), command->uvs.begin() + 8);
    expectFloats(uvs, {0, 0.5f, 0, 0, 0.5f, 0, 0.5f, 0.5f});
}

TEST(RenderCommands, UnchangedPoseReturnsTheCachedChain)
{
    const auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    SkeletonRenderer renderer;
    const RenderCommand* first = renderer.render(skeleton);
    const std::vector<float> before = first->positions;
    skeleton.updateWorldTransform(Physics::update);
    EXPECT_EQ(renderer.render(skeleton), first);
    EXPECT_EQ(first->positions, before);

    skeleton.findBone("root")->x = 5.0f;
    skeleton.markPoseChanged();
    skeleton.updateWorldTransform(Physics::update);
    const RenderCommand* moved = renderer.render(skeleton);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->positions[0], -5.0f, kRenderTolerance);
}

TEST(RenderCommands, HiddenAndTransparentSlotsDrawNothing)
{
    const auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    ASSERT_TRUE(skeleton.setAttachment("body", ""));
    ASSERT_TRUE(skeleton.setAttachment("glow", ""));
    skeleton.findSlot("badge")->color.a = 0.0f;
    skeleton.updateWorldTransform(Physics::update);
    SkeletonRenderer renderer;
    EXPECT_EQ(renderer.render(skeleton), nullptr);
}

} // namespace
} // namespace plumora::skeletal

namespace plumora::skeletal {
namespace {

// A correction written into the world transform after the update (as facing counter-flips do)
// is drawn, and the next unchanged frame recomputes instead of correcting the corrected pose.
TEST(RenderCommands, WorldCorrectionsAfterTheUpdateAreDrawnOnceEachFrame)
{
    const auto loaded = loadFixture("skins.json");
    auto& skeleton = *loaded.skeleton;
    Bone& root = *skeleton.findBone("root");
    SkeletonRenderer renderer;
    for (int frame = 0; frame < 3; ++frame) {
        skeleton.updateWorldTransform(Physics::update);
        EXPECT_NEAR(root.a, 1.0f, kRenderTolerance) << "frame " << frame;
        root.setWorldTransform(-root.a, root.b, -root.c, root.d, root.worldX, root.worldY);
        const RenderCommand* command = renderer.render(skeleton);
        ASSERT_NE(command, nullptr);
        // Mirrored: the body's bottom-left corner lands on the right.
        EXPECT_NEAR(command->positions[0], 10.0f, kRenderTolerance) << "frame " << frame;
    }
}

} // namespace
} // namespace plumora::skeletal

namespace plumora::skeletal {
namespace {

// A 20 × 10 image packed turned a quarter counter-clockwise (10 wide, 20 tall in the page) at
// (40, 0) of a 100 × 100 page: the image's top edge runs down the packed rectangle's left side.
TEST(RenderCommands, RotatedRegionsMapCornersThroughTheTurn)
{
    const auto atlas = Atlas::parse("p.png\nsize: 100, 100\nturned\n  bounds: 40, 0, 20, 10\n  rotate: 90\n");
    const auto data = loadSkeletonJson(R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "quad", "bone": "root", "attachment": "turned"},
                  {"name": "mesh", "bone": "root", "attachment": "grid"}],
        "skins": [{"name": "default", "attachments": {
            "quad": {"turned": {"width": 20, "height": 10}},
            "mesh": {"grid": {"type": "mesh", "path": "turned", "uvs": [0, 0, 1, 0, 1, 1],
                              "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 1, 1]}}}}]
    })",
                                       atlas.get());
    Skeleton skeleton(*data);
    skeleton.setSkin(data->defaultSkin);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform(Physics::reset);
    SkeletonRenderer renderer;
    const RenderCommand* command = renderer.render(skeleton);
    ASSERT_NE(command, nullptr);
    // Quad corners bottom-left, top-left, top-right, bottom-right of the image.
    const std::vector<float> quad(command->uvs.begin(), command->uvs.begin() + 8);
    expectFloats(quad, {0.5f, 0.2f, 0.4f, 0.2f, 0.4f, 0.0f, 0.5f, 0.0f});
    // Mesh uvs over the image: top-left, top-right, bottom-right.
    const std::vector<float> mesh(command->uvs.begin() + 8, command->uvs.end());
    expectFloats(mesh, {0.4f, 0.2f, 0.4f, 0.0f, 0.5f, 0.0f});
}

} // namespace
} // namespace plumora::skeletal
