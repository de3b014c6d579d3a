#include "PlumoraSkeletalRuntime/AnimationJson.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/BoneTimelines.h"
#include "PlumoraSkeletalRuntime/ConstraintTimelines.h"
#include "PlumoraSkeletalRuntime/EventTimelines.h"
#include "PlumoraSkeletalRuntime/JsonRead.h"
#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SlotTimelines.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace plumora::skeletal {
namespace {

using Json = nlohmann::json;
using json::fail;

// Deform and draw order keys copy whole vertex and slot arrays; a small file must not be able to
// ask for gigabytes. The budget spans all animations of a file.
constexpr std::size_t kMaxKeyedValues = std::size_t{1} << 24;

struct Reader {
    SkeletonData& data;
    std::string animationName;
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0.0f;
    std::size_t& keyedValues;

    // Counts `count` more values copied into keys against the file's budget.
    void spend(std::size_t perKey, std::size_t keys, const std::string& what)
    {
        if (perKey != 0 && keys > (kMaxKeyedValues - keyedValues) / perKey)
            error(what + " needs too many keyed values");
        keyedValues += perKey * keys;
    }

    [[noreturn]] void error(const std::string& what) const
    {
        fail("animation \"" + animationName + "\": " + what);
    }

    const Json& keys(const Json& value, const std::string& what) const
    {
        if (!value.is_array())
            error(what + " is not a list of keys");
        if (value.size() > json::kMaxCount)
            error(what + " has too many keys");
        for (const auto& key : value) {
            if (!key.is_object())
                error(what + " has a key that is not an object");
        }
        return value;
    }

    // Key times must not run backwards: lookups search them.
    std::vector<float> times(const Json& list, const std::string& what) const
    {
        std::vector<float> result;
        result.reserve(list.size());
        for (const auto& key : list) {
            const float time = json::readFloat(key, "time", 0.0f);
            if (!result.empty() && time < result.back())
                error(what + " has keys out of time order");
            result.push_back(time);
        }
        return result;
    }

    void add(std::unique_ptr<Timeline> timeline)
    {
        duration = std::max(duration, timeline->duration());
        timelines.push_back(std::move(timeline));
    }

    // Reads `channels` values per key with the given names and defaults, then the curves.
    template <typename Fill>
    void readCurves(CurveTimeline& timeline, const Json& list, const std::vector<float>& keyTimes, int channels,
                    Fill valuesOf, const std::string& what)
    {
        const int count = static_cast<int>(list.size());
        std::vector<float> values(static_cast<std::size_t>(count * channels));
        for (int k = 0; k < count; ++k)
            valuesOf(list[static_cast<std::size_t>(k)], &values[static_cast<std::size_t>(k * channels)]);
        for (int k = 0; k < count; ++k) {
            const float time = keyTimes[static_cast<std::size_t>(k)];
            timeline.setFrameTime(k, time);
            for (int c = 0; c < channels; ++c)
                setValue(timeline, k, c, values[static_cast<std::size_t>(k * channels + c)]);
        }
        for (int k = 0; k + 1 < count; ++k) {
            const Json& key = list[static_cast<std::size_t>(k)];
            const auto curve = key.find("curve");
            if (curve == key.end())
                continue;
            if (curve->is_string()) {
                if (curve->get_ref<const std::string&>() != "stepped")
                    error(what + " has an unknown curve");
                timeline.setStepped(k);
                continue;
            }
            if (!curve->is_array() || curve->size() != static_cast<std::size_t>(channels * 4))
                error(what + " has a curve of the wrong size");
            const float t0 = keyTimes[static_cast<std::size_t>(k)];
            const float t1 = keyTimes[static_cast<std::size_t>(k + 1)];
            for (int c = 0; c < channels; ++c) {
                const float v0 = values[static_cast<std::size_t>(k * channels + c)];
                const float v1 = values[static_cast<std::size_t>((k + 1) * channels + c)];
                const auto at = [&](int i) {
                    return json::toFloat((*curve)[static_cast<std::size_t>(c * 4 + i)], "curve");
                };
                timeline.setBezier(k, c, t0, v0, at(0), at(1), at(2), at(3), t1, v1);
            }
        }
    }

