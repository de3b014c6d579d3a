#include "PlumoraSkeletalRuntime/AnimationJson.h"

#include "PlumoraSkeletalRuntime/AnimationJsonReader.h"
#include "PlumoraSkeletalRuntime/BoneTimelines.h"
#include "PlumoraSkeletalRuntime/ConstraintTimelines.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonJsonReader.h"
#include "PlumoraSkeletalRuntime/SlotTimelines.h"

#include <QString>

#include <algorithm>
#include <unordered_set>

namespace plumora::skeletal {
namespace {

using json::fail;

// Deform and draw order keys copy whole vertex and slot arrays; a small file must not be able to
// ask for gigabytes.
constexpr std::size_t kMaxKeyedValues = std::size_t{1} << 24;

template <typename List, typename Item> int indexIn(const List& list, const Item* item)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string describe(std::string_view kind, std::string_view name, std::string_view type = {})
{
    std::string what = std::string(kind) + " \"" + std::string(name) + "\"";
    if (!type.empty()) {
        what += " " + std::string(type);
    }
    return what;
}

} // namespace

void AnimationJsonReader::error(const std::string& what) const
{
    fail("animation \"" + m_name + "\": " + what);
}

void AnimationJsonReader::spend(std::size_t perKey, std::size_t keys, const std::string& what)
{
    if (perKey != 0 && keys > (kMaxKeyedValues - m_keyedValues) / perKey) {
        error(what + " needs too many keyed values");
    }
    m_keyedValues += perKey * keys;
}

void AnimationJsonReader::add(std::unique_ptr<Timeline> timeline)
{
    m_duration = std::max(m_duration, timeline->duration());
    m_timelines.push_back(std::move(timeline));
}

std::unique_ptr<Animation> AnimationJsonReader::read(std::string name, json::Object map)
{
    // The format's order, whatever order the file lists the sections in: slots (attachments
    // switched in) before bones and constraints, and attachment timelines (deform, sequence)
    // after them, so a mesh switched in by this animation is deformed in the same frame.
    using Section = void (AnimationJsonReader::*)(json::Value);
    static const std::pair<std::string_view, Section> sections[] = {
        {"slots", &AnimationJsonReader::readSlots},
        {"bones", &AnimationJsonReader::readBones},
        {"ik", &AnimationJsonReader::readIk},
        {"transform", &AnimationJsonReader::readTransform},
        {"path", &AnimationJsonReader::readPath},
        {"physics", &AnimationJsonReader::readPhysics},
        {"attachments", &AnimationJsonReader::readAttachments},
        {"drawOrder", &AnimationJsonReader::readDrawOrder},
        {"events", &AnimationJsonReader::readEvents},
    };
    constexpr std::size_t kSections = std::size(sections);
    m_name = std::move(name);
    m_timelines.clear();
    m_duration = 0.0f;
    json::Value values[kSections];
    bool present[kSections] = {};
    for (const auto field : map) {
        const auto it = std::find_if(std::begin(sections), std::end(sections),
                                     [&](const auto& section) { return section.first == field.key; });
        if (it == std::end(sections)) {
            error("unknown section \"" + std::string(field.key) + "\"");
        }
        const auto index = static_cast<std::size_t>(it - std::begin(sections));
        values[index] = field.value;
        present[index] = true;
    }
    for (std::size_t i = 0; i < kSections; ++i) {
        if (present[i]) {
            (this->*sections[i].second)(values[i]);
        }
        if (m_timelines.size() > json::kMaxCount) {
            error("has too many timelines");
        }
    }
    return std::make_unique<Animation>(m_name, std::move(m_timelines), m_duration);
}

bool AnimationJsonReader::readKeys(json::Value value, const std::string& what)
{
    json::Array list;
    if (value.get(list) != simdjson::SUCCESS) {
        error(what + " is not a list of keys");
    }
    if (list.size() > json::kMaxCount) {
        error(what + " has too many keys");
    }
    m_keys.clear();
    m_times.clear();
    for (const json::Value item : list) {
        json::Object key;
        if (item.get(key) != simdjson::SUCCESS) {
            error(what + " has a key that is not an object");
        }
        // Key times must not run backwards: lookups search them.
        const float time = json::readFloat(key, "time", 0.0f);
        if (!m_times.empty() && time < m_times.back()) {
            error(what + " has keys out of time order");
        }
        m_keys.push_back(key);
        m_times.push_back(time);
    }
    return !m_keys.empty();
}

void AnimationJsonReader::readCurve(CurveTimeline& timeline, int frame, int channels, const float* v0,
                                    const float* v1, const std::string& what)
{
    json::Value curve;
    if (!json::find(m_keys[static_cast<std::size_t>(frame)], "curve", curve)) {
        return;
    }
    if (std::string_view name; curve.get(name) == simdjson::SUCCESS) {
        if (name != "stepped") {
            error(what + " has an unknown curve");
        }
        timeline.setStepped(frame);
        return;
    }
    json::Array points;
    if (curve.get(points) != simdjson::SUCCESS || points.size() != static_cast<std::size_t>(channels) * 4) {
        error(what + " has a curve of the wrong size");
    }
    const float t0 = m_times[static_cast<std::size_t>(frame)];
    const float t1 = m_times[static_cast<std::size_t>(frame) + 1];
    float handles[4];
    int i = 0;
    for (const json::Value point : points) {
        handles[i % 4] = json::toFloat(point, "curve");
        if (++i % 4 == 0) {
            const int c = i / 4 - 1;
            timeline.setBezier(frame, c, t0, v0[c], handles[0], handles[1], handles[2], handles[3], t1,
                               v1[c]);
        }
    }
}

// Reads `channels` values per key with `valuesOf`, then the curves between them.
template <typename Fill>
void AnimationJsonReader::readCurveValues(CurveTimeline& timeline, int channels, Fill valuesOf,
                                          const std::string& what)
{
    const int count = keyCount();
    const auto stride = static_cast<std::size_t>(channels);
    m_values.resize(static_cast<std::size_t>(count) * stride);
    for (int k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        valuesOf(m_keys[at], &m_values[at * stride]);
        timeline.setFrameTime(k, m_times[at]);
        for (int c = 0; c < channels; ++c) {
            timeline.setFrameValue(k, c, m_values[at * stride + static_cast<std::size_t>(c)]);
        }
    }
    for (int k = 0; k + 1 < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        readCurve(timeline, k, channels, &m_values[at * stride], &m_values[(at + 1) * stride], what);
    }
}

int AnimationJsonReader::boneIndex(std::string_view name) const
{
    const BoneData* bone = m_data.findBone(name);
    if (!bone) {
        error("unknown bone \"" + std::string(name) + "\"");
    }
    return bone->index;
}

int AnimationJsonReader::slotIndex(std::string_view name) const
{
    const SlotData* slot = m_data.findSlot(name);
    if (!slot) {
        error("unknown slot \"" + std::string(name) + "\"");
    }
    return slot->index;
}

Color AnimationJsonReader::colorOf(json::Object key, std::string_view name, bool hasAlpha) const
{
    json::Value value;
    std::string_view text;
    if (!json::find(key, name, value) || value.get(text) != simdjson::SUCCESS) {
        error("a colour key lacks \"" + std::string(name) + "\"");
    }
    if (text.size() != (hasAlpha ? 8u : 6u)) {
        error("colour \"" + std::string(text) + "\" has the wrong length");
    }
    return json::parseColor(text, hasAlpha);
}

void AnimationJsonReader::readSlots(json::Value value)
{
    for (const auto slotField : json::toObject(value, "\"slots\" of an animation")) {
        const int slot = slotIndex(slotField.key);
        for (const auto field : json::toObject(slotField.value, "slot timelines")) {
            const std::string what = describe("slot", slotField.key, field.key);
            if (readKeys(field.value, what)) {
                readSlotTimeline(slot, field.key, what);
            }
        }
    }
}

void AnimationJsonReader::readSlotTimeline(int slot, std::string_view type, const std::string& what)
{
    if (type == "attachment") {
        auto timeline = std::make_unique<AttachmentTimeline>(keyCount(), slot);
        for (int k = 0; k < keyCount(); ++k) {
            const auto at = static_cast<std::size_t>(k);
            timeline->setFrame(k, m_times[at], json::readString(m_keys[at], "name", ""));
        }
        add(std::move(timeline));
        return;
    }
    static const std::pair<std::string_view, SlotColorKind> kinds[] = {
        {"rgba", SlotColorKind::rgba},   {"rgb", SlotColorKind::rgb},   {"alpha", SlotColorKind::alpha},
        {"rgba2", SlotColorKind::rgba2}, {"rgb2", SlotColorKind::rgb2},
    };
    const auto it = std::find_if(std::begin(kinds), std::end(kinds),
                                 [&](const auto& kind) { return kind.first == type; });
    if (it == std::end(kinds)) {
        error("unknown slot timeline \"" + std::string(type) + "\"");
    }
    const SlotColorKind kind = it->second;
    auto timeline = std::make_unique<SlotColorTimeline>(keyCount(), slot, kind);
    readCurveValues(
        *timeline, SlotColorTimeline::channelCount(kind),
        [&](json::Object key, float* out) {
            if (kind == SlotColorKind::alpha) {
                out[0] = json::readFloat(key, "value", 0.0f);
                return;
            }
            const bool twoColour = kind == SlotColorKind::rgba2 || kind == SlotColorKind::rgb2;
            const bool alpha = kind == SlotColorKind::rgba || kind == SlotColorKind::rgba2;
            const Color light = colorOf(key, twoColour ? "light" : "color", alpha);
            int i = 0;
            out[i++] = light.r;
            out[i++] = light.g;
            out[i++] = light.b;
            if (alpha) {
                out[i++] = light.a;
            }
            if (twoColour) {
                const Color dark = colorOf(key, "dark", false);
                out[i++] = dark.r;
                out[i++] = dark.g;
                out[i++] = dark.b;
            }
        },
        what);
    add(std::move(timeline));
}

void AnimationJsonReader::readBones(json::Value value)
{
    for (const auto boneField : json::toObject(value, "\"bones\" of an animation")) {
        const int bone = boneIndex(boneField.key);
        for (const auto field : json::toObject(boneField.value, "bone timelines")) {
            const std::string what = describe("bone", boneField.key, field.key);
            if (readKeys(field.value, what)) {
                readBoneTimeline(bone, field.key, what);
            }
        }
    }
}

void AnimationJsonReader::readBoneTimeline(int bone, std::string_view type, const std::string& what)
{
    if (type == "inherit") {
        auto timeline = std::make_unique<InheritTimeline>(keyCount(), bone);
        for (int k = 0; k < keyCount(); ++k) {
            const auto at = static_cast<std::size_t>(k);
            const std::string_view name = json::readText(m_keys[at], "inherit", "normal");
            const auto inherit = inheritNamed(name);
            if (!inherit) {
                error("unknown inherit mode \"" + std::string(name) + "\"");
            }
            timeline->setFrame(k, m_times[at], static_cast<int>(*inherit));
        }
        add(std::move(timeline));
        return;
    }
    struct Kind
    {
        std::string_view name;
        BoneChannel first;
        BoneChannel second;
        int channels;
        float defaultValue;
        // Translations are lengths and take the load's scale.
        bool length;
    };
    static const Kind kinds[] = {
        {"rotate", BoneChannel::rotate, BoneChannel::rotate, 1, 0.0f, false},
        {"translate", BoneChannel::x, BoneChannel::y, 2, 0.0f, true},
        {"translatex", BoneChannel::x, BoneChannel::x, 1, 0.0f, true},
        {"translatey", BoneChannel::y, BoneChannel::y, 1, 0.0f, true},
        {"scale", BoneChannel::scaleX, BoneChannel::scaleY, 2, 1.0f, false},
        {"scalex", BoneChannel::scaleX, BoneChannel::scaleX, 1, 1.0f, false},
        {"scaley", BoneChannel::scaleY, BoneChannel::scaleY, 1, 1.0f, false},
        {"shear", BoneChannel::shearX, BoneChannel::shearY, 2, 0.0f, false},
        {"shearx", BoneChannel::shearX, BoneChannel::shearX, 1, 0.0f, false},
        {"sheary", BoneChannel::shearY, BoneChannel::shearY, 1, 0.0f, false},
    };
    const auto it =
        std::find_if(std::begin(kinds), std::end(kinds), [&](const Kind& kind) { return kind.name == type; });
    if (it == std::end(kinds)) {
        error("unknown bone timeline \"" + std::string(type) + "\"");
    }
    const Kind& kind = *it;
    auto timeline = kind.channels == 1
                        ? std::make_unique<BoneTimeline>(keyCount(), bone, kind.first)
                        : std::make_unique<BoneTimeline>(keyCount(), bone, kind.first, kind.second);
    const float fallback = kind.defaultValue;
    const float scale = kind.length ? m_scale : 1.0f;
    if (kind.channels == 1) {
        readCurveValues(
            *timeline, 1,
            [&](json::Object key, float* out) { out[0] = json::readFloat(key, "value", fallback) * scale; },
            what);
    } else {
        readCurveValues(
            *timeline, 2,
            [&](json::Object key, float* out) {
                out[0] = json::readFloat(key, "x", fallback) * scale;
                out[1] = json::readFloat(key, "y", fallback) * scale;
            },
            what);
    }
    add(std::move(timeline));
}

void AnimationJsonReader::readIk(json::Value value)
{
    for (const auto field : json::toObject(value, "\"ik\" of an animation")) {
        const auto* data = m_data.findIkConstraint(field.key);
        if (!data) {
            error("unknown IK constraint \"" + std::string(field.key) + "\"");
        }
        const std::string what = describe("IK constraint", field.key);
        if (!readKeys(field.value, what)) {
            continue;
        }
        auto timeline =
            std::make_unique<IkConstraintTimeline>(keyCount(), indexIn(m_data.ikConstraints, data));
        readCurveValues(
            *timeline, 2,
            [&](json::Object key, float* out) {
                out[0] = json::readFloat(key, "mix", 1.0f);
                out[1] = json::readFloat(key, "softness", 0.0f) * m_scale;
            },
            what);
        for (int k = 0; k < keyCount(); ++k) {
            const json::Object key = m_keys[static_cast<std::size_t>(k)];
            timeline->setStepData(k, json::readBool(key, "bendPositive", true) ? 1 : -1,
                                  json::readBool(key, "compress", false),
                                  json::readBool(key, "stretch", false));
        }
        add(std::move(timeline));
    }
}

void AnimationJsonReader::readTransform(json::Value value)
{
    for (const auto field : json::toObject(value, "\"transform\" of an animation")) {
        const auto* data = m_data.findTransformConstraint(field.key);
        if (!data) {
            error("unknown transform constraint \"" + std::string(field.key) + "\"");
        }
        const std::string what = describe("transform constraint", field.key);
        if (!readKeys(field.value, what)) {
            continue;
        }
        auto timeline = std::make_unique<ConstraintValueTimeline>(keyCount(), ConstraintValue::transformMixes,
                                                                  indexIn(m_data.transformConstraints, data));
        readCurveValues(
            *timeline, 6,
            [&](json::Object key, float* out) {
                out[0] = json::readFloat(key, "mixRotate", 1.0f);
                out[1] = json::readFloat(key, "mixX", 1.0f);
                out[2] = json::readFloat(key, "mixY", out[1]);
                out[3] = json::readFloat(key, "mixScaleX", 1.0f);
                out[4] = json::readFloat(key, "mixScaleY", out[3]);
                out[5] = json::readFloat(key, "mixShearY", 1.0f);
            },
            what);
        add(std::move(timeline));
    }
}

void AnimationJsonReader::readPath(json::Value value)
{
    for (const auto constraintField : json::toObject(value, "\"path\" of an animation")) {
        const auto* data = m_data.findPathConstraint(constraintField.key);
        if (!data) {
            error("unknown path constraint \"" + std::string(constraintField.key) + "\"");
        }
        const int index = indexIn(m_data.pathConstraints, data);
        for (const auto field : json::toObject(constraintField.value, "path constraint timelines")) {
            const std::string what = describe("path constraint", constraintField.key, field.key);
            if (readKeys(field.value, what)) {
                readPathTimeline(index, field.key, what);
            }
        }
    }
}

void AnimationJsonReader::readPathTimeline(int index, std::string_view type, const std::string& what)
{
    const PathConstraintData& data = *m_data.pathConstraints[static_cast<std::size_t>(index)];
    if (type == "position" || type == "spacing") {
        const bool position = type == "position";
        // Fixed positions and length spacings are lengths, like the setup values.
        const bool length =
            position ? data.positionMode == PositionMode::fixed
                     : data.spacingMode == SpacingMode::length || data.spacingMode == SpacingMode::fixed;
        const float scale = length ? m_scale : 1.0f;
        auto timeline = std::make_unique<ConstraintValueTimeline>(
            keyCount(), position ? ConstraintValue::pathPosition : ConstraintValue::pathSpacing, index);
        readCurveValues(
            *timeline, 1,
            [&](json::Object key, float* out) { out[0] = json::readFloat(key, "value", 0.0f) * scale; },
            what);
        add(std::move(timeline));
    } else if (type == "mix") {
        auto timeline =
            std::make_unique<ConstraintValueTimeline>(keyCount(), ConstraintValue::pathMixes, index);
        readCurveValues(
            *timeline, 3,
            [&](json::Object key, float* out) {
                out[0] = json::readFloat(key, "mixRotate", 1.0f);
                out[1] = json::readFloat(key, "mixX", 1.0f);
                out[2] = json::readFloat(key, "mixY", out[1]);
            },
            what);
        add(std::move(timeline));
    } else {
        error("unknown path constraint timeline \"" + std::string(type) + "\"");
    }
}

void AnimationJsonReader::readPhysics(json::Value value)
{
    for (const auto constraintField : json::toObject(value, "\"physics\" of an animation")) {
        // The empty name keys every physics constraint that follows the skeleton-wide values.
        int index = -1;
        if (!constraintField.key.empty()) {
            const auto* data = m_data.findPhysicsConstraint(constraintField.key);
            if (!data) {
                error("unknown physics constraint \"" + std::string(constraintField.key) + "\"");
            }
            index = indexIn(m_data.physicsConstraints, data);
        }
        for (const auto field : json::toObject(constraintField.value, "physics constraint timelines")) {
            const std::string what = describe("physics constraint", constraintField.key, field.key);
            if (readKeys(field.value, what)) {
                readPhysicsTimeline(index, field.key, what);
            }
        }
    }
}

void AnimationJsonReader::readPhysicsTimeline(int index, std::string_view type, const std::string& what)
{
    if (type == "reset") {
        auto timeline = std::make_unique<PhysicsResetTimeline>(keyCount(), index);
        for (int k = 0; k < keyCount(); ++k) {
            timeline->setFrame(k, m_times[static_cast<std::size_t>(k)]);
        }
        add(std::move(timeline));
        return;
    }
    static const std::pair<std::string_view, ConstraintValue> kinds[] = {
        {"inertia", ConstraintValue::physicsInertia}, {"strength", ConstraintValue::physicsStrength},
        {"damping", ConstraintValue::physicsDamping}, {"mass", ConstraintValue::physicsMass},
        {"wind", ConstraintValue::physicsWind},       {"gravity", ConstraintValue::physicsGravity},
        {"mix", ConstraintValue::physicsMix},
    };
    const auto it = std::find_if(std::begin(kinds), std::end(kinds),
                                 [&](const auto& kind) { return kind.first == type; });
    if (it == std::end(kinds)) {
        error("unknown physics constraint timeline \"" + std::string(type) + "\"");
    }
    auto timeline = std::make_unique<ConstraintValueTimeline>(keyCount(), it->second, index);
    readCurveValues(
        *timeline, 1, [&](json::Object key, float* out) { out[0] = json::readFloat(key, "value", 0.0f); },
        what);
    add(std::move(timeline));
}

namespace {

// Clip names are kept in Unicode normal form C, as pack manifests are, so a name typed with a
// combining accent and one with the precomposed letter name the same clip.
std::string composedAnimationName(std::string_view name)
{
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(name);
    return QString::fromUtf8(name.data(), qsizetype(name.size()))
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

} // namespace

void readAnimations(simdjson::dom::object animations, SkeletonData& data, float scale)
{
    AnimationJsonReader reader(data, scale);
    std::unordered_set<std::string> names;
    for (const auto field : animations) {
        std::string name = composedAnimationName(field.key);
        if (!names.insert(name).second) {
            fail("animation \"" + name + "\" is defined twice");
        }
        const json::Object map = json::toObject(field.value, describe("animation", field.key));
        data.animations.push_back(reader.read(std::move(name), map));
    }
}

} // namespace plumora::skeletal
