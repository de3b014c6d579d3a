#pragma once

// The settings tab of the production composition's panel, offscreen, shared by the page's view
// tests.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsFeedbackFormModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageParts.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsReminderSchedule.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsUserSectionModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsVoiceSectionsModel.h"
#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace plumora::testing {

using PlumoraMenuSurface::SettingsAccordionSection;

inline const QUrl kSettingsMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

// The tray's panel as the page closes it.
class PanelCloses : public QObject, public MenuPanelHost
{
public:
    void showMenuPanel() override {}
    void closeMenuPanel(std::function<void()> completion) override
    {
        ++closes;
        if (completion)
            completion();
    }
    void focusMenuPanelInteraction() override {}
    void resetMenuPanelToDefault() override {}
    bool shouldPersistGuestLoginMenu() const override { return false; }
    int closes = 0;
};

// The updater's engine, where the updater meets the release feed: it counts the checks it is
// asked for.
class CountingUpdateEngine : public UpdateEngine
{
public:
    std::optional<QString> start() override { return std::nullopt; }
    void checkForUpdates() override { ++checks; }
    bool canCheckForUpdates() const override { return true; }
    int checks = 0;
};

// The settings tab of the production composition's panel, offscreen.
class SettingsPageView : public AppModelTestEnvironment
{
protected:
    // The panel as tall as `height` (a tall one by default, so that nothing is cut off); with the
    // header's tab bar and hint above the page when `withHeader`, as the tray's panel has it.
    void show(QStringList arguments = {QStringLiteral("fablewisp")}, int height = 1400,
              bool withHeader = false)
    {
        AppModelEnvironment built = environment(std::move(arguments));
        built.updater = updater.get();
        model = std::make_unique<AppModel>(built);
        model->menuParts().menu->setActiveMenuTab(PlumoraMenuTab::settings);
        QVariantMap properties{{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())},
                               {"access", QVariant::fromValue(model->stateParts().access.get())},
                               {"status", QVariant::fromValue(model->settingsParts().status.get())}};
        if (withHeader)
            properties.insert("header", QVariant::fromValue(model->menuParts().menuHeader.get()));
        ASSERT_TRUE(view.load(kSettingsMenuSurface, properties, {448, height}));
        ASSERT_TRUE(view.waitFor([this] { return view.findItem("settingsPage") != nullptr; }));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    void signIn(const QString& name = QStringLiteral("Ada"))
    {
        PlumoraUserProfile profile{
            .id = QStringLiteral("user-1"), .displayName = name, .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(PlumoraAppAccessState::disabled());
    }

    MenuSurfaceState& surfaceState() const { return *model->menuParts().menu->surfaceState(); }
    SettingsPageModel& page() const { return *model->settingsPageParts().page; }

    // The items of that name on the page shown (the panel keeps a measuring copy beside it).
    QList<QQuickItem*> shown(const QString& objectName) const
    {
        QQuickItem* copy = view.findItem("measuringCopy");
        QList<QQuickItem*> items;
        for (QQuickItem* item : view.findItems(objectName))
            if (!copy || !copy->isAncestorOf(item))
                items.append(item);
        return items;
    }
    QQuickItem* item(const QString& objectName) const { return shown(objectName).value(0); }
    bool shows(const QString& objectName) const
    {
        QQuickItem* found = item(objectName);
        return found && found->isVisible();
    }
    QStringList texts(const QString& objectName) const
    {
        QStringList list;
        for (QQuickItem* found : shown(objectName))
            if (found->isVisible())
                list.append(found->property("text").toString());
        return list;
    }
    QStringList sectionTitles() const { return texts("sectionTitle"); }
    QString text(const QString& objectName) const { return item(objectName)->property("text").toString(); }
    // A click on the middle of an item of the page shown, as the pointer would give it.
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        view.clickItem(*target);
    }
    void click(const QString& objectName) { click(item(objectName)); }
    QQuickItem* sectionHeader(const QString& section) const
    {
        QQuickItem* row = item(QStringLiteral("settingsSection-") + section);
        for (QQuickItem* header : shown("sectionHeader"))
            if (row && row->isAncestorOf(header))
                return header;
        return nullptr;
    }

    // The part of an item of the page shown that the window shows, in window coordinates.
    QRectF visiblePart(QQuickItem* target)
    {
        view.grab();
        const QRectF inScene = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        QRectF visible = inScene.intersected(QRectF(QPointF(0, 0), view.window()->size()));
        // Its scroller clips it too.
        for (QQuickItem* parent = target->parentItem(); parent; parent = parent->parentItem())
            if (parent->clip())
                visible = visible.intersected(
                    parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height())));
        return visible;
    }
    bool wholeInView(QQuickItem* target)
    {
        const QRectF whole = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        return visiblePart(target).height() >= whole.height() - 0.5;
    }
    // One notch of the mouse wheel towards the page's end, over `at`.
    void wheelDown(QPointF at)
    {
        QWheelEvent wheel(at, view.window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The page takes notches that come at the same moment as one; a person's come apart.
        m_wheelTime += 100;
        wheel.setTimestamp(m_wheelTime);
        QCoreApplication::sendEvent(view.window(), &wheel);
    }

    quint64 m_wheelTime = 0;
    // The updater the model is made with, when a test gives it one; it outlives the model.
    std::unique_ptr<PlumoraUpdater> updater;
    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

} // namespace plumora::testing
