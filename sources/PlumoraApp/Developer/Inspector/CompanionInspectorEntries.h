#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// One chip of the inspector: what it reads and the animation it plays.
struct InspectorChipEntry
{
    Q_GADGET
    QML_VALUE_TYPE(inspectorChipEntry)
    // Tells two chips of one row apart where they name the same animation.
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString animation MEMBER animation CONSTANT)

public:
    QString key;
    QString label;
    QString animation;

    bool operator==(const InspectorChipEntry&) const = default;
};

// A titled flow of chips: a family of movements, a behaviour list, an overlay's tracks.
struct InspectorChipGroup
{
    Q_GADGET
    QML_VALUE_TYPE(inspectorChipGroup)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QList<plumora::InspectorChipEntry> chips MEMBER chips CONSTANT)

public:
    QString title;
    QList<InspectorChipEntry> chips;

    bool operator==(const InspectorChipGroup&) const = default;
};

// A mouth shape; one without an animation shows as dimmed text, not as a chip.
struct InspectorMouthShape
{
    Q_GADGET
    QML_VALUE_TYPE(inspectorMouthShape)
    Q_PROPERTY(QString shape MEMBER shape CONSTANT)
    Q_PROPERTY(QString animation MEMBER animation CONSTANT)

public:
    QString shape;
    QString animation;

    bool operator==(const InspectorMouthShape&) const = default;
};

// A label and its value in the pack info card.
struct InspectorInfoRow
{
    Q_GADGET
    QML_VALUE_TYPE(inspectorInfoRow)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)

public:
    QString label;
    QString value;

    bool operator==(const InspectorInfoRow&) const = default;
};

} // namespace plumora
