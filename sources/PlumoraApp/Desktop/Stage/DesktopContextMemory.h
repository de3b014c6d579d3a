#pragma once

#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QString>

#include <optional>

namespace plumora {

// What autonomy remembers of the user's contexts; autonomy's context monitor implements it.
// Absent: nothing remembered.
class DesktopContextMemory
{
public:
    virtual ~DesktopContextMemory() = default;
    // The newest remembered front context.
    virtual std::optional<ContextReferencePoint> lastContextReferencePoint() const = 0;
    virtual std::optional<ContextShift> latestContextShift() const = 0;
    // A short cue naming what the snapshot shows (the application or the track).
    virtual std::optional<QString> contextCue(const ContextSnapshot& snapshot) const = 0;
    // What kind of activity the snapshot shows.
    virtual CompanionContextCategory contextCategory(const ContextSnapshot& snapshot) const = 0;
};

} // namespace plumora
