#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/SkeletalDataError.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"

#include <gtest/gtest.h>

namespace plumora::skeletal {
namespace {

struct BadSkeleton {
    const char* name;
    std::string json;
};

std::string withRoot(const std::string& rest)
{
    return R"({"bones":[{"name":"root"},{"name":"arm","parent":"root"}],)" + rest + "}";
}

std::string withMesh(const std::string& mesh)
{
    return withRoot(R"("slots":[{"name":"s","bone":"root"}],"skins":[{"name":"default","attachments":{"s":{"m":)" +
                    mesh + "}}}]");
}

class MalformedSkeletonTest : public ::testing::TestWithParam<BadSkeleton> {};

TEST_P(MalformedSkeletonTest, FailsWithTheDataError)
{
    const auto atlas = Atlas::parse(testing::readFixture("shapes.atlas"));
    EXPECT_THROW(loadSkeletonJson(GetParam().json, atlas.get()), SkeletalDataError);
}

const BadSkeleton kBadSkeletons[] = {
    {"notJson", "{\"bones\": ["},
    {"emptyText", ""},
    {"topLevelArray", "[1, 2]"},
    {"bonesNotAList", R"({"bones": {"name": "root"}})"},
    {"boneWithoutName", R"({"bones": [{"x": 1}]})"},
    {"unknownParent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "ghost"}]})"},
    {"parentAfterChild", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}]})"},
    {"duplicateBone", R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})"},
    {"numberAsString", R"({"bones": [{"name": "root", "x": "12"}]})"},
    {"infiniteNumber", R"({"bones": [{"name": "root", "x": 1e999}]})"},
    {"numberTooBigForFloat", R"({"bones": [{"name": "root", "rotation": 1e300}]})"},
    {"nanLiteral", R"({"bones": [{"name": "root", "x": NaN}]})"},
    {"unknownInherit", R"({"bones": [{"name": "root", "inherit": "sideways"}]})"},
    {"slotUnknownBone", withRoot(R"("slots": [{"name": "s", "bone": "ghost"}])")},
    {"slotBadBlend", withRoot(R"("slots": [{"name": "s", "bone": "root", "blend": "overlay"}])")},
    {"slotBadColour", withRoot(R"("slots": [{"name": "s", "bone": "root", "color": "zz0000ff"}])")},
    {"ikThreeBones", withRoot(R"("ik": [{"name": "k", "bones": ["root", "arm", "arm"], "target": "root"}])")},
    {"ikUnknownTarget", withRoot(R"("ik": [{"name": "k", "bones": ["arm"], "target": "ghost"}])")},
    {"transformUnknownBone", withRoot(R"("transform": [{"name": "t", "bones": ["ghost"], "target": "root"}])")},
    {"pathUnknownSlot", withRoot(R"("path": [{"name": "p", "bones": ["arm"], "target": "ghost"}])")},
    {"physicsZeroFps", withRoot(R"("physics": [{"name": "p", "bone": "arm", "fps": 0}])")},
    {"skinUnknownSlot", withRoot(R"("skins": [{"name": "default", "attachments": {"ghost": {}}}])")},
    {"skinUnknownConstraint", withRoot(R"("skins": [{"name": "extra", "ik": ["ghost"]}])")},
    {"regionMissingFromAtlas", withMesh(R"({"type": "region", "path": "ghost"})")},
    {"unknownAttachmentType", withMesh(R"({"type": "hologram"})")},
    {"meshTriangleOutOfRange", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,3]})")},
    {"meshPartialTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1]})")},
    {"meshOddUvs", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1], "vertices": [0,0,1], "triangles": []})")},
    {"weightedBoneOutOfRange", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [1, 7, 0, 0, 1], "triangles": []})")},
    {"weightedGiantBoneCount", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [2000000000, 1, 0, 0, 1], "triangles": []})")},
    {"weightedTrailingData", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [1, 1, 0, 0, 1, 5], "triangles": []})")},
    {"hullTooLong", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,2], "hull": 9})")},
    {"giantVertexCount", withMesh(R"({"type": "boundingbox", "vertexCount": 2000000000, "vertices": []})")},
    {"clippingTooManyVertices", withMesh(R"({"type": "clipping", "vertexCount": 5000, "vertices": []})")},
    {"clippingUnknownEnd", withMesh(R"({"type": "clipping", "end": "ghost", "vertexCount": 3,
        "vertices": [0,0,1,0,0,1]})")},
    {"pathBadLengths", withMesh(R"({"type": "path", "vertexCount": 6, "vertices": [0,0,1,0,0,1,1,1,2,2,3,3],
        "lengths": [1, 2, 3]})")},
    {"giantSequence", withMesh(R"({"type": "region", "path": "tri", "sequence": {"count": 1000000000}})")},
    {"sequenceFrameMissing", withMesh(R"({"type": "region", "path": "tri", "sequence": {"count": 2}})")},
    {"linkedMeshWithoutParent", withMesh(R"({"type": "linkedmesh", "parent": "ghost", "path": "tri"})")},
    {"linkedMeshUnknownSkin", withMesh(R"({"type": "linkedmesh", "parent": "m", "skin": "ghost", "path": "tri"})")},
    // Number lists (read packed when every element is a plain number) keep the element checks.
    {"meshVerticesNotAList", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": {"x": 0}, "triangles": [0,1,2]})")},
    {"meshUvsWithAString", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,"0",1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,2]})")},
    {"meshFractionalTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,1.5]})")},
    {"meshNegativeTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,-1]})")},
    {"meshHugeTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,65538]})")},
    {"meshVertexBeyondFloat", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1e300,0,0,1], "triangles": [0,1,2]})")},
    {"weightedFractionalBoneCount", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [1.5, 1, 0, 0, 1], "triangles": []})")},
    {"eventsNotAnObject", withRoot(R"("events": [1])")},
    {"animationsNotAnObject", withRoot(R"("animations": [])")},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSkeletonTest, ::testing::ValuesIn(kBadSkeletons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonLoader, DeepNestingFailsCleanly)
{
    const std::string deep = R"({"bones": [{"name": "root", "extra": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}]}";
    // Unknown keys are ignored, so deep nesting that parses is harmless; what matters is no crash.
    EXPECT_NO_FATAL_FAILURE({
        try {
            loadSkeletonJson(deep, nullptr);
        } catch (const SkeletalDataError&) {
        }
    });
}

