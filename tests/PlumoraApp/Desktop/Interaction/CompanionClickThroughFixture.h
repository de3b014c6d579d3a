#pragma once

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCompanionInteractionItem.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayClickThroughTracker.h"
#include "TestSupport/Fixtures.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace plumora::testing {

// In the fixture's window: the middle of the companion's disc, a corner of its frame outside
// the disc, a point with nothing drawn, and the interactive button.
inline const QPoint kOnSilhouette(200, 150);
inline const QPoint kFrameCornerOffSilhouette(108, 58);
inline const QPoint kOnNothing(40, 150);
inline const QPoint kOnButton(330, 230);

// The companion's preview: a 200 x 200 picture with an opaque disc of radius 50 in its middle.
inline QUrl writeDiscPreview(const QString& folder)
{
    QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(100, 100), 50, 50);
    }
    const QString path = folder + QStringLiteral("/preview.png");
    picture.save(path);
    return QUrl::fromLocalFile(path);
}

// The real model's interaction controller behind the companion's pointer surface on an overlay
// window, and the click-through tracker polling the platform's pointer.
class CompanionClickThroughFixture : public AppModelTestEnvironment
{
protected:
    void makeOverlay(const WindowManagerHints& hints, const PointerSource& pointer, QPoint at = {})
    {
        model = std::make_unique<AppModel>(environment());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        overlay = std::make_unique<OverlayWindowController>(
            OverlayWindowController::Parts{.engine = engine,
                                           .clock = clock,
                                           .windowManager = hints,
                                           .frame = QRect(at, QSize(400, 300)),
                                           .root = fixtureUrl("qml/Desktop/CompanionOverFigureFrame.qml")});
        ASSERT_TRUE(overlay->window().isRootLoaded());
        overlayRoot()->setProperty(
            "controller",
            QVariant::fromValue<QObject*>(model->desktopInteractionParts().desktopInteraction.get()));
        overlayRoot()->setProperty("preview", writeDiscPreview(previewFolder.path()));
        tracker = std::make_unique<DesktopOverlayClickThroughTracker>(
            DesktopOverlayClickThroughTracker::Parts{.clock = clock, .pointer = pointer});
        tracker->attach(&overlay->window());
        overlay->orderFront();
    }
    QQuickItem* overlayRoot() const { return overlay->window().rootObject(); }
    DesktopCompanionInteractionItem* companion() const
    {
        return overlayRoot()->findChild<DesktopCompanionInteractionItem*>(QStringLiteral("companion"));
    }
    void tick() { clock.advance(seconds(DesktopOverlayClickThroughTracker::interval)); }

    QTemporaryDir previewFolder;
    std::unique_ptr<AppModel> model;
    QQmlEngine engine;
    std::unique_ptr<OverlayWindowController> overlay;
    std::unique_ptr<DesktopOverlayClickThroughTracker> tracker;
};

} // namespace plumora::testing
