#pragma once

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Models/WindowSnapTarget.h"
#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace plumora::CreatorStudioChoiceRules {

// The gags a gag pack is offered, in the gags' order: those whose performance this desktop has.
std::vector<CreatorGagEvent> offeredGagEvents();

// A clip worth offering on its own: an emotion keyword somewhere in its name, and no phase,
// loop, mouth, expression, numbered-part, onboarding or backup clip.
bool keepsAnimationChoice(const QString& animationName);
// Special-event clips a gag pack performs through a gag rather than as a plain clip.
bool isGagOwnedSpecialEventClip(const QString& animationName);

// "Notes — Shopping list · lower center (active)": the application, the window title cut to 26
// characters, where the window's top edge lies on the stage, and whether it is in front.
QString windowChoiceTitle(const WindowSnapTarget& target, const WalkablePlatform& platform,
                          double stageHeight);

// The sitting activity made from the pack's first sit variant.
ReviewedBriskoDesktopActivityDescriptor
synthesizedSittingDescriptor(const CompanionThreePhaseAnimationVariantManifest& sit,
                             const QString& companionName);
// The sleeping activity found in the pack's clip names: the smallest sleeping phase-2 loop and
// its exact "phase1" and "phase3" siblings; none when either sibling is missing.
std::optional<ReviewedBriskoDesktopActivityDescriptor>
synthesizedSleepingDescriptor(const QSet<QString>& animationNames, const QString& companionName);

// The queue row's text; clip names read as the inspector shows them.
QString queueEntryTitle(const CreatorQueueEntry& entry, const std::optional<QString>& packID);

} // namespace plumora::CreatorStudioChoiceRules
