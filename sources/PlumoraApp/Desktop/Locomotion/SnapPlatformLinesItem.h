#pragma once

#include "PlumoraApp/Desktop/Locomotion/SnapPlatformLineLook.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// Paints the glowing lines of the window tops the figure can stand on, while the user drags it;
// nothing otherwise. The overlay hands it the stage, the sizes it lays out and the render time.
class SnapPlatformLinesItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The platforms, the preview and whether a drag runs.
    Q_PROPERTY(plumora::DesktopStageModel* stage READ stage WRITE setStage NOTIFY stageChanged)
    Q_PROPERTY(QSizeF avatarSize READ avatarSize WRITE setAvatarSize NOTIFY avatarSizeChanged)
    // Seconds on the render clock's time base; the lines pulse and fade with it.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    // How many lines the last frame drew.
    Q_PROPERTY(int drawnLineCount READ drawnLineCount NOTIFY drawnLineCountChanged)

public:
    explicit SnapPlatformLinesItem(QQuickItem* parent = nullptr);
    ~SnapPlatformLinesItem() override;

    DesktopStageModel* stage() const { return m_stage; }
    void setStage(DesktopStageModel* stage);
    QSizeF avatarSize() const { return m_avatarSize; }
    void setAvatarSize(const QSizeF& size);
    double time() const { return m_time; }
    void setTime(double time);
    int drawnLineCount() const { return m_drawnLineCount; }

    // The lines as this frame would draw them (none while no drag runs).
    std::vector<SnapPlatformLineLook::Line> currentLines() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void stageChanged();
    void avatarSizeChanged();
    void timeChanged();
    void drawnLineCountChanged();

private:
    void previewChanged();

    QPointer<DesktopStageModel> m_stage;
    QSizeF m_avatarSize;
    double m_time = 0;
    int m_drawnLineCount = 0;
    std::optional<QString> m_lastActiveID;
    SnapPlatformLineLook::ActivenessChanges m_changes;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace plumora
