#pragma once

#include "PlumoraApp/Nook/NookCompanionAnimationOverride.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"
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
    // Below this progress the editor turns off.
    static constexpr double editingFloor = 0.05;
    // From the pointer leaving to the delayed minimise.
    static constexpr Duration minimizeDelay = std::chrono::milliseconds(120);

    // The delayed collapse after hovering ends runs on `clock`; `overlay` re-syncs its interaction
    // mode after the nook opens or closes.
    struct Parts
    {
        Clock& clock;
        OverlayHost& overlay;
    };

    explicit NookPresentationModel(Parts parts, QObject* parent = nullptr);

    // Opens the nook fully or closes it; closing also turns the editor off.
    Q_INVOKABLE void setNookExpanded(bool expanded);
    // Ends hovering: the pending delayed collapse is dropped and late hover changes are stale.
    Q_INVOKABLE void tearDownNookHover();
    // Collapses the nook and drops its pending entry animation and editor (the companion leaves
    // the notch).
    void collapseNookAndPendingEntry();
    // The pointer entered (opens the nook unless editing) or left the nook (minimises it
    // 0.12 s later unless it came back, editing began or hover was torn down).
    Q_INVOKABLE void nookHoverChanged(bool hovering);
    // Enters editing mode, fully open with the first item selected when none is, or leaves it
    // and minimises; in a scene without slots or items editing only stays off.
    void toggleNookEditing(const PlumoraNookScene& activeScene);
    GenerationCounter::Value nookHoverGeneration() const { return m_nookHoverGeneration.current(); }

    ~NookPresentationModel() override;

    double nookExpansionProgress() const { return m_nookExpansionProgress; }
    // Stores the progress clamped to 0…1 (not a number: 1), ends editing below the floor and
    // re-syncs the overlay's click-through.
    Q_INVOKABLE void setNookExpansionProgress(double value);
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
    void syncOverlayInteractionMode();
    QString selectedNookFurnitureItemIDText() const
    {
        return m_selectedNookFurnitureItemID.value_or(QString());
    }
    OverlayHost& m_overlay;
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
