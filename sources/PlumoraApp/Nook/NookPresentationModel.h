#pragma once

#include "PlumoraApp/Nook/NookCompanionAnimationOverride.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Task.h"
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class OverlayHost;

// How the nook under the notch shows: how far it is expanded, whether the editor is on, the
// pointer over it, the furniture selected in the editor and the animation the companion plays in
// it.
class NookPresentationModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // 0 collapsed to 1 expanded.
    Q_PROPERTY(double nookExpansionProgress READ nookExpansionProgress NOTIFY nookExpansionProgressChanged)
    // The nook editor is on.
    Q_PROPERTY(bool nookEditingEnabled READ nookEditingEnabled WRITE setNookEditingEnabled NOTIFY
                   nookEditingEnabledChanged)
    // The pointer is over the nook.
    Q_PROPERTY(bool nookHovering READ nookHovering WRITE setNookHovering NOTIFY nookHoveringChanged)
    // Furniture item selected in the editor; empty when none.
    Q_PROPERTY(QString selectedNookFurnitureItemID READ selectedNookFurnitureItemIDText NOTIFY
                   selectedNookFurnitureItemIDChanged)
    // The nook entry animation is still to play.
    Q_PROPERTY(
        bool pendingNookEntryPlayback READ pendingNookEntryPlayback NOTIFY pendingNookEntryPlaybackChanged)
    // The editor is to open when the nook is entered.
    Q_PROPERTY(bool pendingNookEditEntry READ pendingNookEditEntry NOTIFY pendingNookEditEntryChanged)

public:
    // The delayed collapse after hovering ends runs on `clock`.
    explicit NookPresentationModel(Clock& clock, QObject* parent = nullptr);

    // The overlay re-syncs its interaction mode after the nook opens or closes; may stay unset.
    void setOverlayHost(OverlayHost* host) { m_overlayHost = host; }

    // Opens the nook fully or closes it; closing also turns the editor off.
    Q_INVOKABLE void setNookExpanded(bool expanded);
    // Ends hovering: the pending delayed collapse is dropped and late hover changes are stale.
    Q_INVOKABLE void tearDownNookHover();
    // Collapses the nook and drops its pending entry animation and editor (the companion leaves
    // the notch).
    void collapseNookAndPendingEntry();
    // Collapses the nook after `delay` unless hovering resumes first (tearDownNookHover()).
    void scheduleNookMinimize(Duration delay);
    GenerationCounter::Value nookHoverGeneration() const { return m_nookHoverGeneration.current(); }
    GenerationCounter::Value advanceNookHoverGeneration() { return m_nookHoverGeneration.advance(); }

    ~NookPresentationModel() override;

    double nookExpansionProgress() const { return m_nookExpansionProgress; }
    void setNookExpansionProgress(double value);
    bool nookEditingEnabled() const { return m_nookEditingEnabled; }
    void setNookEditingEnabled(bool value);
    bool nookHovering() const { return m_nookHovering; }
    void setNookHovering(bool value);
    const std::optional<QString>& selectedNookFurnitureItemID() const
    {
        return m_selectedNookFurnitureItemID;
    }
    void setSelectedNookFurnitureItemID(const std::optional<QString>& value);
    // Animation that replaces the companion's own while it is in the nook.
    const std::optional<NookCompanionAnimationOverride>& nookActiveAnimationOverride() const
    {
        return m_nookActiveAnimationOverride;
    }
    void setNookActiveAnimationOverride(const std::optional<NookCompanionAnimationOverride>& value);
    bool pendingNookEntryPlayback() const { return m_pendingNookEntryPlayback; }
    void setPendingNookEntryPlayback(bool value);
    bool pendingNookEditEntry() const { return m_pendingNookEditEntry; }
    void setPendingNookEditEntry(bool value);

Q_SIGNALS:
    void nookExpansionProgressChanged();
    void nookEditingEnabledChanged();
    void nookHoveringChanged();
    void selectedNookFurnitureItemIDChanged();
    void nookActiveAnimationOverrideChanged();
    void pendingNookEntryPlaybackChanged();
    void pendingNookEditEntryChanged();

private:
    QString selectedNookFurnitureItemIDText() const
    {
        return m_selectedNookFurnitureItemID.value_or(QString());
    }
    OverlayHost* m_overlayHost = nullptr;
    GenerationCounter m_nookHoverGeneration;
    ClockTimer m_nookMinimize;
    double m_nookExpansionProgress = 0;
    bool m_nookEditingEnabled = false;
    bool m_nookHovering = false;
    std::optional<QString> m_selectedNookFurnitureItemID;
    std::optional<NookCompanionAnimationOverride> m_nookActiveAnimationOverride;
    bool m_pendingNookEntryPlayback = false;
    bool m_pendingNookEditEntry = false;
};

} // namespace plumora
