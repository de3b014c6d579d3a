#include "packgen/PoseRenderer.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>

namespace plumora::packgen {

namespace {

double ease(double u, Curve curve)
{
    switch (curve) {
    case Curve::linear:
        return u;
    case Curve::stepped:
        return 0;
    case Curve::easeOut:
        return 1 - (1 - u) * (1 - u);
    case Curve::easeIn:
        return u * u;
    case Curve::ease:
        return u * u * (3 - 2 * u);
    }
    return u;
}

std::vector<double> sample(const std::vector<ValueKey>& keys, double time)
{
    if (time <= keys.front().time)
        return keys.front().values;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const ValueKey& a = keys[i];
        const ValueKey& b = keys[i + 1];
        if (time < b.time) {
            double u = (b.time > a.time) ? ease((time - a.time) / (b.time - a.time), a.curve) : 1;
            std::vector<double> v(a.values.size());
            for (size_t j = 0; j < v.size(); ++j)
                v[j] = a.values[j] + (b.values[j] - a.values[j]) * u;
            return v;
        }
    }
    return keys.back().values;
}

double alphaOf(const std::string& rgba)
{
    return rgba.size() >= 8 ? std::stoi(rgba.substr(6, 2), nullptr, 16) / 255.0 : 1.0;
}

double sampleAlpha(const std::vector<ColorKey>& keys, double time)
{
    if (time <= keys.front().time)
        return alphaOf(keys.front().color);
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (time < keys[i + 1].time) {
            double span = keys[i + 1].time - keys[i].time;
            double u = span > 0 ? ease((time - keys[i].time) / span, keys[i].curve) : 1;
            return alphaOf(keys[i].color) + (alphaOf(keys[i + 1].color) - alphaOf(keys[i].color)) * u;
        }
    }
    return alphaOf(keys.back().color);
}

} // namespace

PoseRenderer::PoseRenderer(const Skeleton& skeleton, const Atlas& atlas) : m_skeleton(skeleton), m_atlas(atlas) {}

QImage PoseRenderer::render(int size, const std::string& clipName, double time, const std::string& skinName) const
{
    const Clip* clip = clipName.empty() ? nullptr : m_skeleton.clip(clipName);

    // World transforms, parents first (bones are listed parents first).
    std::map<std::string, QTransform> world;
    for (const BoneDef& bone : m_skeleton.bones) {
        double x = bone.x, y = bone.y, rotation = bone.rotation, sx = bone.scaleX, sy = bone.scaleY;
        if (clip) {
            auto it = clip->bones.find(bone.name);
            if (it != clip->bones.end()) {
                if (!it->second.rotate.empty())
                    rotation += sample(it->second.rotate, time)[0];
                if (!it->second.translate.empty()) {
                    auto v = sample(it->second.translate, time);
                    x += v[0];
                    y += v[1];
                }
                if (!it->second.scale.empty()) {
                    auto v = sample(it->second.scale, time);
                    sx *= v[0];
                    sy *= v[1];
                }
            }
        }
        QTransform local;
        local.translate(x, y);
        local.rotate(rotation);
        local.scale(sx, sy);
        world[bone.name] = bone.parent.empty() ? local : local * world[bone.parent];
    }

    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    // Fit the skeleton's bounds into the picture with a small margin, y up.
    const double margin = size * 0.04;
    const double fit = std::min((size - 2 * margin) / m_skeleton.width, (size - 2 * margin) / m_skeleton.height);
    QTransform view;
    view.translate(size / 2.0, size - margin + m_skeleton.originY * fit);
    view.scale(fit, -fit);
    view.translate(-(m_skeleton.originX + m_skeleton.width / 2), 0);

    const SkinDef& skin = m_skeleton.skins.front();
    const SkinDef* worn = nullptr;
    for (const SkinDef& candidate : m_skeleton.skins) {
        if (!skinName.empty() && candidate.name == skinName)
            worn = &candidate;
    }
    for (const SlotDef& slot : m_skeleton.slots) {
        std::optional<std::string> attachmentName;
        if (!slot.attachment.empty())
            attachmentName = slot.attachment;
        double alpha = slot.color.empty() ? 1.0 : alphaOf(slot.color);
        if (clip) {
            auto it = clip->slots.find(slot.name);
            if (it != clip->slots.end()) {
                for (const AttachmentKey& key : it->second.attachment) {
                    if (key.time <= time + 1e-9)
                        attachmentName = key.name;
                }
                if (!it->second.rgba.empty())
                    alpha = sampleAlpha(it->second.rgba, time);
            }
        }
        if (!attachmentName)
            continue;
        const RegionAttachment* found = nullptr;
        for (const SkinDef* candidate : {worn, &skin}) {
            if (!candidate || found)
                continue;
            auto slotAttachments = candidate->attachments.find(slot.name);
            if (slotAttachments == candidate->attachments.end())
                continue;
            auto it = slotAttachments->second.find(*attachmentName);
            if (it != slotAttachments->second.end())
                found = &it->second;
        }
        if (!found)
            continue;
        const RegionAttachment& a = *found;
        const AtlasRegion* region = m_atlas.region(a.region);
        if (!region)
            continue;

        QTransform attachment;
        attachment.translate(a.x, a.y);
        attachment.rotate(a.rotation);
        attachment.scale(a.scaleX * a.width, a.scaleY * a.height);
        // Unit square centred on the attachment, texture rows running downward.
        attachment.scale(1, -1);
        attachment.translate(-0.5, -0.5);
        painter.setTransform(attachment * world[slot.bone] * view);
        painter.setOpacity(std::clamp(alpha, 0.0, 1.0));
        const QImage& page = m_atlas.pages[region->page].image;
        painter.drawImage(QRectF(0, 0, 1, 1), page, QRectF(region->x, region->y, region->width, region->height));
    }
    return image;
}

} // namespace plumora::packgen
