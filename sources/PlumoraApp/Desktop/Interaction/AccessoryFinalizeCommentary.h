#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class AccessoryWardrobe;
class CompanionAnimationResolution;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopResponseController;
class RandomSource;

// Counts the outfit changes of one panel session and, when the panel closes with the companion
// on the desktop, has it say one line about its look: bare when nothing is worn any more, naming
// the accessory last put on while it is still worn, a remark on the look otherwise. Main thread.
class AccessoryFinalizeCommentary final : public QObject
{
public:
    struct Parts
    {
        AccessoryWardrobe& wardrobe;
        CompanionSceneModel& scene;
        DesktopChatModel& chat;
        CompanionAnimationResolution& resolution;
        DesktopResponseController& responses;
        RandomSource& random;
    };

    // All outlive the session.
    explicit AccessoryFinalizeCommentary(const Parts& parts, QObject* parent = nullptr);

    // A panel session starts: no outfit change counted yet.
    void menuSessionStarted();
    // The panel closed; says the line when the outfit changed while it was open.
    void fireAccessoryFinalizeCommentaryIfNeeded();

    bool accessoriesChangedThisMenuSession() const { return m_changed; }

private:
    void noteOutfitChanged(const std::optional<QString>& putOnAccessoryID);
    QString finalizeLine() const;

    Parts m_parts;
    // Changes count only between a panel opening and its closing.
    bool m_menuOpen = false;
    bool m_changed = false;
    std::optional<QString> m_lastPutOn;
};

} // namespace plumora