    static void setValue(CurveTimeline& timeline, int frame, int channel, float value)
    {
        timeline.setFrameValue(frame, channel, value);
    }
};

int boneIndex(const SkeletonData& data, const std::string& name, const Reader& reader)
{
    const BoneData* bone = data.findBone(name);
    if (!bone)
        reader.error("unknown bone \"" + name + "\"");
    return bone->index;
}

int slotIndex(const SkeletonData& data, const std::string& name, const Reader& reader)
{
    const SlotData* slot = data.findSlot(name);
    if (!slot)
        reader.error("unknown slot \"" + name + "\"");
    return slot->index;
}

template <typename List, typename Item>
int indexIn(const List& list, const Item* item)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}

Inherit parseInherit(const std::string& name, const Reader& reader)
{
    if (name == "normal")
        return Inherit::normal;
    if (name == "onlyTranslation")
        return Inherit::onlyTranslation;
    if (name == "noRotationOrReflection")
        return Inherit::noRotationOrReflection;
    if (name == "noScale")
        return Inherit::noScale;
    if (name == "noScaleOrReflection")
        return Inherit::noScaleOrReflection;
    reader.error("unknown inherit mode \"" + name + "\"");
}

SequenceMode parseSequenceMode(const std::string& name, const Reader& reader)
{
    static const std::pair<const char*, SequenceMode> modes[] = {
        {"hold", SequenceMode::hold},
        {"once", SequenceMode::once},
        {"loop", SequenceMode::loop},
        {"pingpong", SequenceMode::pingpong},
        {"onceReverse", SequenceMode::onceReverse},
        {"loopReverse", SequenceMode::loopReverse},
        {"pingpongReverse", SequenceMode::pingpongReverse},
    };
    for (const auto& [text, mode] : modes) {
        if (name == text)
            return mode;
    }
    reader.error("unknown sequence mode \"" + name + "\"");
}

void readBoneTimelines(Reader& reader, const Json& bones)
{
    json::requireObject(bones, "\"bones\" of an animation");
    for (const auto& [boneName, timelineMap] : bones.items()) {
        const int bone = boneIndex(reader.data, boneName, reader);
        json::requireObject(timelineMap, "bone timelines");
        for (const auto& [type, value] : timelineMap.items()) {
            const std::string what = "bone \"" + boneName + "\" " + type;
            const Json& list = reader.keys(value, what);
            if (list.empty())
                continue;
            const auto keyTimes = reader.times(list, what);
            const int count = static_cast<int>(list.size());
            if (type == "inherit") {
                auto timeline = std::make_unique<InheritTimeline>(count, bone);
                for (int k = 0; k < count; ++k) {
                    const auto name = json::readString(list[static_cast<std::size_t>(k)], "inherit", "normal");
                    timeline->setFrame(k, keyTimes[static_cast<std::size_t>(k)],
                                       static_cast<int>(parseInherit(name, reader)));
                }
                reader.add(std::move(timeline));
                continue;
            }
            struct Kind {
                const char* name;
                BoneChannel first;
                BoneChannel second;
                int channels;
                float defaultValue;
            };
            static const Kind kinds[] = {
                {"rotate", BoneChannel::rotate, BoneChannel::rotate, 1, 0.0f},
                {"translate", BoneChannel::x, BoneChannel::y, 2, 0.0f},
                {"translatex", BoneChannel::x, BoneChannel::x, 1, 0.0f},
                {"translatey", BoneChannel::y, BoneChannel::y, 1, 0.0f},
                {"scale", BoneChannel::scaleX, BoneChannel::scaleY, 2, 1.0f},
                {"scalex", BoneChannel::scaleX, BoneChannel::scaleX, 1, 1.0f},
                {"scaley", BoneChannel::scaleY, BoneChannel::scaleY, 1, 1.0f},
                {"shear", BoneChannel::shearX, BoneChannel::shearY, 2, 0.0f},
                {"shearx", BoneChannel::shearX, BoneChannel::shearX, 1, 0.0f},
                {"sheary", BoneChannel::shearY, BoneChannel::shearY, 1, 0.0f},
            };
            const Kind* kind = nullptr;
            for (const auto& candidate : kinds) {
                if (type == candidate.name)
                    kind = &candidate;
            }
            if (!kind)
                reader.error("unknown bone timeline \"" + type + "\"");
            auto timeline = kind->channels == 1 ? std::make_unique<BoneTimeline>(count, bone, kind->first)
                                                : std::make_unique<BoneTimeline>(count, bone, kind->first, kind->second);
            const float fallback = kind->defaultValue;
            if (kind->channels == 1) {
                reader.readCurves(*timeline, list, keyTimes, 1,
                                  [&](const Json& key, float* out) { out[0] = json::readFloat(key, "value", fallback); },
                                  what);
            } else {
                reader.readCurves(*timeline, list, keyTimes, 2,
                                  [&](const Json& key, float* out) {
                                      out[0] = json::readFloat(key, "x", fallback);
                                      out[1] = json::readFloat(key, "y", fallback);
                                  },
                                  what);
            }
            reader.add(std::move(timeline));
        }
    }
}

