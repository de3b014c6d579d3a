#pragma once

#include <QQuickView>
#include <QUrl>
#include <QVariantMap>

namespace plumora {

class OverlayInputSurfaces;

// A borderless, transparent window that floats above other windows and hosts one QML root: the
// desktop stage over a whole screen, or the camera's recording strip. It never takes the
// keyboard focus unless its owner asks for it, and only the items marked `OverlayInput`
// (`surfaces()`) can take clicks; its owner decides when the rest lets them through.
class DesktopOverlayWindow : public QQuickView
{
    Q_OBJECT

public:
    // `rootProperties` are the root's values as it is made, so its bindings start from them.
    DesktopOverlayWindow(QQmlEngine* engine, const QUrl& root, const QVariantMap& rootProperties = {});

    // Whether the root loaded.
    bool isRootLoaded() const { return m_rootLoaded; }

    OverlayInputSurfaces& surfaces() const { return *m_surfaces; }

protected:
    bool event(QEvent* event) override;

private:
    bool m_rootLoaded = false;
    OverlayInputSurfaces* m_surfaces = nullptr;
};

} // namespace plumora
