#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace plumora {

class CompanionActivityWindDown;
class CompanionChatReactionChoice;
class DesktopChatReplyPreview;
class DesktopChatReplySpeech;
class DesktopChatThinkingDelay;
class DesktopChatToolActivity;
class DesktopChatTranscript;
class DesktopChatTurnContext;
class PlumoraMemoryServicing;
class PlumoraShortTermMemoryServicing;
struct DesktopChatReplyTurn;

// The end of a reply that produced text and was neither stopped nor broken: the reply's tail is
// recorded, memory upkeep starts beside the conversation, the preview shows the reply (or its
// first beat), the figure reacts and the reply is said, and once it has been said the quest knock
// may come, the preview is archived and listening starts again. Its detached tasks run on this
// part, so none outlives the turn. Main thread.
class DesktopChatReplyCompletion : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        DesktopChatTurnContext& context;
        DesktopChatTranscript& transcript;
        DesktopChatReplyPreview& preview;
        DesktopChatReplySpeech& speech;
        DesktopChatThinkingDelay& thinking;
        DesktopChatToolActivity& toolActivity;
        // The reaction the reply is said over, and whether the figure's activity gives way to it.
        const CompanionChatReactionChoice& chatReactions;
        const CompanionActivityWindDown& activityWindDown;
        // None: no memory batch, no rolling summary.
        PlumoraMemoryServicing* memory = nullptr;
        PlumoraShortTermMemoryServicing* shortTermMemory = nullptr;
    };

    explicit DesktopChatReplyCompletion(Parts parts, QObject* parent = nullptr);

    QCoro::Task<> complete(std::shared_ptr<DesktopChatReplyTurn> turn);

private:
    void recordReplyTail(const DesktopChatReplyTurn& turn, const QString& tailText);
    std::function<void()> makeReplyFinishedAction(bool restartListening, SpeechCaptureFocusSurface surface);
    // A task nothing waits for (memory upkeep, a listening restart).
    void startDetachedTask(const QString& name, std::function<QCoro::Task<>()> body);

    Parts m_parts;
};

} // namespace plumora
