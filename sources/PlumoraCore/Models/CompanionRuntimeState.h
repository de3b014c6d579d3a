#pragma once

#include "PlumoraCore/Models/CompanionEmotion.h"
#include "PlumoraCore/Models/CompanionPlacement.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

// The companion's live state, held in memory by the application model. It is never stored as
// a whole: the model persists the selected pack and the placement under its own keys.
struct CompanionRuntimeState
{
    // The pack chosen as the active companion; none until one is chosen.
    std::optional<QString> selectedPackID;
    CompanionPlacement activePlacement = CompanionPlacement::desktop;
    // Pettings begun.
    std::int64_t petCount = 0;
    // The last emote word applied ("idle" at start, "sleep" while a reminder keeps it resting).
    QString lastEmote;
    std::optional<ContextSnapshot> lastContext;
    // A reminder waiting to be brought up by the companion.
    std::optional<ReminderItem> queuedReminder;
    CompanionEmotionState emotion;

    CompanionRuntimeState(std::optional<QString> selectedPackID, CompanionPlacement activePlacement,
                          std::int64_t petCount, QString lastEmote,
                          std::optional<ContextSnapshot> lastContext,
                          std::optional<ReminderItem> queuedReminder, CompanionEmotionState emotion)
        : selectedPackID(std::move(selectedPackID)), activePlacement(activePlacement), petCount(petCount),
          lastEmote(std::move(lastEmote)), lastContext(std::move(lastContext)),
          queuedReminder(std::move(queuedReminder)), emotion(std::move(emotion))
    {
    }

    // The four fields without a default; no pack, context or reminder.
    CompanionRuntimeState(CompanionPlacement activePlacement, std::int64_t petCount, QString lastEmote,
                          CompanionEmotionState emotion)
        : CompanionRuntimeState(std::nullopt, activePlacement, petCount, std::move(lastEmote), std::nullopt,
                                std::nullopt, std::move(emotion))
    {
    }
};

} // namespace plumora
