#include "PlumoraApp/Voice/VoiceStageLayers.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"

namespace plumora {

VoiceStageLayers::VoiceStageLayers(Parts parts, QObject* parent)
    : QObject(parent), m_voice(parts.voice), m_stage(parts.stage)
{
    connect(&m_stage, &DesktopCompanionStageState::evaluated, this, &VoiceStageLayers::placePill);
    placePill();
}

bool VoiceStageLayers::pillShown() const
{
    return (m_session.realtimeActive || m_session.speechCaptureActive) && !trumpetStandsIn();
}

void VoiceStageLayers::setSession(const Session& session)
{
    if (!published::assignValue(m_session, session))
        return;
    placePill();
    Q_EMIT changed();
}

void VoiceStageLayers::pillDragChanged(double dx, double dy)
{
    m_pill.dragChanged({dx, dy});
    placePill();
}

void VoiceStageLayers::pillDragEnded(double dx, double dy)
{
    m_pill.dragEnded({dx, dy});
    placePill();
}

void VoiceStageLayers::setTrumpetVisible(bool visible)
{
    if (!published::assignValue(m_trumpetVisible, visible))
        return;
    Q_EMIT changed();
}

// The pill freezes its place when it appears and forgets it when it goes.
void VoiceStageLayers::placePill()
{
    DesktopStageLayout layout;
    layout.actionAnchor = m_stage.actionAnchor();
    const QSizeF stage = m_stage.stageViewport().size();
    const DesktopVoicePillPlacement spawn =
        DesktopStageAnchorGeometry::voicePillSpawnPlacement(layout, m_stage.avatarSize(), stage);
    const bool shown = pillShown();
    if (shown && !m_pillWasShown)
        m_pill.appear(spawn);
    else if (!shown && m_pillWasShown)
        m_pill.disappear();
    m_pillWasShown = shown;
    const QPointF center = m_pill.center(spawn, stage);
    const bool growsTrailing = m_pill.growsTrailing(spawn);
    if (center == m_pillCenter && growsTrailing == m_pillGrowsTrailing)
        return;
    m_pillCenter = center;
    m_pillGrowsTrailing = growsTrailing;
    Q_EMIT pillPlaceChanged();
}

} // namespace plumora
