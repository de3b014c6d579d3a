#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/CompanionStreamEvents.h"
#include "PlumoraApp/Chat/DesktopChatAttachment.h"
#include "PlumoraApp/Chat/ScreenContextPayload.h"
#include "PlumoraApp/Desktop/Chat/ChatBeatStaggerQueue.h"
#include "PlumoraApp/Desktop/Chat/EarlySpeechCoordinator.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// One desktop chat turn with the companion: what the submission handed over, fixed for the
// turn, and what the reply task keeps while it reads the stream.
struct DesktopChatReplyTurn
{
    // The beats of a reply released into the transcript while it streams, and said one by one.
    static constexpr int maximumReleasedBeats = 8;

    // Handed over by the submission.
    std::vector<DesktopChatAttachment> attachments;
    // The companion the request names ("zuva" without a pack) and writes to diagnostics.
    QString requestCompanionID;
    QString systemPrompt;
    // Ends with the user's new line.
    std::vector<CompanionChatTurn> history;
    // The text sent to the chat model; also what the reply's mood is chosen from.
    QString userMessage;
    std::optional<ScreenContextPayload> screenContext;
    QUuid requestID;
    std::uint64_t requestGeneration = 0;
    std::optional<QUuid> requestSessionToken;
    std::optional<QString> requestPackID;
    // Made without the composer: the first sentence is spoken while the rest streams, and a
    // failure shows in the presence bubble.
    bool isChatFreeTurn = false;
    // Continuous listening was on at the submission.
    bool speechEnabled = false;
    SpeechCaptureFocusSurface speechFocusSurface = SpeechCaptureFocusSurface::overlay;
    // The user's message as typed, trimmed; goes back into the composer after some failures.
    QString message;

    // Kept by the reply task.
    QString accumulatedText;
    // Received since the last released beat or tool start.
    QString segmentText;
    // Display forms of the beats released since the last tool start.
    QString releasedDisplayText;
    int tokenCount = 0;
    int releasedBeatCount = 0;
    bool firstTokenSeen = false;
    bool earlySpeechStarted = false;
    Duration streamStartedAt{};
    std::shared_ptr<EarlySpeechCoordinator> earlySpeech = std::make_shared<EarlySpeechCoordinator>();
    std::unique_ptr<ChatBeatStaggerQueue> beatQueue;
    std::unique_ptr<CompanionStreamEvents> events;
};

} // namespace plumora
