#include "PlumoraCore/Models/PlumoraCommunityChatMessage.h"

namespace plumora {

namespace PlumoraCommunityChatChannels {

QString title(PlumoraCommunityChatChannel channel)
{
    return channel == PlumoraCommunityChatChannel::general ? QStringLiteral("Global Chat")
                                                           : QStringLiteral("Support");
}

QString subtitle(PlumoraCommunityChatChannel channel)
{
    return channel == PlumoraCommunityChatChannel::general ? QStringLiteral("Open channel")
                                                           : QStringLiteral("AI help");
}

} // namespace PlumoraCommunityChatChannels

} // namespace plumora
