#include "PlumoraApp/Nook/NookPresentationModel.h"

#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Published.h"

#include <algorithm>
#include <cmath>

namespace plumora {

NookPresentationModel::NookPresentationModel(Parts parts, QObject* parent)
    : QObject(parent), m_overlay(parts.overlay), m_nookMinimize(parts.clock)
{
}

NookPresentationModel::~NookPresentationModel() = default;

void NookPresentationModel::syncOverlayInteractionMode()
{
    m_overlay.syncOverlayInteractionMode();
}

void NookPresentationModel::setNookExpansionProgress(double value)
{
    const double clamped = std::isnan(value) ? 1.0 : std::max(std::min(value, 1.0), 0.0);
    if (published::assignValue(m_nookExpansionProgress, clamped))
        Q_EMIT nookExpansionProgressChanged();
    if (m_nookExpansionProgress < editingFloor)
        setNookEditingEnabled(false);
    syncOverlayInteractionMode();
}

void NookPresentationModel::setNookEditingEnabled(bool value)
{
    if (published::assignValue(m_nookEditingEnabled, value))
        Q_EMIT nookEditingEnabledChanged();
}

void NookPresentationModel::setNookHovering(bool value)
{
    if (published::assignValue(m_nookHovering, value))
        Q_EMIT nookHoveringChanged();
}

void NookPresentationModel::setSelectedNookFurnitureItemID(const std::optional<QString>& value)
{
    if (published::assignValue(m_selectedNookFurnitureItemID, value))
        Q_EMIT selectedNookFurnitureItemIDChanged();
}

void NookPresentationModel::setNookActiveAnimationOverride(
    const std::optional<NookCompanionAnimationOverride>& value)
{
    if (published::assignValue(m_nookActiveAnimationOverride, value))
        Q_EMIT nookActiveAnimationOverrideChanged();
}

void NookPresentationModel::setPendingNookEntryPlayback(bool value)
{
    if (published::assignValue(m_pendingNookEntryPlayback, value))
        Q_EMIT pendingNookEntryPlaybackChanged();
}

void NookPresentationModel::setPendingNookEditEntry(bool value)
{
    if (published::assignValue(m_pendingNookEditEntry, value))
        Q_EMIT pendingNookEditEntryChanged();
}

void NookPresentationModel::setNookExpanded(bool expanded)
{
    setNookExpansionProgress(expanded ? 1.0 : 0.0);
    if (!expanded)
        setNookEditingEnabled(false);
    syncOverlayInteractionMode();
}

void NookPresentationModel::toggleNookEditing(const PlumoraNookScene& activeScene)
{
    if (activeScene.slotList.empty() || activeScene.furnitureItems.empty()) {
        setNookEditingEnabled(false);
        return;
    }
    setNookEditingEnabled(!m_nookEditingEnabled);
    if (m_nookEditingEnabled) {
        tearDownNookHover();
        setNookExpansionProgress(1.0);
        if (!m_selectedNookFurnitureItemID)
            setSelectedNookFurnitureItemID(activeScene.furnitureItems.front().id);
    } else {
        setNookExpanded(false);
    }
    syncOverlayInteractionMode();
}

void NookPresentationModel::nookHoverChanged(bool hovering)
{
    setNookHovering(hovering);
    if (hovering) {
        m_nookMinimize.stop();
        if (!m_nookEditingEnabled)
            setNookExpansionProgress(1.0);
        return;
    }
    const GenerationCounter::Value generation = m_nookHoverGeneration.advance();
    m_nookMinimize.start(minimizeDelay, [this, generation] {
        if (m_nookHoverGeneration.current() != generation || m_nookHovering || m_nookEditingEnabled)
            return;
        setNookExpanded(false);
    });
}

void NookPresentationModel::tearDownNookHover()
{
    m_nookMinimize.stop();
    m_nookHoverGeneration.advance();
    setNookHovering(false);
}

void NookPresentationModel::collapseNookAndPendingEntry()
{
    setNookExpanded(false);
    setPendingNookEntryPlayback(false);
    setPendingNookEditEntry(false);
}

} // namespace plumora