Color colorOf(const Json& key, const char* name, bool hasAlpha, const Reader& reader)
{
    const auto it = key.find(name);
    if (it == key.end() || !it->is_string())
        reader.error(std::string("a colour key lacks \"") + name + "\"");
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() != (hasAlpha ? 8u : 6u))
        reader.error("colour \"" + text + "\" has the wrong length");
    return json::parseColor(text, hasAlpha);
}

void readSlotTimelines(Reader& reader, const Json& slotMap)
{
    json::requireObject(slotMap, "\"slots\" of an animation");
    for (const auto& [slotName, timelineMap] : slotMap.items()) {
        const int slot = slotIndex(reader.data, slotName, reader);
        json::requireObject(timelineMap, "slot timelines");
        for (const auto& [type, value] : timelineMap.items()) {
            const std::string what = "slot \"" + slotName + "\" " + type;
            const Json& list = reader.keys(value, what);
            if (list.empty())
                continue;
            const auto keyTimes = reader.times(list, what);
            const int count = static_cast<int>(list.size());
            if (type == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(count, slot);
                for (int k = 0; k < count; ++k) {
                    timeline->setFrame(k, keyTimes[static_cast<std::size_t>(k)],
                                       json::readString(list[static_cast<std::size_t>(k)], "name", ""));
                }
                reader.add(std::move(timeline));
                continue;
            }
            SlotColorKind kind;
            if (type == "rgba")
                kind = SlotColorKind::rgba;
            else if (type == "rgb")
                kind = SlotColorKind::rgb;
            else if (type == "alpha")
                kind = SlotColorKind::alpha;
            else if (type == "rgba2")
                kind = SlotColorKind::rgba2;
            else if (type == "rgb2")
                kind = SlotColorKind::rgb2;
            else
                reader.error("unknown slot timeline \"" + type + "\"");
            auto timeline = std::make_unique<SlotColorTimeline>(count, slot, kind);
            const int channels = SlotColorTimeline::channelCount(kind);
            reader.readCurves(*timeline, list, keyTimes, channels,
                              [&](const Json& key, float* out) {
                                  switch (kind) {
                                  case SlotColorKind::alpha:
                                      out[0] = json::readFloat(key, "value", 0.0f);
                                      break;
                                  case SlotColorKind::rgba:
                                  case SlotColorKind::rgb: {
                                      const bool alpha = kind == SlotColorKind::rgba;
                                      const Color color = colorOf(key, "color", alpha, reader);
                                      out[0] = color.r;
                                      out[1] = color.g;
                                      out[2] = color.b;
                                      if (alpha)
                                          out[3] = color.a;
                                      break;
                                  }
                                  case SlotColorKind::rgba2:
                                  case SlotColorKind::rgb2: {
                                      const bool alpha = kind == SlotColorKind::rgba2;
                                      const Color light = colorOf(key, "light", alpha, reader);
                                      const Color dark = colorOf(key, "dark", false, reader);
                                      int i = 0;
                                      out[i++] = light.r;
                                      out[i++] = light.g;
                                      out[i++] = light.b;
                                      if (alpha)
                                          out[i++] = light.a;
                                      out[i++] = dark.r;
                                      out[i++] = dark.g;
                                      out[i++] = dark.b;
                                      break;
                                  }
                                  }
                              },
                              what);
            reader.add(std::move(timeline));
        }
    }
}

