#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Whether the pointer is over a window, told before the window itself hears of it: the stage
// puts its held items back in their real places as the pointer comes over the overlay, so the
// pointer's first hover already finds them there.
class OverlayPointerPresence : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    // The pointer came over the window and has not left it.
    Q_PROPERTY(bool inside READ inside NOTIFY insideChanged)

public:
    explicit OverlayPointerPresence(QObject* parent = nullptr);
    ~OverlayPointerPresence() override;

    QWindow* window() const { return m_window; }
    void setWindow(QWindow* window);
    bool inside() const { return m_inside; }

signals:
    void windowChanged();
    void insideChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setInside(bool inside);

    QPointer<QWindow> m_window;
    bool m_inside = false;
};

} // namespace plumora
