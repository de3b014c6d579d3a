#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace plumora {

// One drawn thing of the onboarding's sky in one frame: a cloud (with or without its rider), a
// wind streak or a wind speck. Positions are centres in stage points.
struct OnboardingSkyItem
{
    // "cloud", "streak" or "particle".
    QString kind;
    // The cloud's picture; empty draws the capsule placeholder.
    QUrl picture;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double tilt = 0;
    double scale = 1;
    double opacity = 1;
    double z = 0;
    double shadowOpacity = 0;
    double shadowRadius = 0;
    bool shown = true;
    // The costumed figure on a cast cloud; none draws the cloud alone.
    // A NativeSpineSceneReference.
    QPointer<QObject> rider;
    QString riderAnimation;
    // The rider's square box side, its scale about the box's bottom centre, and how far the box
    // sits below the cloud's centre.
    double riderSide = 0;
    double riderScaleX = 1;
    double riderScaleY = 1;
    double riderDrop = 0;

    bool operator==(const OnboardingSkyItem&) const = default;
};

// The sky's drawn things in drawing order (decor clouds, the hero cloud, the cast, the streaks,
// the specks); a frame replaces the rows' values, never the rows.
class OnboardingSkyItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the cloud layer")

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        PictureRole,
        HasPictureRole,
        CentreXRole,
        CentreYRole,
        ItemWidthRole,
        ItemHeightRole,
        TiltRole,
        BreathRole,
        ItemOpacityRole,
        DepthRole,
        ShadowOpacityRole,
        ShadowRadiusRole,
        ShownRole,
        RiderRole,
        RiderAnimationRole,
        RiderSideRole,
        RiderScaleXRole,
        RiderScaleYRole,
        RiderDropRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<OnboardingSkyItem>& items() const { return m_items; }
    // The rows' count stays from the first frame on; later frames change values only.
    void setItems(std::vector<OnboardingSkyItem> items);

private:
    std::vector<OnboardingSkyItem> m_items;
};

} // namespace plumora
