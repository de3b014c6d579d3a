#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppStatusModel;
class CompanionSceneModel;
class FriendGiftCourierTuning;
class FriendGiftDeliveryFlow;
class FriendGiftDevPreview;
class FriendGiftPreviewWardrobe;

// The "Gift Animation Lab" card: the presented gift's chips, the preview courier and its
// wardrobe, the preview tiles and the courier tuning rows. It keeps nothing; every value is the
// gift part's, read back after each change. Main thread.
class DeveloperGiftLabCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    Q_PROPERTY(QString phaseChip READ phaseChip NOTIFY presentedChanged)
    Q_PROPERTY(QString senderChip READ senderChip NOTIFY presentedChanged)
    Q_PROPERTY(QString rewardChip READ rewardChip NOTIFY presentedChanged)
    Q_PROPERTY(QString surfaceChip READ surfaceChip NOTIFY presentedChanged)
    // The installed packs, in the model's order, and the courier's place among them.
    Q_PROPERTY(QList<QString> courierNames READ courierNames NOTIFY wardrobeChanged)
    Q_PROPERTY(int courierIndex READ courierIndex NOTIFY wardrobeChanged)
    Q_PROPERTY(bool hasWardrobe READ hasWardrobe NOTIFY wardrobeChanged)
    // One map per slot of the courier's catalog: slotID, title, options ("None" first),
    // selectedIndex (-1: a stored accessory the catalog lost), variations (empty: no picker) and
    // variationIndex.
    Q_PROPERTY(QVariantList wardrobeSlots READ wardrobeSlots NOTIFY wardrobeChanged)
    Q_PROPERTY(bool holdActive READ holdActive NOTIFY tuningChanged)
    Q_PROPERTY(double lineDrop READ lineDrop NOTIFY tuningChanged)
    Q_PROPERTY(double scale READ scale NOTIFY tuningChanged)
    Q_PROPERTY(double offset READ offset NOTIFY tuningChanged)
    Q_PROPERTY(QString walkLineText READ walkLineText NOTIFY tuningChanged)
    Q_PROPERTY(QString walkLineAccessibilityValue READ walkLineAccessibilityValue NOTIFY tuningChanged)
    Q_PROPERTY(int walkLineLegendIndex READ walkLineLegendIndex NOTIFY tuningChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY tuningChanged)
    Q_PROPERTY(QString sizeAccessibilityValue READ sizeAccessibilityValue NOTIFY tuningChanged)
    Q_PROPERTY(int sizeLegendIndex READ sizeLegendIndex NOTIFY tuningChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY tuningChanged)
    Q_PROPERTY(QString positionAccessibilityValue READ positionAccessibilityValue NOTIFY tuningChanged)
    Q_PROPERTY(int positionLegendIndex READ positionLegendIndex NOTIFY tuningChanged)

public:
    struct Parts
    {
        FriendGiftDeliveryFlow& flow;
        FriendGiftDevPreview& preview;
        FriendGiftPreviewWardrobe& wardrobe;
        FriendGiftCourierTuning& tuning;
        const CompanionSceneModel& scene;
        AppStatusModel& status;
    };
    explicit DeveloperGiftLabCardModel(const Parts& parts, QObject* parent = nullptr);

    QString phaseChip() const;
    QString senderChip() const;
    QString rewardChip() const;
    QString surfaceChip() const;
    QStringList courierNames() const;
    int courierIndex() const;
    bool hasWardrobe() const;
    QVariantList wardrobeSlots() const;
    bool holdActive() const;
    double lineDrop() const;
    double scale() const;
    double offset() const;
    // The selected companion's own walk-line drop, before the adjustment.
    double baseWalkLineDrop() const;
    QString walkLineText() const;
    QString walkLineAccessibilityValue() const;
    int walkLineLegendIndex() const;
    QString sizeText() const;
    QString sizeAccessibilityValue() const;
    int sizeLegendIndex() const;
    QString positionText() const;
    QString positionAccessibilityValue() const;
    int positionLegendIndex() const;

    // "notification", "delivering", "boxReady", "reveal" or "queue"; anything else does nothing.
    Q_INVOKABLE void preview(const QString& preset);
    Q_INVOKABLE void clearPreview();
    Q_INVOKABLE void sendMarker();
    Q_INVOKABLE void toggleHold();
    Q_INVOKABLE void resetTuning();
    Q_INVOKABLE void chooseCourier(int index);
    // Index 0 is "None".
    Q_INVOKABLE void chooseAccessory(const QString& slotID, int index);
    Q_INVOKABLE void chooseVariation(const QString& slotID, int index);
    Q_INVOKABLE void setLineDrop(double points);
    Q_INVOKABLE void setScale(double multiplier);
    Q_INVOKABLE void setOffset(double points);

Q_SIGNALS:
    void presentedChanged();
    void wardrobeChanged();
    void tuningChanged();

private:
    Parts m_parts;
};

} // namespace plumora
