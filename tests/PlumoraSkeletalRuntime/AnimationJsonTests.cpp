#include "AnimationFixtures.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletalDataError.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace plumora::skeletal {
namespace {

using Json = nlohmann::json;
using testing::readFixture;

// The mixing fixture's setup (bones a, b; slots s, t; region attachments; events e1, e2) with
// the given animations, plus a mesh "m" in slot t and an IK constraint.
std::string skeletonWith(const Json& animations)
{
    Json root = Json::parse(readFixture("anim-mixing.json"));
    root["ik"] = Json::array({{{"name", "reach"}, {"bones", {"a"}}, {"target", "b"}}});
    Json mesh = {{"type", "mesh"}, {"hull", 3}, {"width", 1}, {"height", 1}};
    mesh["uvs"] = {0, 0, 1, 0, 0, 1};
    mesh["triangles"] = {0, 1, 2};
    mesh["vertices"] = {0, 0, 1, 0, 0, 1};
    root["skins"][0]["attachments"]["t"]["m"] = mesh;
    root["animations"] = animations;
    return root.dump();
}

Json bones(const Json& timelines)
{
    return {{"anim", {{"bones", {{"a", timelines}}}}}};
}

TEST(AnimationJsonTest, MalformedAnimationsFailTheLoad)
{
    struct Case {
        const char* what;
        Json animations;
    };
    const Case cases[] = {
        {"animations not an object", Json::array()},
        {"an animation not an object", {{"anim", 3}}},
        {"unknown section", {{"anim", {{"bonez", Json::object()}}}}},
        {"unknown bone", {{"anim", {{"bones", {{"nope", {{"rotate", Json::array({Json::object()})}}}}}}}}},
        {"unknown bone timeline", bones({{"wobble", Json::array({Json::object()})}})},
        {"keys not a list", bones({{"rotate", Json::object()}})},
        {"a key not an object", bones({{"rotate", {1, 2}}})},
        {"a value that is text", bones({{"rotate", Json::array({{{"value", "ten"}}})}})},
        {"a value beyond float range", bones({{"rotate", Json::array({{{"value", 1e300}}})}})},
        {"keys out of time order",
         bones({{"rotate", Json::array({{{"time", 1}, {"value", 0}}, {{"time", 0.5}, {"value", 1}}})}})},
        {"a curve of the wrong size",
         bones({{"rotate", Json::array({{{"value", 0}, {"curve", {0.1, 0.2}}}, {{"time", 1}}})}})},
        {"an unknown curve name",
         bones({{"rotate", Json::array({{{"value", 0}, {"curve", "smooth"}}, {{"time", 1}}})}})},
        {"a curve value that is text",
         bones({{"rotate", Json::array({{{"value", 0}, {"curve", {0.1, "x", 0.2, 1}}}, {{"time", 1}}})}})},
        {"an unknown inherit mode", bones({{"inherit", Json::array({{{"inherit", "sideways"}}})}})},
        {"unknown slot", {{"anim", {{"slots", {{"nope", {{"rgba", Json::array()}}}}}}}}},
        {"unknown slot timeline", {{"anim", {{"slots", {{"s", {{"glow", Json::array({Json::object()})}}}}}}}}},
        {"a colour of the wrong length",
         {{"anim", {{"slots", {{"s", {{"rgba", Json::array({{{"color", "fff"}}})}}}}}}}}},
        {"a colour that is not hexadecimal",
         {{"anim", {{"slots", {{"s", {{"rgb", Json::array({{{"color", "zzzzzz"}}})}}}}}}}}},
        {"a two-colour key without its dark colour",
         {{"anim", {{"slots", {{"s", {{"rgba2", Json::array({{{"light", "ffffffff"}}})}}}}}}}}},
        {"an unknown IK constraint", {{"anim", {{"ik", {{"nope", Json::array({Json::object()})}}}}}}},
        {"an unknown transform constraint", {{"anim", {{"transform", {{"nope", Json::array({Json::object()})}}}}}}},
        {"an unknown path constraint", {{"anim", {{"path", {{"nope", Json::object()}}}}}}},
        {"an unknown physics constraint", {{"anim", {{"physics", {{"nope", Json::object()}}}}}}},
        {"an unknown physics timeline",
         {{"anim", {{"physics", {{"", {{"spin", Json::array({Json::object()})}}}}}}}}},
        {"an unknown skin", {{"anim", {{"attachments", {{"nope", Json::object()}}}}}}},
        {"an unknown attachment",
         {{"anim", {{"attachments", {{"default", {{"t", {{"nope", {{"deform", Json::array()}}}}}}}}}}}}},
        {"deform keys on an attachment without vertices",
         {{"anim",
           {{"attachments",
             {{"default", {{"s", {{"one", {{"deform", Json::array({Json::object()})}}}}}}}}}}}}},
        {"deform vertices past the attachment's end",
         {{"anim",
           {{"attachments",
             {{"default",
               {{"t", {{"m", {{"deform", Json::array({{{"offset", 4}, {"vertices", {1, 2, 3}}}})}}}}}}}}}}}}},
        {"a negative deform offset",
         {{"anim",
           {{"attachments",
             {{"default", {{"t", {{"m", {{"deform", Json::array({{{"offset", -2}, {"vertices", {1}}}})}}}}}}}}}}}}},
        {"sequence keys on an attachment without a sequence",
         {{"anim",
           {{"attachments",
             {{"default", {{"s", {{"one", {{"sequence", Json::array({Json::object()})}}}}}}}}}}}}},
        {"an unknown attachment timeline",
         {{"anim",
           {{"attachments", {{"default", {{"t", {{"m", {{"bend", Json::array({Json::object()})}}}}}}}}}}}}},
        {"a draw order offset past the slots",
         {{"anim", {{"drawOrder", Json::array({{{"offsets", Json::array({{{"slot", "s"}, {"offset", 5}}})}}})}}}}},
        {"draw order offsets not in slot order",
         {{"anim",
           {{"drawOrder",
             Json::array({{{"offsets", Json::array({{{"slot", "t"}, {"offset", -1}}, {{"slot", "s"}, {"offset", 0}}})}}})}}}}},
        {"two slots moved onto one place",
         {{"anim",
           {{"drawOrder",
             Json::array({{{"offsets", Json::array({{{"slot", "s"}, {"offset", 1}}, {{"slot", "t"}, {"offset", 0}}})}}})}}}}},
        {"an unknown event", {{"anim", {{"events", Json::array({{{"name", "boom"}}})}}}}},
        {"an event key without a name", {{"anim", {{"events", Json::array({{{"time", 0}}})}}}}},
        {"events not a list", {{"anim", {{"events", Json::object()}}}}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(loadSkeletonJson(skeletonWith(c.animations), nullptr), SkeletalDataError) << c.what;
    }
}

TEST(AnimationJsonTest, DeformKeysThatWouldNeedHugeMemoryAreRefused)
{
    Json root = Json::parse(skeletonWith(Json::object()));
    // A mesh of 40,000 vertices: 80,000 deform values per key.
    Json& mesh = root["skins"][0]["attachments"]["t"]["m"];
    Json vertices = Json::array();
    Json uvs = Json::array();
    for (int i = 0; i < 40000; ++i) {
        vertices.push_back(i % 7);
        vertices.push_back(i % 5);
        uvs.push_back(0);
        uvs.push_back(0);
    }
    mesh["vertices"] = vertices;
    mesh["uvs"] = uvs;
    auto deformAnimation = [](int keyCount) {
        Json keys = Json::array();
        for (int k = 0; k < keyCount; ++k)
            keys.push_back({{"time", k}});
        return Json{{"attachments", {{"default", {{"t", {{"m", {{"deform", keys}}}}}}}}}};
    };

    root["animations"] = {{"one", deformAnimation(100)}};
    EXPECT_NO_THROW(loadSkeletonJson(root.dump(), nullptr)) << "8 million values are fine";

    root["animations"] = {{"one", deformAnimation(250)}};
    EXPECT_THROW(loadSkeletonJson(root.dump(), nullptr), SkeletalDataError) << "20 million in one animation";

    root["animations"] = {{"one", deformAnimation(100)}, {"two", deformAnimation(100)}, {"three", deformAnimation(100)}};
    EXPECT_THROW(loadSkeletonJson(root.dump(), nullptr), SkeletalDataError) << "24 million over three animations";
}

TEST(AnimationJsonTest, EmptyKeyListsAndAnimationsAreAccepted)
{
    const Json animations = {{"idle", Json::object()}, {"still", {{"bones", {{"a", {{"rotate", Json::array()}}}}}}}};
    auto data = loadSkeletonJson(skeletonWith(animations), nullptr);
    ASSERT_NE(data->findAnimation("idle"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("idle")->duration(), 0.0f);
    EXPECT_TRUE(data->findAnimation("still")->timelines().empty());
}

TEST(AnimationJsonTest, AnimationsKnowTheBonesTheyKey)
{
    const Json animations = Json::parse(R"({
        "zeta": { "bones": { "b": { "rotate": [ { "value": 1 } ] } } },
        "alpha": { "bones": { "a": { "translate": [ { "x": 1 } ] }, "b": { "scale": [ { "x": 2 } ] } } }
    })");
    auto data = loadSkeletonJson(skeletonWith(animations), nullptr);
    ASSERT_EQ(data->animations.size(), 2u);
    EXPECT_EQ(data->findAnimation("alpha")->boneIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(data->findAnimation("zeta")->boneIndices(), (std::vector<int>{2}));
}

} // namespace
} // namespace plumora::skeletal
