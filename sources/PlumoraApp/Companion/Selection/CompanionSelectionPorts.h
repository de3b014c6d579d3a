#pragma once

#include "PlumoraApp/Chat/DesktopChatBubble.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class CompanionPack;
// The conversation history the chat session keeps; defined by the chat session.
struct CompanionConversationHistory;

// What switching the companion asks of the other parts. Each interface is optional: an absent
// one skips its steps.

// The companion's speech (the speech part).
class CompanionSpeechStop
{
public:
    virtual ~CompanionSpeechStop();
    virtual void stopCompanionSpeechPlayback(bool restoreVisualState) = 0;
};

// A conversation as the chat session loads it.
struct CompanionLoadedTranscript
{
    std::shared_ptr<const CompanionConversationHistory> history;
    std::vector<DesktopChatBubble> bubbles;
};

// The stored conversations of each user and companion (the chat session).
class CompanionTranscriptSource
{
public:
    virtual ~CompanionTranscriptSource();
    // Writes the messages still waiting to be stored. Never throws.
    virtual QCoro::Task<> flushPendingAppends() = 0;
    // The stored conversation of the user with the companion. Never throws.
    virtual QCoro::Task<CompanionLoadedTranscript> loadMessages(QString userKey, QString companionID) = 0;
    // Takes the loaded history as the running conversation, then replays the voice turns that
    // waited for it.
    virtual void applyConversationHistory(std::shared_ptr<const CompanionConversationHistory> history) = 0;
    // No user or no companion: no conversation.
    virtual void clearRuntimeState() = 0;
};

// The banner that names the companion that just became active (the placement part).
class CompanionActivationBannerPresenter
{
public:
    virtual ~CompanionActivationBannerPresenter();
    virtual void presentCompanionActivationBanner(const QString& message) = 0;
};

// The parts a companion switch resets or prepares that come with later subsystems.
class CompanionSwitchHooks
{
public:
    virtual ~CompanionSwitchHooks();
    // The shop leaves its live try-on.
    virtual void leaveShopTryOn() = 0;
    // The running desktop reaction (its expiry goes to the distant past) and the notch activity
    // belong to the previous companion.
    virtual void resetDesktopResponseState() = 0;
    virtual void clearNotchActivityPlanCache() = 0;
    virtual void refreshCompanionPreviewImage(const CompanionPack* pack) = 0;
    // Collapses the nook and selects the first furniture item of the active companion's nook.
    virtual void resetNookForActiveCompanion() = 0;
    // Returns the panel to its home tab when the active tab is not visible now.
    virtual void showHomeIfActiveMenuTabHidden() = 0;
    // On the desktop the companion stops travelling; in the notch it greets once.
    virtual void settleAfterCompanionSwitch() = 0;
};

} // namespace plumora
