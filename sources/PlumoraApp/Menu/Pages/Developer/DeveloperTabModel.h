#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DeveloperRuntimeCardModel;

// The developer tab's page model: which cards it stacks, in order, and the parts they read.
class DeveloperTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeCardModel.h")
    // The keys of the cards shown, top to bottom ("runtime", ...).
    Q_PROPERTY(QStringList cards READ cards CONSTANT)
    // The "Companion Runtime" card.
    Q_PROPERTY(plumora::DeveloperRuntimeCardModel* runtimeCard READ runtimeCard CONSTANT)

public:
    // `runtimeCard` outlives the model.
    explicit DeveloperTabModel(DeveloperRuntimeCardModel& runtimeCard, QObject* parent = nullptr);

    QStringList cards() const;
    DeveloperRuntimeCardModel* runtimeCard() const { return &m_runtimeCard; }

private:
    DeveloperRuntimeCardModel& m_runtimeCard;
};

} // namespace plumora
