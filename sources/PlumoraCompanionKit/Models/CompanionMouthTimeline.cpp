#include "PlumoraCompanionKit/Models/CompanionMouthTimeline.h"

#include "PlumoraCompanionKit/Models/CompanionTextVisemeTokenizer.h"

#include <QHash>

namespace plumora::CompanionMouthTimelineBuilder {

std::optional<CompanionMouthTimeline> build(const CompanionTimedTextAlignment& alignment,
                                            const CompanionMouthManifest& mouth)
{
    if (!alignment.isValid())
        return std::nullopt;
    const QString text = alignment.text();
    const std::vector<CompanionTextVisemeSlot> visemeSlotList =
        CompanionTextVisemeTokenizer::visemeSlots(text);
    if (visemeSlotList.size() != alignment.characters.size())
        return std::nullopt;

    // Duplicate names after normalising: the first entry counts.
    QHash<QString, QString> shapeForViseme;
    for (const CompanionVisemeMappingManifest& entry : mouth.textVisemeMap) {
        const QString key = CompanionMouthManifest::normalizedName(entry.viseme);
        if (!shapeForViseme.contains(key))
            shapeForViseme.insert(key, CompanionMouthManifest::normalizedName(entry.shape));
    }
    QHash<QString, QString> animationForShape;
    for (const CompanionMouthShapeManifest& shape : mouth.shapes) {
        const QString key = CompanionMouthManifest::normalizedName(shape.shape);
        if (!animationForShape.contains(key))
            animationForShape.insert(key, shape.animation);
    }

    CompanionMouthTimeline timeline{.text = text, .cues = {}};
    QString carriedShape;
    std::optional<QString> carriedAnimation;
    bool anyAnimation = false;
    for (size_t index = 0; index < visemeSlotList.size(); ++index) {
        const double start = alignment.characterStartTimesSeconds[index];
        const double end = alignment.characterEndTimesSeconds[index];
        // Also skips times that are not numbers.
        if (!(end > start))
            continue;
        const CompanionTextVisemeSlot& slot = visemeSlotList[index];
        if (!slot.reusesPreviousShape) {
            const QString viseme = CompanionMouthManifest::normalizedName(slot.viseme);
            if (!viseme.isEmpty() && !shapeForViseme.contains(viseme))
                return std::nullopt;
            const QString shape = shapeForViseme.value(viseme);
            if (shape.isEmpty()) {
                carriedAnimation.reset();
            } else {
                const auto animation = animationForShape.constFind(shape);
                if (animation == animationForShape.constEnd())
                    return std::nullopt;
                carriedAnimation = *animation;
                anyAnimation = true;
            }
            carriedShape = shape;
        }
        CompanionMouthCue cue{.startTimeSeconds = start,
                              .endTimeSeconds = end,
                              .viseme = slot.reusesPreviousShape ? QString() : slot.viseme,
                              .shape = carriedShape,
                              .animationName = carriedAnimation};
        if (!timeline.cues.empty() && timeline.cues.back().animationName == cue.animationName) {
            CompanionMouthCue& previous = timeline.cues.back();
            previous.endTimeSeconds = cue.endTimeSeconds;
            if (!cue.viseme.isEmpty())
                previous.viseme = cue.viseme;
            if (!cue.shape.isEmpty())
                previous.shape = cue.shape;
        } else {
            timeline.cues.push_back(std::move(cue));
        }
    }
    if (!anyAnimation)
        return std::nullopt;
    return timeline;
}

} // namespace plumora::CompanionMouthTimelineBuilder
