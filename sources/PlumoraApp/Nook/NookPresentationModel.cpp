#include "PlumoraApp/Nook/NookPresentationModel.h"

#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

NookPresentationModel::NookPresentationModel(Clock& clock, QObject* parent)
    : QObject(parent), m_nookMinimize(clock)
{
}

NookPresentationModel::~NookPresentationModel() = default;

void NookPresentationModel::setNookExpansionProgress(double value)
{
    if (published::assignValue(m_nookExpansionProgress, value))
        Q_EMIT nookExpansionProgressChanged();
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
    if (m_overlayHost)
        m_overlayHost->syncOverlayInteractionMode();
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

void NookPresentationModel::scheduleNookMinimize(Duration delay)
{
    m_nookMinimize.start(delay, [this] { setNookExpanded(false); });
}

} // namespace plumora