void readIkTimelines(Reader& reader, const Json& map)
{
    json::requireObject(map, "\"ik\" of an animation");
    for (const auto& [name, value] : map.items()) {
        const auto* data = reader.data.findIkConstraint(name);
        if (!data)
            reader.error("unknown IK constraint \"" + name + "\"");
        const std::string what = "IK constraint \"" + name + "\"";
        const Json& list = reader.keys(value, what);
        if (list.empty())
            continue;
        const auto keyTimes = reader.times(list, what);
        const int count = static_cast<int>(list.size());
        auto timeline = std::make_unique<IkConstraintTimeline>(count, indexIn(reader.data.ikConstraints, data));
        reader.readCurves(*timeline, list, keyTimes, 2,
                          [&](const Json& key, float* out) {
                              out[0] = json::readFloat(key, "mix", 1.0f);
                              out[1] = json::readFloat(key, "softness", 0.0f);
                          },
                          what);
        for (int k = 0; k < count; ++k) {
            const Json& key = list[static_cast<std::size_t>(k)];
            timeline->setStepData(k, json::readBool(key, "bendPositive", true) ? 1 : -1,
                                  json::readBool(key, "compress", false), json::readBool(key, "stretch", false));
        }
        reader.add(std::move(timeline));
    }
}

void readTransformTimelines(Reader& reader, const Json& map)
{
    json::requireObject(map, "\"transform\" of an animation");
    for (const auto& [name, value] : map.items()) {
        const auto* data = reader.data.findTransformConstraint(name);
        if (!data)
            reader.error("unknown transform constraint \"" + name + "\"");
        const std::string what = "transform constraint \"" + name + "\"";
        const Json& list = reader.keys(value, what);
        if (list.empty())
            continue;
        const auto keyTimes = reader.times(list, what);
        auto timeline = std::make_unique<ConstraintValueTimeline>(static_cast<int>(list.size()),
                                                                  ConstraintValue::transformMixes,
                                                                  indexIn(reader.data.transformConstraints, data));
        reader.readCurves(*timeline, list, keyTimes, 6,
                          [&](const Json& key, float* out) {
                              out[0] = json::readFloat(key, "mixRotate", 1.0f);
                              out[1] = json::readFloat(key, "mixX", 1.0f);
                              out[2] = json::readFloat(key, "mixY", out[1]);
                              out[3] = json::readFloat(key, "mixScaleX", 1.0f);
                              out[4] = json::readFloat(key, "mixScaleY", out[3]);
                              out[5] = json::readFloat(key, "mixShearY", 1.0f);
                          },
                          what);
        reader.add(std::move(timeline));
    }
}

void readPathTimelines(Reader& reader, const Json& map)
{
    json::requireObject(map, "\"path\" of an animation");
    for (const auto& [name, timelineMap] : map.items()) {
        const auto* data = reader.data.findPathConstraint(name);
        if (!data)
            reader.error("unknown path constraint \"" + name + "\"");
        const int index = indexIn(reader.data.pathConstraints, data);
        json::requireObject(timelineMap, "path constraint timelines");
        for (const auto& [type, value] : timelineMap.items()) {
            const std::string what = "path constraint \"" + name + "\" " + type;
            const Json& list = reader.keys(value, what);
            if (list.empty())
                continue;
            const auto keyTimes = reader.times(list, what);
            const int count = static_cast<int>(list.size());
            if (type == "position" || type == "spacing") {
                auto timeline = std::make_unique<ConstraintValueTimeline>(
                    count, type == "position" ? ConstraintValue::pathPosition : ConstraintValue::pathSpacing, index);
                reader.readCurves(*timeline, list, keyTimes, 1,
                                  [&](const Json& key, float* out) { out[0] = json::readFloat(key, "value", 0.0f); },
                                  what);
                reader.add(std::move(timeline));
            } else if (type == "mix") {
                auto timeline = std::make_unique<ConstraintValueTimeline>(count, ConstraintValue::pathMixes, index);
                reader.readCurves(*timeline, list, keyTimes, 3,
                                  [&](const Json& key, float* out) {
                                      out[0] = json::readFloat(key, "mixRotate", 1.0f);
                                      out[1] = json::readFloat(key, "mixX", 1.0f);
                                      out[2] = json::readFloat(key, "mixY", out[1]);
                                  },
                                  what);
                reader.add(std::move(timeline));
            } else {
                reader.error("unknown path constraint timeline \"" + type + "\"");
            }
        }
    }
}

