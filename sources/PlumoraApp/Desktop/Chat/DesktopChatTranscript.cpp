#include "PlumoraApp/Desktop/Chat/DesktopChatTranscript.h"

#include "PlumoraApp/Chat/ChatProjections.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

DesktopChatTranscript::DesktopChatTranscript(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

QString DesktopChatTranscript::displayText(const QString& text)
{
    // Without the companion's word ceiling: that keeps what is spoken short, but the words cut
    // off there would be lost to the reader, the history and the model's next turn.
    return CompanionDisplayTagStripper::strippingDisplayTags(
        CompanionResponseGuard::sanitize(text, std::nullopt).text);
}

std::optional<QString> DesktopChatTranscript::sanitizedDisplayText(const QString& text)
{
    const QString cleaned = displayText(text);
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

void DesktopChatTranscript::setConversationHistory(std::vector<CompanionChatTurn> history)
{
    if (published::assignValue(m_conversationHistory, std::move(history)))
        Q_EMIT conversationHistoryChanged();
}

void DesktopChatTranscript::applyProjections(ChatProjections projections)
{
    setConversationHistory(std::move(projections.modelHistory));
    m_parts.chat.setDesktopChatBubbles(std::move(projections.displayBubbles));
}

void DesktopChatTranscript::recordUserMessage(const QString& visibleText)
{
    const std::optional<QString> userKey = stateUserKey();
    const std::optional<QString> packID = selectedPackID();
    if (userKey && packID && m_parts.session) {
        applyProjections(m_parts.session->acceptUserMessage(visibleText, *userKey, *packID));
        return;
    }
    // A guest's line, or one without a companion or a history, is shown but not stored.
    m_parts.chat.appendDesktopChatBubble(DesktopChatBubble::Role::user, visibleText);
}

std::optional<QString> DesktopChatTranscript::commitSegment(const QString& text,
                                                            const std::optional<QUuid>& sessionToken)
{
    const std::optional<QString> display = sanitizedDisplayText(text);
    if (!display)
        return std::nullopt;
    commitLine(*display, QStringLiteral("assistant"), sessionToken, true);
    return display;
}

void DesktopChatTranscript::commitToolNote(const QString& note, const std::optional<QUuid>& sessionToken)
{
    commitLine(note, QStringLiteral("tool_note"), sessionToken, false);
}

void DesktopChatTranscript::commitLine(const QString& content, const QString& role,
                                       const std::optional<QUuid>& sessionToken, bool fallbackEntersHistory)
{
    const std::optional<QString> userKey = stateUserKey();
    const std::optional<QString> packID = selectedPackID();
    if (userKey && packID && sessionToken && m_parts.session) {
        if (std::optional<ChatProjections> projections =
                m_parts.session->appendCanonicalMessage(content, role, *userKey, *packID, *sessionToken))
            applyProjections(std::move(*projections));
        return;
    }
    if (fallbackEntersHistory) {
        std::vector<CompanionChatTurn> history = m_conversationHistory;
        history.push_back(CompanionChatTurn{role, content});
        if (history.size() > historyWindow)
            history.erase(history.begin(), history.end() - std::ptrdiff_t(historyWindow));
        setConversationHistory(std::move(history));
    }
    m_parts.chat.appendDesktopChatBubble(fallbackEntersHistory ? DesktopChatBubble::Role::companion
                                                               : DesktopChatBubble::Role::toolNote,
                                         content);
}

void DesktopChatTranscript::appendBackgroundNote(const QString& note)
{
    const std::optional<QString> userKey = stateUserKey();
    const std::optional<QString> packID = selectedPackID();
    if (!userKey || !packID || !m_parts.session)
        return;
    if (std::optional<ChatProjections> projections =
            m_parts.session->appendBackgroundNote(note, *userKey, *packID))
        applyProjections(std::move(*projections));
}

std::optional<QString> DesktopChatTranscript::stateUserKey() const
{
    return m_parts.userState.stateUserKey();
}

std::optional<QString> DesktopChatTranscript::selectedPackID() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

} // namespace plumora
