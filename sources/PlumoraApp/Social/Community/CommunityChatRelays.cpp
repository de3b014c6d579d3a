#include "PlumoraApp/Social/Community/CommunityChatRelays.h"

namespace plumora {

bool CommunityChatPageRelay::communityChatPresented() const
{
    return target() && target()->communityChatPresented();
}

void CommunityChatPageRelay::setCommunityChatPresented(bool presented)
{
    if (target())
        target()->setCommunityChatPresented(presented);
}

void CommunityChatPageRelay::hideReleaseNotesAndIntegrations()
{
    if (target())
        target()->hideReleaseNotesAndIntegrations();
}

QString CommunityChatCompanionRelay::companionName() const
{
    return target() ? target()->companionName() : QString();
}

CommunityChatCompanionActivity CommunityChatCompanionRelay::companionActivity() const
{
    return target() ? target()->companionActivity() : CommunityChatCompanionActivity{};
}

bool CommunityChatCompanionRelay::companionLivesOnDesktop() const
{
    return target() && target()->companionLivesOnDesktop();
}

void CommunityChatCompanionRelay::presentDesktopMention(const QString& phrase, const QString& status,
                                                        double holdSeconds)
{
    if (target())
        target()->presentDesktopMention(phrase, status, holdSeconds);
}

void CommunityChatNotchRelay::setNotchPresenceSpeaking(const QString& message)
{
    if (target())
        target()->setNotchPresenceSpeaking(message);
}

void CommunityChatNotchRelay::setNotchPresenceCrown()
{
    if (target())
        target()->setNotchPresenceCrown();
}

std::optional<QString> CommunityChatNotchRelay::notchPresenceMessage() const
{
    return target() ? target()->notchPresenceMessage() : std::nullopt;
}

bool CommunityChatNotchRelay::notchIsSpeaking() const
{
    return target() && target()->notchIsSpeaking();
}

void CommunityChatNotchRelay::queueNotchPhrase(const QString& phrase)
{
    if (target())
        target()->queueNotchPhrase(phrase);
}

} // namespace plumora