void readPhysicsTimelines(Reader& reader, const Json& map)
{
    json::requireObject(map, "\"physics\" of an animation");
    for (const auto& [name, timelineMap] : map.items()) {
        // The empty name keys every physics constraint that follows the skeleton-wide values.
        int index = -1;
        if (!name.empty()) {
            const auto* data = reader.data.findPhysicsConstraint(name);
            if (!data)
                reader.error("unknown physics constraint \"" + name + "\"");
            index = indexIn(reader.data.physicsConstraints, data);
        }
        json::requireObject(timelineMap, "physics constraint timelines");
        for (const auto& [type, value] : timelineMap.items()) {
            const std::string what = "physics constraint \"" + name + "\" " + type;
            const Json& list = reader.keys(value, what);
            if (list.empty())
                continue;
            const auto keyTimes = reader.times(list, what);
            const int count = static_cast<int>(list.size());
            if (type == "reset") {
                auto timeline = std::make_unique<PhysicsResetTimeline>(count, index);
                for (int k = 0; k < count; ++k)
                    timeline->setFrame(k, keyTimes[static_cast<std::size_t>(k)]);
                reader.add(std::move(timeline));
                continue;
            }
            static const std::pair<const char*, ConstraintValue> kinds[] = {
                {"inertia", ConstraintValue::physicsInertia}, {"strength", ConstraintValue::physicsStrength},
                {"damping", ConstraintValue::physicsDamping}, {"mass", ConstraintValue::physicsMass},
                {"wind", ConstraintValue::physicsWind},       {"gravity", ConstraintValue::physicsGravity},
                {"mix", ConstraintValue::physicsMix},
            };
            const ConstraintValue* kind = nullptr;
            for (const auto& [text, candidate] : kinds) {
                if (type == text)
                    kind = &candidate;
            }
            if (!kind)
                reader.error("unknown physics constraint timeline \"" + type + "\"");
            auto timeline = std::make_unique<ConstraintValueTimeline>(count, *kind, index);
            reader.readCurves(*timeline, list, keyTimes, 1,
                              [&](const Json& key, float* out) { out[0] = json::readFloat(key, "value", 0.0f); },
                              what);
            reader.add(std::move(timeline));
        }
    }
}

bool isVertexType(AttachmentType type)
{
    return type == AttachmentType::mesh || type == AttachmentType::boundingBox || type == AttachmentType::clipping
        || type == AttachmentType::path;
}

void readDeform(Reader& reader, const Json& list, const std::vector<float>& keyTimes, int slot,
                const VertexAttachment& attachment, const std::string& what)
{
    const std::size_t length = DeformTimeline::deformLength(attachment);
    const bool weighted = !attachment.bones.empty();
    const int count = static_cast<int>(list.size());
    reader.spend(length, list.size(), what);
    auto timeline = std::make_unique<DeformTimeline>(count, slot, attachment);
    std::vector<std::vector<float>> frames(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const Json& key = list[static_cast<std::size_t>(k)];
        std::vector<float> deform(length, 0.0f);
        json::NumberList vertices;
        if (json::findNumberList(key, "vertices", vertices)) {
            const int offset = json::readInt(key, "offset", 0);
            if (offset < 0 || static_cast<std::size_t>(offset) > length || vertices.size() > length - offset)
                reader.error(what + " has vertices outside the attachment");
            for (std::size_t i = 0; i < vertices.size(); ++i)
                deform[static_cast<std::size_t>(offset) + i] = vertices.toFloat(i, "vertices");
        }
        // Unweighted keys are stored as positions, weighted ones as offsets.
        if (!weighted) {
            for (std::size_t i = 0; i < length; ++i)
                deform[i] += attachment.vertices[i];
        }
        frames[static_cast<std::size_t>(k)] = std::move(deform);
    }
    for (int k = 0; k < count; ++k)
        timeline->setFrame(k, keyTimes[static_cast<std::size_t>(k)], std::move(frames[static_cast<std::size_t>(k)]));
    // The deform curve runs from 0 to 1 between keys.
    for (int k = 0; k + 1 < count; ++k) {
        const Json& key = list[static_cast<std::size_t>(k)];
        const auto curve = key.find("curve");
        if (curve == key.end())
            continue;
        if (curve->is_string()) {
            if (curve->get_ref<const std::string&>() != "stepped")
                reader.error(what + " has an unknown curve");
            timeline->setStepped(k);
            continue;
        }
        if (!curve->is_array() || curve->size() != 4)
            reader.error(what + " has a curve of the wrong size");
        timeline->setBezier(k, 0, keyTimes[static_cast<std::size_t>(k)], 0.0f, json::toFloat((*curve)[0], "curve"),
                            json::toFloat((*curve)[1], "curve"), json::toFloat((*curve)[2], "curve"),
                            json::toFloat((*curve)[3], "curve"), keyTimes[static_cast<std::size_t>(k + 1)], 1.0f);
    }
    reader.add(std::move(timeline));
}

