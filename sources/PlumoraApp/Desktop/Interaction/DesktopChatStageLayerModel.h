#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class BrowserAgentSession;
class DesktopChatComposerModel;
class DesktopChatNookModel;
class DesktopCompanionStageState;

// What the desktop chat's two layers of the stage draw from: the composer, the docked nook over
// it, the browser agent's runs for the nook's run chip, and the stage that places the composer.
// The stage is part of the model, not handed in after loading, so the nook never measures itself
// against a composer place the stage did not give.
class DesktopChatStageLayerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Browser/BrowserAgentSession.h")
    Q_MOC_INCLUDE("PlumoraApp/Chat/DesktopChatComposerModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Chat/DesktopChatNookModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h")
    Q_PROPERTY(plumora::DesktopChatComposerModel* composer READ composer CONSTANT)
    Q_PROPERTY(plumora::DesktopChatNookModel* nook READ nook CONSTANT)
    Q_PROPERTY(plumora::BrowserAgentSession* browserAgent READ browserAgent CONSTANT)
    // Where the composer's bar is centred (its `composerPosition`).
    Q_PROPERTY(plumora::DesktopCompanionStageState* stageState READ stageState CONSTANT)

public:
    // All outlive the model.
    struct Parts
    {
        DesktopChatComposerModel& composer;
        DesktopChatNookModel& nook;
        BrowserAgentSession& browserAgent;
        DesktopCompanionStageState& stageState;
    };

    explicit DesktopChatStageLayerModel(const Parts& parts, QObject* parent = nullptr);

    DesktopChatComposerModel* composer() const { return &m_parts.composer; }
    DesktopChatNookModel* nook() const { return &m_parts.nook; }
    BrowserAgentSession* browserAgent() const { return &m_parts.browserAgent; }
    DesktopCompanionStageState* stageState() const { return &m_parts.stageState; }

private:
    Parts m_parts;
};

} // namespace plumora
