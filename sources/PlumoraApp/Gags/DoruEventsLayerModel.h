#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DoruCallSession;
class DoruPeekSession;

// What the gags' controls on the stage draw: the phone call, whose dismiss button shows beside the
// figure, and the giant peek, whose giant leans in. Main thread.
class DoruEventsLayerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // The meta-object needs the whole types; this header needs only their names.
    Q_MOC_INCLUDE("PlumoraApp/Gags/DoruCallSession.h")
    Q_MOC_INCLUDE("PlumoraApp/Gags/DoruPeekSession.h")
    Q_PROPERTY(plumora::DoruCallSession* call READ call CONSTANT)
    Q_PROPERTY(plumora::DoruPeekSession* peek READ peek CONSTANT)
    // A call runs or the giant leans in.
    Q_PROPERTY(bool performing READ performing NOTIFY performingChanged)

public:
    // Both outlive the model.
    struct Parts
    {
        DoruCallSession& call;
        DoruPeekSession& peek;
    };
    explicit DoruEventsLayerModel(const Parts& parts, QObject* parent = nullptr);

    DoruCallSession* call() const { return &m_parts.call; }
    DoruPeekSession* peek() const { return &m_parts.peek; }
    bool performing() const { return m_performing; }

Q_SIGNALS:
    void performingChanged();

private:
    void follow();

    Parts m_parts;
    bool m_performing = false;
};

} // namespace plumora