bool hasSequence(const Attachment& attachment)
{
    if (attachment.type() == AttachmentType::region)
        return static_cast<const RegionAttachment&>(attachment).sequence.has_value();
    if (attachment.type() == AttachmentType::mesh)
        return static_cast<const MeshAttachment&>(attachment).sequence.has_value();
    return false;
}

void readAttachmentTimelines(Reader& reader, const Json& map)
{
    json::requireObject(map, "\"attachments\" of an animation");
    for (const auto& [skinName, slotMap] : map.items()) {
        const Skin* skin = reader.data.findSkin(skinName);
        if (!skin)
            reader.error("unknown skin \"" + skinName + "\"");
        json::requireObject(slotMap, "skin timelines");
        for (const auto& [slotName, attachments] : slotMap.items()) {
            const int slot = slotIndex(reader.data, slotName, reader);
            json::requireObject(attachments, "slot attachment timelines");
            for (const auto& [attachmentName, timelineMap] : attachments.items()) {
                const Attachment* attachment = skin->getAttachment(slot, attachmentName);
                if (!attachment)
                    reader.error("unknown attachment \"" + attachmentName + "\" in slot \"" + slotName + "\"");
                json::requireObject(timelineMap, "attachment timelines");
                for (const auto& [type, value] : timelineMap.items()) {
                    const std::string what = "attachment \"" + attachmentName + "\" " + type;
                    const Json& list = reader.keys(value, what);
                    if (list.empty())
                        continue;
                    const auto keyTimes = reader.times(list, what);
                    if (type == "deform") {
                        if (!isVertexType(attachment->type()))
                            reader.error(what + " keys an attachment without vertices");
                        readDeform(reader, list, keyTimes, slot, static_cast<const VertexAttachment&>(*attachment), what);
                    } else if (type == "sequence") {
                        if (!hasSequence(*attachment))
                            reader.error(what + " keys an attachment without a sequence");
                        const int count = static_cast<int>(list.size());
                        auto timeline = std::make_unique<SequenceTimeline>(count, slot, *attachment);
                        for (int k = 0; k < count; ++k) {
                            const Json& key = list[static_cast<std::size_t>(k)];
                            const int index = json::readInt(key, "index", 0);
                            if (index < 0 || index > (1 << 20))
                                reader.error(what + " has an index out of range");
                            const float delay = json::readFloat(key, "delay", 0.0f);
                            if (delay < 0.0f)
                                reader.error(what + " has a negative delay");
                            timeline->setFrame(k, keyTimes[static_cast<std::size_t>(k)],
                                               parseSequenceMode(json::readString(key, "mode", "hold"), reader), index,
                                               delay);
                        }
                        reader.add(std::move(timeline));
                    } else {
                        reader.error("unknown attachment timeline \"" + type + "\"");
                    }
                }
            }
        }
    }
}

