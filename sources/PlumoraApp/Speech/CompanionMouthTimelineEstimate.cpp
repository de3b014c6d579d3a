#include "PlumoraApp/Speech/CompanionMouthTimelineEstimate.h"

#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"
#include "PlumoraCompanionKit/Models/CompanionTextVisemeTokenizer.h"

#include <QHash>

#include <algorithm>

namespace plumora {

namespace {

// The shortest time one viseme is shown, however fast the text is said.
constexpr double minimumSlotSeconds = 0.035;

// Keyed by the normalised name; where the pack repeats a name the first entry counts.
template <typename Entry, typename Key, typename Value>
QHash<QString, QString> firstEntryTable(const std::vector<Entry>& entries, Key key, Value value)
{
    QHash<QString, QString> table;
    for (const Entry& entry : entries) {
        const QString name = CompanionMouthManifest::normalizedName(key(entry));
        if (!table.contains(name))
            table.insert(name, value(entry));
    }
    return table;
}

} // namespace

std::optional<CompanionMouthTimeline> estimatedCompanionMouthTimeline(const QString& text,
                                                                      const CompanionMouthManifest& mouth,
                                                                      double audioDuration)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::vector<CompanionTextVisemeSlot> slotList = CompanionTextVisemeTokenizer::visemeSlots(trimmed);
    if (slotList.empty())
        return std::nullopt;

    const auto shapeForViseme = firstEntryTable(
        mouth.textVisemeMap, [](const auto& entry) { return entry.viseme; },
        [](const auto& entry) { return CompanionMouthManifest::normalizedName(entry.shape); });
    const auto animationForShape = firstEntryTable(
        mouth.shapes, [](const auto& entry) { return entry.shape; },
        [](const auto& entry) { return entry.animation; });

    const double total = std::max(estimatedCompanionSpeechDuration(trimmed), audioDuration);
    const double slotSeconds = std::max(total / double(slotList.size()), minimumSlotSeconds);

    CompanionMouthTimeline timeline{.text = trimmed, .cues = {}};
    QString previousShape;
    std::optional<QString> previousAnimation;
    bool anyAnimation = false;
    for (size_t index = 0; index < slotList.size(); ++index) {
        const CompanionTextVisemeSlot& slot = slotList[index];
        QString shape = previousShape;
        std::optional<QString> animation = previousAnimation;
        if (!slot.reusesPreviousShape) {
            shape = shapeForViseme.value(CompanionMouthManifest::normalizedName(slot.viseme));
            animation.reset();
            if (!shape.isEmpty()) {
                if (const auto found =
                        animationForShape.constFind(CompanionMouthManifest::normalizedName(shape));
                    found != animationForShape.constEnd()) {
                    animation = *found;
                    anyAnimation = true;
                }
            }
        }
        const double start = double(index) * slotSeconds;
        const CompanionMouthCue cue{.startTimeSeconds = start,
                                    .endTimeSeconds = std::min(start + slotSeconds, total),
                                    .viseme = slot.viseme,
                                    .shape = shape,
                                    .animationName = animation};
        if (!timeline.cues.empty() && timeline.cues.back().animationName == cue.animationName) {
            CompanionMouthCue& last = timeline.cues.back();
            last.endTimeSeconds = cue.endTimeSeconds;
            if (!cue.viseme.isEmpty())
                last.viseme = cue.viseme;
            if (!cue.shape.isEmpty())
                last.shape = cue.shape;
        } else {
            timeline.cues.push_back(cue);
        }
        previousShape = shape;
        previousAnimation = animation;
    }
    if (!anyAnimation)
        return std::nullopt;
    return timeline;
}

} // namespace plumora
