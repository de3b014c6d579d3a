#pragma once

#include "PlumoraApp/Shell/ClockAnimation.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickView;

namespace plumora {

class CompanionInspector;
class CompanionInspectorModel;
class MenuRoutingModel;
class ScreenProvider;
class WindowManagerHints;

// The floating companion inspector: a frameless, translucent tool window above other windows
// and on every workspace, made at its first show and kept for the life of the program. It
// follows the menu's `inspectorPresented`, fading in and out; the first show places it 20
// pixels inside the top-right corner of the primary screen's work area, later ones keep where
// the user dragged it. Main thread.
class CompanionInspectorController : public QObject
{
    Q_OBJECT

public:
    // All outlive the controller.
    struct Parts
    {
        QQmlEngine& engine;
        Clock& clock;
        const ScreenProvider& screens;
        const WindowManagerHints& windowManager;
        MenuRoutingModel& menu;
        CompanionInspectorModel& model;
        CompanionInspector& inspector;
    };

    static constexpr QSize panelSize{340, 540};
    static constexpr int screenInset = 20;
    static constexpr Duration fadeInDuration = std::chrono::milliseconds(280);
    static constexpr Duration fadeOutDuration = std::chrono::milliseconds(220);

    explicit CompanionInspectorController(const Parts& parts, QObject* parent = nullptr);
    ~CompanionInspectorController() override;

    // The inspector's window; null until its first show.
    QQuickView* panel() const { return m_panel.get(); }
    bool hasPositionedPanel() const { return m_hasPositionedPanel; }

private:
    void followPresentation();
    void createPanel();
    void positionPanel();
    void showPanel();
    void hidePanel();

    Parts m_parts;
    std::unique_ptr<QQuickView> m_panel;
    bool m_hasPositionedPanel = false;
    ClockAnimation m_fade;
};

} // namespace plumora