TEST(SkeletonLoader, SetupValuesAndScale)
{
    const std::string json = R"({
        "skeleton": {"hash": "h", "spine": "4.2.11", "width": 10, "height": 20, "fps": 24},
        "bones": [{"name": "root", "length": 3, "x": 1, "y": 2, "rotation": 45, "scaleX": 2, "shearY": 5,
                   "transform": "noScale"}],
        "slots": [{"name": "s", "bone": "root"}],
        "physics": [{"name": "p", "bone": "root", "fps": 30, "mass": 4, "rotate": 1}]
    })";
    const auto data = loadSkeletonJson(json, nullptr, 2.0f);
    EXPECT_EQ(data->version, "4.2.11");
    const auto* root = data->findBone("root");
    EXPECT_FLOAT_EQ(root->length, 6.0f);
    EXPECT_FLOAT_EQ(root->x, 2.0f);
    EXPECT_FLOAT_EQ(root->rotation, 45.0f);
    EXPECT_FLOAT_EQ(root->scaleX, 2.0f);
    EXPECT_EQ(root->inherit, Inherit::noScale);
    EXPECT_TRUE(data->findSlot("s")->attachmentName.empty());
    const auto* physics = data->findPhysicsConstraint("p");
    ASSERT_NE(physics, nullptr);
    EXPECT_FLOAT_EQ(physics->step, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(physics->massInverse, 0.25f);
    EXPECT_FLOAT_EQ(physics->limit, 10000.0f);
}

