#pragma once

// Doubles for the pack selection's tests: scene loads and transcript loads that finish when the
// test says, and a recording of the switch hooks.

#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"

#include <QPromise>
#include <QStringList>

#include <map>

namespace plumora::testing {

// Each load waits until the test finishes it, with a scene or without one (a failed load).
class GatedSceneLoading : public CompanionSceneLoading
{
public:
    // Loads still waiting end empty, as cancelled loads of the real loader do.
    ~GatedSceneLoading() override;
    QCoro::Task<LoadedSpineSceneState> loadSceneState(CompanionPack pack,
                                                      SpineRuntimeLoader::Cancellation cancellation) override;
    void finish(const QString& packID, LoadedSpineSceneState state);
    QStringList requested;

private:
    std::map<QString, std::vector<std::shared_ptr<QPromise<LoadedSpineSceneState>>>> m_pending;
};

class GatedTranscripts : public CompanionTranscriptSource
{
public:
    ~GatedTranscripts() override { finishAll(); }
    // Every load still waiting ends with no bubbles.
    void finishAll();
    QCoro::Task<> flushPendingAppends() override { co_return; }
    QCoro::Task<std::optional<CompanionLoadedTranscript>> loadMessages(QString userKey,
                                                                       QString companionID) override;
    void applyConversationHistory(std::shared_ptr<const CompanionConversationHistory>) override { ++applied; }
    void clearRuntimeState() override { ++cleared; }
    void finish(const QString& companionID, std::vector<DesktopChatBubble> bubbles);

    QStringList requested;
    int applied = 0;
    int cleared = 0;

private:
    std::map<QString, std::vector<std::shared_ptr<QPromise<std::vector<DesktopChatBubble>>>>> m_pending;
};

// Records, by name, the steps a switch asks of the parts built after the selection.
class RecordingSwitchSteps
{
public:
    void follow(CompanionPackSelection& selection)
    {
        QObject::connect(&selection, &CompanionPackSelection::previousCompanionLeaving, &selection,
                         [this] { calls.append(QStringLiteral("leaving")); });
        QObject::connect(&selection, &CompanionPackSelection::previousCompanionScenesCleared, &selection,
                         [this] { calls.append(QStringLiteral("scenesCleared")); });
        QObject::connect(&selection, &CompanionPackSelection::companionSwitchSettling, &selection,
                         [this](const CompanionPack*) { calls.append(QStringLiteral("settle")); });
        QObject::connect(&selection, &CompanionPackSelection::companionSceneInstalled, &selection,
                         [this] { calls.append(QStringLiteral("sceneInstalled")); });
    }

    QStringList calls;
};

} // namespace plumora::testing
