#include "packgen/PopcornBucket.h"

#include "packgen/ArtStrokes.h"
#include "packgen/CharacterRig.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plumora::packgen {

namespace {

constexpr double bucketWidth = 50, bucketHeight = 58; // the drawing's own units
constexpr double bucketScale = 1.3;                   // skeleton units per drawing unit
constexpr double outlineWidth = 3.2 / bucketScale;    // the figure's own outline, once scaled

void drawBucket(QPainter& p, const Palette& palette)
{
    const double w = bucketWidth, h = bucketHeight;
    const QColor stripe(226, 74, 74);
    const QColor paper(255, 248, 236);
    const QColor corn(255, 238, 190);

    // Puffs heaped above the rim, drawn first so the rim cuts across them.
    const QPointF puffs[] = {{12, 22}, {22, 15}, {33, 14}, {41, 21}, {17, 10}, {28, 7}, {37, 9}, {26, 20}};
    for (const QPointF& at : puffs) {
        QPainterPath puff;
        puff.addEllipse(at, 7.2, 6.6);
        p.setPen(Qt::NoPen);
        p.setBrush(softShade(corn, puff.boundingRect()));
        p.drawPath(puff);
        p.setBrush(Qt::NoBrush);
        p.setPen(outlinePen(palette, 2.2 / bucketScale));
        p.drawPath(puff);
    }
    // A few kernels toasted golden.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 192, 96));
    for (const QPointF& at : {QPointF(20, 12), QPointF(35, 17), QPointF(27, 5)})
        p.drawEllipse(at, 2.2, 1.8);

    // The tapered bucket, red and white stripes, a rolled rim on top.
    QPainterPath cup;
    cup.moveTo(4, 24);
    cup.lineTo(w - 4, 24);
    cup.lineTo(w - 10, h - 3);
    cup.quadTo(w / 2, h, 10, h - 3);
    cup.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(softShade(paper, cup.boundingRect()));
    p.drawPath(cup);
    p.save();
    p.setClipPath(cup);
    p.setBrush(stripe);
    for (int i = 0; i < 3; ++i) {
        // Each stripe narrows with the bucket toward the bottom.
        const double top = 6 + i * 14.5, bottom = 11 + i * 11;
        QPolygonF band{{top, 24}, {top + 7.5, 24}, {bottom + 6, h}, {bottom, h}};
        p.drawPolygon(band);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(palette, outlineWidth));
    p.drawPath(cup);

    QPainterPath rim;
    rim.addRoundedRect(QRectF(2, 21, w - 4, 8), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(softShade(paper, rim.boundingRect()));
    p.drawPath(rim);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(palette, outlineWidth));
    p.drawPath(rim);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(9, 32, 6, 12));
}

void keyBucket(Clip& clip, double time, bool shown)
{
    auto& keys = clip.slots[popcornBucketSlot].attachment;
    keys.push_back({time, shown ? std::optional<std::string>(popcornBucketSlot) : std::nullopt});
}

} // namespace

ArtPart drawPopcornBucket(const PackDescription& d)
{
    const double width = bucketWidth * bucketScale, height = bucketHeight * bucketScale;
    const int pw = int(std::ceil(width * d.textureScale));
    const int ph = int(std::ceil(height * d.textureScale));
    QImage image(pw, ph, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(pw / bucketWidth, ph / bucketHeight);
        drawBucket(p, d.palette);
    }
    return {popcornBucketSlot, image, width, height};
}

void addPopcornBucket(Skeleton& rig, const std::vector<ArtPart>& parts)
{
    const auto drawn = std::find_if(parts.begin(), parts.end(),
                                    [](const ArtPart& p) { return p.name == popcornBucketSlot; });
    if (drawn == parts.end())
        throw std::logic_error("the popcorn bucket is not drawn");
    const auto arms = std::find_if(rig.slots.begin(), rig.slots.end(),
                                   [](const SlotDef& slot) { return slot.name == "arm_L"; });
    rig.slots.insert(arms, SlotDef{popcornBucketSlot, "arm_L", "", "", ""});

    // In the paw at the arm's end, turned back upright against the arm's hold (its rest angle
    // and the popcorn pose's -40 degrees).
    RegionAttachment bucket;
    bucket.region = popcornBucketSlot;
    bucket.x = 6;
    bucket.y = -50;
    bucket.rotation = rig::armRest + 40;
    bucket.width = drawn->width;
    bucket.height = drawn->height;
    rig.skins.front().attachments[popcornBucketSlot][popcornBucketSlot] = bucket;
}

void holdPopcornBucket(Clip& clip)
{
    keyBucket(clip, 0, true);
}

void putAwayPopcornBucket(Clip& clip)
{
    const double end = clip.duration();
    keyBucket(clip, 0, true);
    keyBucket(clip, end, false);
}

} // namespace plumora::packgen
