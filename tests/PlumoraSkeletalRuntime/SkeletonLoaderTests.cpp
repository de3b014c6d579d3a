#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/SkeletalDataError.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plumora::skeletal {
namespace {

struct BadSkeleton
{
    const char* name;
    std::string json;
    // Part of the error message naming the fault; null for a control row that loads.
    const char* reason;
};

std::string withRoot(const std::string& rest)
{
    return R"({"bones":[{"name":"root"},{"name":"arm","parent":"root"}],)" + rest + "}";
}

std::string withMesh(const std::string& mesh)
{
    return withRoot(
        R"("slots":[{"name":"s","bone":"root"}],"skins":[{"name":"default","attachments":{"s":{"m":)" + mesh +
        "}}}]");
}

class MalformedSkeleton : public ::testing::TestWithParam<BadSkeleton>
{
};

TEST_P(MalformedSkeleton, FailsWithTheDataErrorForItsOwnFault)
{
    const auto atlas = Atlas::parse(testing::readFixture("shapes.atlas"));
    const BadSkeleton& row = GetParam();
    try {
        loadSkeletonJson(row.json, atlas.get());
        EXPECT_EQ(row.reason, nullptr) << "loaded";
    } catch (const SkeletalDataError& error) {
        ASSERT_NE(row.reason, nullptr) << error.what();
        EXPECT_THAT(error.what(), ::testing::HasSubstr(row.reason));
    }
}

const BadSkeleton kBadSkeletons[] = {
    // Controls: the documents the rows below break, whole.
    {"controlSetup", withRoot(R"("slots": [{"name": "s", "bone": "arm", "color": "ff0000ff"}],
        "ik": [{"name": "k", "bones": ["arm"], "target": "root"}], "events": {"e": {}}, "animations": {"a": {}})"),
     nullptr},
    {"controlMesh", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,2], "hull": 3})"),
     nullptr},
    {"notJson", "{\"bones\": [", "does not parse"},
    {"emptyText", "", "does not parse"},
    {"topLevelArray", "[1, 2]", "skeleton file is not an object"},
    {"bonesNotAList", R"({"bones": {"name": "root"}})", "\"bones\" is not a list"},
    {"boneWithoutName", R"({"bones": [{"x": 1}]})", "\"name\" is missing"},
    {"unknownParent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "ghost"}]})",
     "unknown bone \"ghost\" in \"parent\""},
    {"parentAfterChild",
     R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}]})",
     "unknown bone \"b\" in \"parent\""},
    {"duplicateBone", R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})",
     "duplicate bone \"root\""},
    {"numberAsString", R"({"bones": [{"name": "root", "x": "12"}]})", "\"x\" is not a number"},
    {"infiniteNumber", R"({"bones": [{"name": "root", "x": 1e999}]})", "does not parse"},
    {"numberTooBigForFloat", R"({"bones": [{"name": "root", "rotation": 1e300}]})",
     "\"rotation\" is not a finite number"},
    {"nanLiteral", R"({"bones": [{"name": "root", "x": NaN}]})", "does not parse"},
    {"unknownInherit", R"({"bones": [{"name": "root", "inherit": "sideways"}]})",
     "unknown inherit mode \"sideways\""},
    {"slotUnknownBone", withRoot(R"("slots": [{"name": "s", "bone": "ghost"}])"),
     "unknown bone \"ghost\" in \"bone\""},
    {"slotBadBlend", withRoot(R"("slots": [{"name": "s", "bone": "root", "blend": "overlay"}])"),
     "unknown blend mode \"overlay\""},
    {"slotBadColour", withRoot(R"("slots": [{"name": "s", "bone": "root", "color": "zz0000ff"}])"),
     "colour \"zz0000ff\" is not hexadecimal"},
    {"ikThreeBones", withRoot(R"("ik": [{"name": "k", "bones": ["root", "arm", "arm"], "target": "root"}])"),
     "needs one or two bones"},
    {"ikUnknownTarget", withRoot(R"("ik": [{"name": "k", "bones": ["arm"], "target": "ghost"}])"),
     "unknown bone \"ghost\" in \"ik target\""},
    {"transformUnknownBone",
     withRoot(R"("transform": [{"name": "t", "bones": ["ghost"], "target": "root"}])"),
     "unknown bone \"ghost\" in \"transform bones\""},
    {"pathUnknownSlot", withRoot(R"("path": [{"name": "p", "bones": ["arm"], "target": "ghost"}])"),
     "unknown slot \"ghost\" in \"path target\""},
    {"physicsZeroFps", withRoot(R"("physics": [{"name": "p", "bone": "arm", "fps": 0}])"),
     "needs a positive fps"},
    {"skinUnknownSlot", withRoot(R"("skins": [{"name": "default", "attachments": {"ghost": {}}}])"),
     "unknown slot \"ghost\" in skin"},
    {"skinUnknownConstraint", withRoot(R"("skins": [{"name": "extra", "ik": ["ghost"]}])"),
     "unknown constraint \"ghost\" in skin"},
    {"regionMissingFromAtlas", withMesh(R"({"type": "region", "path": "ghost"})"),
     "region \"ghost\" is not in the atlas"},
    {"unknownAttachmentType", withMesh(R"({"type": "hologram"})"), "unknown attachment type \"hologram\""},
    {"meshTriangleOutOfRange", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,3]})"),
     "\"triangles\" index out of range"},
    {"meshPartialTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1]})"),
     "has a partial triangle"},
    {"meshOddUvs",
     withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1], "vertices": [0,0,1], "triangles": []})"),
     "has a bad uv list"},
    {"weightedBoneOutOfRange", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [1, 7, 0, 0, 1], "triangles": []})"),
     "weights an unknown bone"},
    {"weightedGiantBoneCount", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [2000000000, 1, 0, 0, 1], "triangles": []})"),
     "has a bad weighted vertex"},
    {"weightedTrailingData", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [1, 1, 0, 0, 1, 5], "triangles": []})"),
     "has extra vertex data"},
    {"hullTooLong", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,2], "hull": 9})"),
     "has a bad hull"},
    {"giantVertexCount", withMesh(R"({"type": "boundingbox", "vertexCount": 2000000000, "vertices": []})"),
     "has a bad vertex count"},
    {"clippingTooManyVertices", withMesh(R"({"type": "clipping", "vertexCount": 5000, "vertices": []})"),
     "has too many vertices"},
    {"clippingUnknownEnd", withMesh(R"({"type": "clipping", "end": "ghost", "vertexCount": 3,
        "vertices": [0,0,1,0,0,1]})"),
     "unknown slot \"ghost\" in \"end\""},
    {"pathBadLengths", withMesh(R"({"type": "path", "vertexCount": 6, "vertices": [0,0,1,0,0,1,1,1,2,2,3,3],
        "lengths": [1, 2, 3]})"),
     "has a bad length list"},
    {"giantSequence", withMesh(R"({"type": "region", "path": "tri", "sequence": {"count": 1000000000}})"),
     "sequence count out of range"},
    {"sequenceFrameMissing", withMesh(R"({"type": "region", "path": "tri", "sequence": {"count": 2}})"),
     "region \"tri1\" is not in the atlas"},
    {"linkedMeshWithoutParent", withMesh(R"({"type": "linkedmesh", "parent": "ghost", "path": "tri"})"),
     "has no parent mesh \"ghost\""},
    {"linkedMeshUnknownSkin",
     withMesh(R"({"type": "linkedmesh", "parent": "m", "skin": "ghost", "path": "tri"})"),
     "names an unknown skin"},
    // Number lists keep the element checks.
    {"meshVerticesNotAList", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": {"x": 0}, "triangles": [0,1,2]})"),
     "\"vertices\" is not a list"},
    {"meshUvsWithAString", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,"0",1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,2]})"),
     "\"uvs\" is not a number"},
    {"meshFractionalTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,1.5]})"),
     "\"triangles\" is not an integer"},
    {"meshNegativeTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,-1]})"),
     "\"triangles\" index out of range"},
    {"meshHugeTriangle", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1,0,0,1], "triangles": [0,1,65538]})"),
     "\"triangles\" index out of range"},
    {"meshVertexBeyondFloat", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0,1,0,0,1],
        "vertices": [0,0,1e300,0,0,1], "triangles": [0,1,2]})"),
     "\"vertices\" is not a finite number"},
    {"weightedFractionalBoneCount", withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0,0],
        "vertices": [1.5, 1, 0, 0, 1], "triangles": []})"),
     "\"vertices\" is not an integer"},
    {"eventsNotAnObject", withRoot(R"("events": [1])"), "\"events\" is not an object"},
    {"animationsNotAnObject", withRoot(R"("animations": [])"), "\"animations\" is not an object"},
    {"eventDefinedTwice", withRoot(R"("events": {"e": {}, "e": {"int": 1}})"),
     "event \"e\" is defined twice"},
    {"animationDefinedTwice", withRoot(R"("animations": {"a": {}, "a": {}})"),
     "animation \"a\" is defined twice"},
    // The same name once with a combining accent and once precomposed.
    {"animationDefinedTwiceInAnotherForm",
     withRoot("\"animations\": {\"cafe\xcc\x81\": {}, \"caf\xc3\xa9\": {}}"),
     "animation \"caf\xc3\xa9\" is defined twice"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSkeleton, ::testing::ValuesIn(kBadSkeletons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonLoader, AnimationNamesAreKeptPrecomposed)
{
    const auto data = loadSkeletonJson(
        "{\"bones\": [{\"name\": \"root\"}], \"animations\": {\"cafe\xcc\x81_idle\": {}, \"plain\": {}}}",
        nullptr);
    ASSERT_EQ(data->animations.size(), 2u);
    EXPECT_EQ(data->animations[0]->name(), "caf\xc3\xa9_idle");
    EXPECT_EQ(data->animations[1]->name(), "plain");
}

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
    const auto data =
        loadSkeletonJson(withMesh(R"({"type": "mesh", "path": "tri", "uvs": [0, 0.5, 16777217, 0, 0, 1],
        "vertices": [2.0, 0, 1, -2, 0.25, 1.0, 3, 4, 0.75,  1, 1, 5, 6, 1.0,  1, 0, 0.5, 0, 1],
        "triangles": [0, 1.0, 2], "edges": [0, 2.0]})"),
                         atlas.get());
    const auto* mesh = dynamic_cast<const MeshAttachment*>(data->defaultSkin->getAttachment(0, "m"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->regionUVs, (std::vector<float>{0.0f, 0.5f, 16777216.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(mesh->bones, (std::vector<int>{2, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(mesh->vertices, (std::vector<float>{1.0f, -2.0f, 0.25f, 3.0f, 4.0f, 0.75f, 5.0f, 6.0f, 1.0f,
                                                  0.5f, 0.0f, 1.0f}));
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
    })",
                                       nullptr);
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
    const auto data = loadSkeletonJson(
        R"({"bones": [)" + bones + R"(], "slots": [{"name": "s", "bone": "b1999"}]})", nullptr);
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
            bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
                     R"("})";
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
