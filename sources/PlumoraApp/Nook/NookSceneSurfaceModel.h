#pragma once

#include "PlumoraApp/Nook/NookSceneLayout.h"

#include "PlumoraApp/Nook/NookRowsModel.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class NookRoomModel;

// The layers of the active room for `PlumoraNookSceneSurface.qml`, back to front, for the
// surface size, editing mode and framing the view sets. While editing, a furniture drag over the
// room lights the slot under the pointer and a drop reports the slot it goes to.
class NookSceneSurfaceModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plumora::NookRoomModel* room READ room WRITE setRoom NOTIFY inputsChanged)
    Q_PROPERTY(double surfaceWidth MEMBER m_surfaceWidth WRITE setSurfaceWidth NOTIFY inputsChanged)
    Q_PROPERTY(double surfaceHeight MEMBER m_surfaceHeight WRITE setSurfaceHeight NOTIFY inputsChanged)
    Q_PROPERTY(bool editing MEMBER m_editing WRITE setEditing NOTIFY inputsChanged)
    // Couch- and window-framed art's scale and lift, and the side decorations' outward push.
    Q_PROPERTY(double couchScaleBoost MEMBER m_couchScaleBoost WRITE setCouchScaleBoost NOTIFY inputsChanged)
    Q_PROPERTY(double couchLift MEMBER m_couchLift WRITE setCouchLift NOTIFY inputsChanged)
    Q_PROPERTY(
        double windowScaleBoost MEMBER m_windowScaleBoost WRITE setWindowScaleBoost NOTIFY inputsChanged)
    Q_PROPERTY(double windowLift MEMBER m_windowLift WRITE setWindowLift NOTIFY inputsChanged)
    Q_PROPERTY(
        double decorOutwardShift MEMBER m_decorOutwardShift WRITE setDecorOutwardShift NOTIFY inputsChanged)
    // The slot a furniture drag points at; empty when none.
    Q_PROPERTY(QString dropTargetedSlotID READ dropTargetedSlotID NOTIFY dropTargetedSlotIDChanged)
    // The layers back to front: layerKey, layerRole, layerID, source, layerZ, layerX, layerY,
    // layerWidth, layerHeight, offsetX, offsetY, artScale, targetEnabled, showsMarker, title,
    // fillOpacity, lineOpacity.
    Q_PROPERTY(plumora::NookRowsModel* layerRows READ layerRows CONSTANT)
    // The companion's frame in the room (its centre and size), for the view's companion.
    Q_PROPERTY(QRectF companionFrame READ companionFrame NOTIFY layersChanged)

public:
    explicit NookSceneSurfaceModel(QObject* parent = nullptr);
    ~NookSceneSurfaceModel() override;

    NookRowsModel* layerRows() const { return m_rows.get(); }
    NookRoomModel* room() const { return m_room; }
    void setRoom(NookRoomModel* room);
    void setSurfaceWidth(double value) { setInput(m_surfaceWidth, value); }
    void setSurfaceHeight(double value) { setInput(m_surfaceHeight, value); }
    void setEditing(bool value);
    void setCouchScaleBoost(double value) { setInput(m_couchScaleBoost, value); }
    void setCouchLift(double value) { setInput(m_couchLift, value); }
    void setWindowScaleBoost(double value) { setInput(m_windowScaleBoost, value); }
    void setWindowLift(double value) { setInput(m_windowLift, value); }
    void setDecorOutwardShift(double value) { setInput(m_decorOutwardShift, value); }
    QString dropTargetedSlotID() const { return m_dropTargetedSlotID.value_or(QString()); }
    QRectF companionFrame() const;
    const std::vector<NookSceneLayer>& layers() const { return m_layers; }

    // A drag at this point of the surface (editing only): lights the front-most slot under it.
    Q_INVOKABLE void dragMoved(double x, double y);
    Q_INVOKABLE void dragExited();
    // A drop of plain text here: the highlight goes, and when a slot lies under the point,
    // `itemDropped` names it and the text. False when nothing takes the drop.
    Q_INVOKABLE bool drop(double x, double y, const QString& text);

Q_SIGNALS:
    void inputsChanged();
    void layersChanged();
    void dropTargetedSlotIDChanged();
    // The slot first, then the dropped item id.
    void itemDropped(const QString& slotID, const QString& itemID);

private:
    void setInput(double& field, double value);
    void setDropTargetedSlotID(const std::optional<QString>& slotID);
    void rebuild();

    QPointer<NookRoomModel> m_room;
    QMetaObject::Connection m_roomConnection;
    double m_surfaceWidth = 0;
    double m_surfaceHeight = 0;
    bool m_editing = false;
    double m_couchScaleBoost = 1;
    double m_couchLift = 0;
    double m_windowScaleBoost = 1;
    double m_windowLift = 0;
    double m_decorOutwardShift = 0;
    std::optional<QString> m_dropTargetedSlotID;
    std::vector<NookSceneLayer> m_layers;
    std::unique_ptr<NookRowsModel> m_rows;
};

} // namespace plumora
