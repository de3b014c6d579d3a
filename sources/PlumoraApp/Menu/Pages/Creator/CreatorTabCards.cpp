#include "PlumoraApp/Menu/Pages/Creator/CreatorTabCards.h"

namespace plumora {

QList<CreatorTabCard> creatorTabCards()
{
    return {
        {QStringLiteral("delay"), QStringLiteral("Delay"), QStringLiteral("Trigger Delay"),
         QStringLiteral("Every trigger below waits this long before firing, so you can close this menu and "
                        "start recording. Stop buttons stay instant.")},
        {QStringLiteral("animations"), QStringLiteral("Animations"), QStringLiteral("Play a One-Shot Clip"),
         QStringLiteral("Every non-phase clip in the loaded skeleton. Plays on the desktop companion even "
                        "while this menu is open.")},
        {QStringLiteral("events"), QStringLiteral("Events"), QStringLiteral("Trigger an Event"),
         QStringLiteral("The active companion's special events and gags.")},
        {QStringLiteral("activities"), QStringLiteral("Activities"), QStringLiteral("Run an Activity"),
         QStringLiteral("Plays phase 1 into the phase 2 loop with its variations, forever — press Stop to "
                        "wind down through phase 3.")},
        {QStringLiteral("mobility"), QStringLiteral("Mobility"), QStringLiteral("Send It Somewhere"),
         QStringLiteral("Walk, trot, or run to a spot on the floor — or jump and leap onto an open window's "
                        "top edge. The move keeps performing while this menu is open.")},
        {QStringLiteral("message"), QStringLiteral("Message"), QStringLiteral("Make It Say Something"),
         QStringLiteral("Shows the speech bubble and speaks the line with the talking beat and lip sync "
                        "(silent lip-synced bubble when voice is off).")},
        {QStringLiteral("queue"), QStringLiteral("Queue"), QStringLiteral("Play a Sequence"),
         QStringLiteral("Chain animations, events, activities, and moves, then Play performs them in order. "
                        "Queued activities hold their loop ~10s before exiting through phase 3.")},
    };
}

} // namespace plumora