TEST(SkeletonLoader, WeightedMeshKeepsBonesAndWeights)
{
    const auto loaded = testing::loadFixture("mesh.json");
    const auto* skin = loaded.data->defaultSkin;
    const auto* mesh = dynamic_cast<const MeshAttachment*>(skin->getAttachment(0, "tri"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->bones, (std::vector<int>{1, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(mesh->vertices.size(), 12u);
    EXPECT_EQ(mesh->worldVerticesLength, 6);
    EXPECT_EQ(mesh->hullLength, 6);
    const auto* linked = dynamic_cast<const MeshAttachment*>(skin->getAttachment(1, "flatLinked"));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->parentMesh, skin->getAttachment(1, "flat"));
    EXPECT_EQ(linked->timelineAttachment, linked->parentMesh);
    EXPECT_EQ(linked->triangles.size(), 6u);
}

// Whole floats count as integers and integers as floats, in packed lists and plain ones alike.
TEST(SkeletonLoader, NumberListsMixIntegersAndFloats)
{
    const auto atlas = Atlas::parse(testing::readFixture("shapes.atlas"));
    // The uvs hold an integer too large to pack, so they are read as a plain list.
    const auto data = loadSkeletonJson(withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0, 0.5, 16777217, 0, 0, 1],
        "vertices": [2.0, 0, 1, -2, 0.25, 1.0, 3, 4, 0.75,  1, 1, 5, 6, 1.0,  1, 0, 0.5, 0, 1],
        "triangles": [0, 1.0, 2], "edges": [0, 2.0]})"),
                                       atlas.get());
    const auto* mesh = dynamic_cast<const MeshAttachment*>(data->defaultSkin->getAttachment(0, "m"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->regionUVs, (std::vector<float>{0.0f, 0.5f, 16777216.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(mesh->bones, (std::vector<int>{2, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(mesh->vertices,
              (std::vector<float>{1.0f, -2.0f, 0.25f, 3.0f, 4.0f, 0.75f, 5.0f, 6.0f, 1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(mesh->triangles, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(mesh->edges, (std::vector<std::uint16_t>{0, 2}));
}

TEST(SkeletonLoader, WithoutAtlasAttachmentsLoadWithoutRegions)
{
    const auto data = loadSkeletonJson(testing::readFixture("skins.json"), nullptr);
    EXPECT_EQ(data->skins.size(), 2u);
}

} // namespace
} // namespace plumora::skeletal

namespace plumora::skeletal {
namespace {

TEST(SkeletonLoader, AnimationsAndEventsKeepTheFileOrder)
{
    const auto data = loadSkeletonJson(R"({
        "bones": [{"name": "root"}],
        "events": {"zip": {}, "beep": {}},
        "animations": {"zeta": {}, "alpha": {}, "mid": {}}
    })", nullptr);
    ASSERT_EQ(data->animations.size(), 3u);
    EXPECT_EQ(data->animations[0]->name(), "zeta");
    EXPECT_EQ(data->animations[1]->name(), "alpha");
    EXPECT_EQ(data->animations[2]->name(), "mid");
    EXPECT_EQ(data->events[0]->name, "zip");
    EXPECT_NE(data->findAnimation("mid"), nullptr);
}

} // namespace
} // namespace plumora::skeletal

namespace plumora::skeletal {
namespace {

TEST(SkeletonLoader, TextBeyondTheSizeLimitIsRefusedBeforeParsing)
{
    const std::string huge(65u << 20, ' ');
    EXPECT_THROW(loadSkeletonJson(huge, nullptr), SkeletalDataError);
}

TEST(SkeletonLoader, LargeListsResolveNamesBothWays)
{
    // Names resolve through indexes; the lookups agree with the lists.
    std::string bones = R"({"name": "b0"})";
    for (int i = 1; i < 2000; ++i) {
        // Two levels: every bone under b0.
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b0"})";
    }
    const auto data = loadSkeletonJson(R"({"bones": [)" + bones + R"(], "slots": [{"name": "s", "bone": "b1999"}]})",
                                       nullptr);
    ASSERT_EQ(data->bones.size(), 2000u);
    EXPECT_EQ(data->findBone("b1234")->index, 1234);
    EXPECT_EQ(data->findBone("b1234")->parent, data->findBone("b0"));
    EXPECT_EQ(data->findSlot("s")->boneData, data->bones.back().get());
    EXPECT_EQ(data->findBone("b2000"), nullptr);
}

} // namespace
} // namespace plumora::skeletal

namespace plumora::skeletal {
namespace {

TEST(SkeletonLoader, HierarchiesDeeperThanAnyRigAreRefused)
{
    const auto chain = [](int length) {
        std::string bones = R"({"name": "b0"})";
        for (int i = 1; i < length; ++i) {
            bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"("})";
        }
        return R"({"bones": [)" + bones + "]}";
    };
    const auto deepest = loadSkeletonJson(chain(1001), nullptr);
    Skeleton skeleton(*deepest);
    skeleton.updateWorldTransform(Physics::reset);
    EXPECT_EQ(skeleton.bones.back()->worldX, 0.0f);
    EXPECT_THROW(loadSkeletonJson(chain(1002), nullptr), SkeletalDataError);
}

} // namespace
} // namespace plumora::skeletal
