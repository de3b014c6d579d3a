#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

#include <optional>

namespace plumora {

class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class CompanionReactionPlaybacks;

// A reaction the companion acts out with its whole body on request (the chat model's "perform"
// tool): the pack's full-body clip for the intent, else its reaction playback, held long enough
// to be seen before autonomy moves on. The emote word is always kept; the figure only animates
// while it is free (not perched, not in an activity it must first leave, not lent to a gag).
// Main thread.
class CompanionReactionPerformance
{
public:
    struct Parts
    {
        CompanionAnimationServices services;
        const CompanionReactionPlaybacks& reactions;
        const CompanionDesktopActivityQueries& activities;
        CompanionConversationBeats& conversation;
    };

    explicit CompanionReactionPerformance(Parts parts);

    // How long the reaction keeps autonomy and other reactions off: none for an unknown length
    // without overlays (nothing is held then).
    static std::optional<double> holdSeconds(std::optional<double> oneShotDuration, bool loops,
                                             bool hasOverlayTracks);
    // The playback the intent is shown with.
    CompanionAnimationPlayback playback(CompanionReactionIntent intent) const;
    void perform(CompanionReactionIntent intent);

private:
    bool figureIsBusy() const;

    CompanionAnimationServices m_services;
    const CompanionReactionPlaybacks& m_reactions;
    const CompanionDesktopActivityQueries& m_activities;
    CompanionConversationBeats& m_conversation;
};

} // namespace plumora
