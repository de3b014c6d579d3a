#pragma once

#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include "PlumoraApp/Nook/NookRowsModel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace plumora {

class NookRoomModel;

// One tile of the overlay editor's strip.
struct NookEditorTile
{
    QString itemID;
    QString title;
    QUrl source;
    bool selected = false;
    bool placed = false;
    // "×N", or empty for no badge.
    QString badge;
    QColor firstColor;
    QColor secondColor;
    // Decor art sits inside a margin; other art fills the tile.
    bool decorative = false;

    bool operator==(const NookEditorTile&) const = default;
};

// The overlay's furniture picker: the kind chips of the room, the tiles of the selected kind,
// and what a chip, a tile or the reset button does. The selected kind is the view's own state and
// lives as long as the overlay; the selected item is the model's, shared with the panel editor.
class NookEditorPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("PlumoraApp/Nook/NookRoomModel.h")
    Q_PROPERTY(plumora::NookRoomModel* room READ room WRITE setRoom NOTIFY roomChanged)
    // The room's editor kinds by their raw names, in declaration order.
    Q_PROPERTY(QStringList kinds READ kinds NOTIFY tilesChanged)
    Q_PROPERTY(QString selectedEditorKind READ selectedEditorKindText NOTIFY selectedEditorKindChanged)
    // The tiles of the selected kind: itemID, title, source, selected, placed, badge, firstColor,
    // secondColor, decorative.
    Q_PROPERTY(plumora::NookRowsModel* tileRows READ tileRows CONSTANT)

public:
    explicit NookEditorPanelModel(QObject* parent = nullptr);
    ~NookEditorPanelModel() override;

    NookRowsModel* tileRows() const { return m_rows.get(); }
    NookRoomModel* room() const { return m_room; }
    void setRoom(NookRoomModel* room);
    QStringList kinds() const;
    PlumoraNookFurnitureKind selectedEditorKind() const { return m_selectedEditorKind; }
    QString selectedEditorKindText() const;
    const std::vector<NookEditorTile>& tiles() const { return m_tiles; }

    Q_INVOKABLE static QString kindLabel(const QString& kind);
    Q_INVOKABLE static QString kindSymbol(const QString& kind);
    // Keeps the selected kind one the room has items of (on showing, a scene change, editing on).
    Q_INVOKABLE void syncSelectedEditorKind();
    Q_INVOKABLE void tapKind(const QString& kind);
    Q_INVOKABLE void tapTile(const QString& itemID);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void roomChanged();
    void tilesChanged();
    void selectedEditorKindChanged();

private:
    void setSelectedEditorKind(PlumoraNookFurnitureKind kind);
    void rebuild();

    QPointer<NookRoomModel> m_room;
    QMetaObject::Connection m_roomConnection;
    PlumoraNookFurnitureKind m_selectedEditorKind = PlumoraNookFurnitureKind::wallpaper;
    QString m_sceneID;
    std::vector<NookEditorTile> m_tiles;
    std::unique_ptr<NookRowsModel> m_rows;
};

} // namespace plumora
