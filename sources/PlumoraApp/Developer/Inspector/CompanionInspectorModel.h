#pragma once

#include "PlumoraApp/Developer/Inspector/CompanionInspectorEntries.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class Clock;
class CompanionInspector;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopStageModel;
class MenuRoutingModel;

// What the floating companion inspector shows of the active pack, card by card, and what its
// chips do on the desktop figure. Holds the view's own state for the life of the panel: the open
// cards, the Loop toggle and the per-pack set of the animation names the manifest refers to.
// Main thread.
class CompanionInspectorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the inspector's window")
    Q_PROPERTY(QString companionName READ companionName NOTIFY contentChanged)
    // The menu's glass depth, which colours the inspector's glass too.
    Q_PROPERTY(double glassDepth READ glassDepth NOTIFY glassDepthChanged)
    Q_PROPERTY(bool hasPack READ hasPack NOTIFY contentChanged)
    // Animations card: absent manifest part shows "No animation manifest".
    Q_PROPERTY(bool hasAnimationManifest READ hasAnimationManifest NOTIFY contentChanged)
    Q_PROPERTY(
        QList<plumora::InspectorChipGroup> animationFamilies READ animationFamilies NOTIFY contentChanged)
    // Behaviours card.
    Q_PROPERTY(
        QList<plumora::InspectorChipGroup> behaviorFamilies READ behaviorFamilies NOTIFY contentChanged)
    Q_PROPERTY(bool hasMouth READ hasMouth NOTIFY contentChanged)
    Q_PROPERTY(QList<plumora::InspectorMouthShape> mouthShapes READ mouthShapes NOTIFY contentChanged)
    // The loaded skeleton's animations the manifest never names, titled for reading.
    Q_PROPERTY(QList<plumora::InspectorChipEntry> unmapped READ unmapped NOTIFY contentChanged)
    // Expressions card: Happy, Sad, Angry; then the overlays, each titled by its base animation.
    Q_PROPERTY(bool hasExpressions READ hasExpressions NOTIFY contentChanged)
    Q_PROPERTY(QList<plumora::InspectorChipEntry> expressions READ expressions NOTIFY contentChanged)
    Q_PROPERTY(QList<plumora::InspectorChipGroup> overlays READ overlays NOTIFY contentChanged)
    // The moods in declaration order and the one in force (empty while neutral or faded).
    Q_PROPERTY(QStringList moods READ moods CONSTANT)
    Q_PROPERTY(QString activeMood READ activeMood NOTIFY contentChanged)
    // The reaction intents in the catalog's order.
    Q_PROPERTY(QStringList reactions READ reactions CONSTANT)
    Q_PROPERTY(QList<plumora::InspectorInfoRow> packInfo READ packInfo NOTIFY contentChanged)
    // The animation the figure plays now; empty for none.
    Q_PROPERTY(QString playingAnimation READ playingAnimation NOTIFY contentChanged)
    // Whether an animation chip plays looping.
    Q_PROPERTY(bool animationLoops READ animationLoops WRITE setAnimationLoops NOTIFY animationLoopsChanged)
    Q_PROPERTY(bool powerSaving READ powerSaving WRITE setPowerSaving NOTIFY powerSavingChanged)
    // The open cards by title ("Animations" at first).
    Q_PROPERTY(QStringList expandedSections READ expandedSections NOTIFY expandedSectionsChanged)

public:
    // All outlive the model.
    struct Parts
    {
        Clock& clock;
        MenuRoutingModel& menu;
        CompanionInspector& inspector;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        const DesktopChatModel& chat;
    };

    explicit CompanionInspectorModel(const Parts& parts, QObject* parent = nullptr);

    QString companionName() const;
    double glassDepth() const;
    bool hasPack() const;
    bool hasAnimationManifest() const;
    QList<InspectorChipGroup> animationFamilies() const;
    QList<InspectorChipGroup> behaviorFamilies() const;
    bool hasMouth() const;
    QList<InspectorMouthShape> mouthShapes() const;
    QList<InspectorChipEntry> unmapped() const;
    bool hasExpressions() const;
    QList<InspectorChipEntry> expressions() const;
    QList<InspectorChipGroup> overlays() const;
    QStringList moods() const;
    QString activeMood() const;
    QStringList reactions() const;
    QList<InspectorInfoRow> packInfo() const;
    QString playingAnimation() const;
    bool animationLoops() const { return m_animationLoops; }
    void setAnimationLoops(bool loops);
    bool powerSaving() const;
    void setPowerSaving(bool enabled);
    QStringList expandedSections() const { return m_expandedSections; }

    // The manifest's animation names of the selected pack: the cached set when it is that
    // pack's, else built afresh and not kept.
    QSet<QString> manifestAnimationNames() const;
    // Builds the cache for the selected pack unless it already holds that pack's set. A cleared
    // selection keeps the cache.
    Q_INVOKABLE void refreshManifestCache();
    const std::optional<QString>& cachedManifestPackID() const { return m_cachedPackID; }

    Q_INVOKABLE void toggleSection(const QString& title);
    Q_INVOKABLE void playAnimation(const QString& animation);
    // An expression plays once, whatever the Loop toggle says.
    Q_INVOKABLE void playExpression(const QString& animation);
    // The accent of a mood's chip; the neutral chip takes the theme's secondary text instead.
    Q_INVOKABLE QColor moodAccent(const QString& mood) const;
    // `wasActive`: the chip showed the mood in force when clicked; it then clears to neutral.
    Q_INVOKABLE void chooseEmotion(const QString& mood, bool wasActive);
    Q_INVOKABLE void triggerReaction(const QString& intent);
    // The close button: turns the inspector off, writing only when it is on.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void contentChanged();
    void glassDepthChanged();
    void animationLoopsChanged();
    void powerSavingChanged();
    void expandedSectionsChanged();

private:
    Parts m_parts;
    bool m_animationLoops = true;
    QStringList m_expandedSections{QStringLiteral("Animations")};
    QSet<QString> m_cachedNames;
    std::optional<QString> m_cachedPackID;
};

} // namespace plumora
