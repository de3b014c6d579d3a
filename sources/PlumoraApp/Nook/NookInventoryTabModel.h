#pragma once

#include "PlumoraApp/Nook/NookRowsModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class NookRoomModel;

// The inventory's nooks tab: the active room, the scenes the companion may use with their badges,
// and the furniture editor (the scene's items, its unlocked slots and what each would take).
// Its rows follow the room and the model's furniture selection.
class NookInventoryTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(plumora::NookRoomModel* room READ room CONSTANT)
    // sceneID, title, kindLabel ("Custom" or "Scene"), active, badge ("Active" or "Set"),
    // previewSource, hoverKey.
    Q_PROPERTY(plumora::NookRowsModel* scenes READ scenes CONSTANT)
    // itemID, title, source, selected, hoverKey.
    Q_PROPERTY(plumora::NookRowsModel* furniture READ furniture CONSTANT)
    // slotID, title, currentTitle (or "Empty"), fits, placeTooltip.
    Q_PROPERTY(plumora::NookRowsModel* slotRows READ slotRows CONSTANT)

public:
    explicit NookInventoryTabModel(NookRoomModel& room, QObject* parent = nullptr);
    ~NookInventoryTabModel() override;

    NookRoomModel* room() const { return &m_room; }
    NookRowsModel* scenes() const { return m_scenes.get(); }
    NookRowsModel* furniture() const { return m_furniture.get(); }
    NookRowsModel* slotRows() const { return m_slotRows.get(); }

    // "Edit nook": the nook opens fully and editing toggles.
    Q_INVOKABLE void editNook();
    // A furniture card: always selects, never deselects.
    Q_INVOKABLE void selectItem(const QString& itemID);
    // A slot's place button: the selected item goes there; nothing without a selection.
    Q_INVOKABLE void placeSelected(const QString& slotID);

private:
    void rebuild();

    NookRoomModel& m_room;
    std::unique_ptr<NookRowsModel> m_scenes;
    std::unique_ptr<NookRowsModel> m_furniture;
    std::unique_ptr<NookRowsModel> m_slotRows;
};

} // namespace plumora