void readDrawOrder(Reader& reader, const Json& value)
{
    const Json& list = reader.keys(value, "drawOrder");
    if (list.empty())
        return;
    const auto keyTimes = reader.times(list, "drawOrder");
    const int slotCount = static_cast<int>(reader.data.slotList.size());
    const int count = static_cast<int>(list.size());
    reader.spend(static_cast<std::size_t>(slotCount), list.size(), "drawOrder");
    auto timeline = std::make_unique<DrawOrderTimeline>(count, slotCount);
    for (int k = 0; k < count; ++k) {
        const Json* offsets = json::findArray(list[static_cast<std::size_t>(k)], "offsets");
        if (!offsets) {
            timeline->setFrame(k, keyTimes[static_cast<std::size_t>(k)], std::nullopt);
            continue;
        }
        if (offsets->size() > static_cast<std::size_t>(slotCount))
            reader.error("drawOrder has more offsets than slots");
        std::vector<int> order(static_cast<std::size_t>(slotCount), -1);
        std::vector<int> unchanged;
        unchanged.reserve(static_cast<std::size_t>(slotCount));
        int original = 0;
        for (const auto& entry : *offsets) {
            json::requireObject(entry, "drawOrder offset");
            const int slot = slotIndex(reader.data, json::requireString(entry, "slot"), reader);
            if (slot < original)
                reader.error("drawOrder offsets are not in slot order");
            while (original != slot)
                unchanged.push_back(original++);
            const int offset = json::readInt(entry, "offset", 0);
            const long long target = static_cast<long long>(original) + offset;
            if (target < 0 || target >= slotCount || order[static_cast<std::size_t>(target)] != -1)
                reader.error("drawOrder moves a slot outside the slots or onto another");
            order[static_cast<std::size_t>(target)] = original++;
        }
        while (original < slotCount)
            unchanged.push_back(original++);
        for (int i = slotCount - 1; i >= 0; --i) {
            if (order[static_cast<std::size_t>(i)] == -1) {
                order[static_cast<std::size_t>(i)] = unchanged.back();
                unchanged.pop_back();
            }
        }
        timeline->setFrame(k, keyTimes[static_cast<std::size_t>(k)], std::move(order));
    }
    reader.add(std::move(timeline));
}

void readEvents(Reader& reader, const Json& value)
{
    const Json& list = reader.keys(value, "events");
    if (list.empty())
        return;
    const auto keyTimes = reader.times(list, "events");
    const int count = static_cast<int>(list.size());
    auto timeline = std::make_unique<EventTimeline>(count);
    for (int k = 0; k < count; ++k) {
        const Json& key = list[static_cast<std::size_t>(k)];
        const std::string name = json::requireString(key, "name");
        const EventData* data = reader.data.findEvent(name);
        if (!data)
            reader.error("unknown event \"" + name + "\"");
        Event event;
        event.data = data;
        event.time = keyTimes[static_cast<std::size_t>(k)];
        event.intValue = json::readInt(key, "int", data->intValue);
        event.floatValue = json::readFloat(key, "float", data->floatValue);
        event.stringValue = json::readString(key, "string", data->stringValue);
        event.volume = json::readFloat(key, "volume", data->volume);
        event.balance = json::readFloat(key, "balance", data->balance);
        timeline->setFrame(k, std::move(event));
    }
    reader.add(std::move(timeline));
}

std::unique_ptr<Animation> readAnimation(const std::string& name, const Json& map, SkeletonData& data,
                                         std::size_t& keyedValues)
{
    json::requireObject(map, "animation \"" + name + "\"");
    Reader reader{data, name, {}, 0.0f, keyedValues};
    for (const auto& [section, value] : map.items()) {
        if (section == "bones")
            readBoneTimelines(reader, value);
        else if (section == "slots")
            readSlotTimelines(reader, value);
        else if (section == "ik")
            readIkTimelines(reader, value);
        else if (section == "transform")
            readTransformTimelines(reader, value);
        else if (section == "path")
            readPathTimelines(reader, value);
        else if (section == "physics")
            readPhysicsTimelines(reader, value);
        else if (section == "attachments")
            readAttachmentTimelines(reader, value);
        else if (section == "drawOrder")
            readDrawOrder(reader, value);
        else if (section == "events")
            readEvents(reader, value);
        else
            reader.error("unknown section \"" + section + "\"");
        if (reader.timelines.size() > json::kMaxCount)
            reader.error("has too many timelines");
    }
    return std::make_unique<Animation>(name, std::move(reader.timelines), reader.duration);
}

} // namespace

void readAnimations(const nlohmann::json& animations, SkeletonData& data)
{
    json::requireObject(animations, "\"animations\"");
    std::size_t keyedValues = 0;
    for (const auto& [name, value] : animations.items()) {
        if (data.findAnimation(name))
            fail("animation \"" + name + "\" is defined twice");
        data.animations.push_back(readAnimation(name, value, data, keyedValues));
    }
}

} // namespace plumora::skeletal
