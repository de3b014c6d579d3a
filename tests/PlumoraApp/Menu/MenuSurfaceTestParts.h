#pragma once

#include "MenuTestParts.h"

#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHost.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHostConnection.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace plumora::testing {

// Records what the surface tells its window.
class RecordingMenuSurfaceHost final : public MenuSurfaceHost
{
public:
    void menuPreferredSizeChanged(QSizeF size) override { sizes.push_back(size); }
    void menuSystemModalPresentationChanged(bool presented) override { modal.push_back(presented); }
    void menuDragBegan(QPointF pointer) override { drags.push_back({"began", pointer}); }
    void menuDragChanged(QPointF pointer) override { drags.push_back({"changed", pointer}); }
    void menuDragEnded(QPointF pointer) override { drags.push_back({"ended", pointer}); }
    void menuResetRequested() override { ++resets; }
    void restoreMenuAfterSystemPicker() override { ++restores; }

    QSizeF lastSize() const { return sizes.empty() ? QSizeF() : sizes.back(); }

    std::vector<QSizeF> sizes;
    std::vector<bool> modal;
    std::vector<std::pair<std::string, QPointF>> drags;
    int resets = 0;
    int restores = 0;
};

class FakeSurfaceSignIn final : public MenuSurfaceSignInPort
{
public:
    PlumoraProfileAuthMode profileAuthMode() const override { return mode; }
    bool profileAuthPending() const override { return pending; }
    QString displayNameDraft() const override { return draft; }
    void updateProfileDisplayName() override { calls.push_back("updateProfileDisplayName"); }
    void submitProfileAuthentication() override { calls.push_back("submitProfileAuthentication"); }
    void uploadProfileAvatar(const QUrl& file) override { uploads.push_back(file); }
    void noteProfileAvatarImportFailure(const QString& message, bool cancelled) override
    {
        failures.push_back({message, cancelled});
    }

    PlumoraProfileAuthMode mode = PlumoraProfileAuthMode::signIn;
    bool pending = false;
    QString draft;
    std::vector<std::string> calls;
    std::vector<QUrl> uploads;
    std::vector<std::pair<QString, bool>> failures;
};

// The routing's parts with the surface's lifecycle hosted and every surface port a recording fake.
class MenuSurfaceTestParts : public MenuTestParts
{
public:
    explicit MenuSurfaceTestParts(PlumoraUserProfile profile = menuTestSignedInProfile())
        : MenuTestParts(std::move(profile))
    {
    }

    MenuSurfaceLifecycle& lifecycle() { return *menu->lifecycle(); }
    MenuSurfaceState& state() { return *menu->surfaceState(); }

    // One screen whose visible frame is `width` by `height` (below a 24-point top panel).
    void useScreen(double width, double height)
    {
        screens.setScreens({SimScreenProvider::makeScreen(
            QStringLiteral("Main"), QRectF(0, 0, width, height + 24), EdgeInsets{.top = 24})});
    }

    void measure(std::optional<double> chrome, std::optional<double> content)
    {
        std::map<PlumoraMenuSurface::MeasuredRegion, double> heights;
        if (chrome)
            heights[PlumoraMenuSurface::MeasuredRegion::chrome] = *chrome;
        if (content)
            heights[PlumoraMenuSurface::MeasuredRegion::tabContent] = *content;
        lifecycle().updateMeasuredRegionHeights(heights);
    }

    RecordingMenuSurfaceHost host;
    // The surface reports to `host` until a test ends it.
    std::optional<MenuSurfaceHostConnection> hosting{
        std::in_place, MenuSurfaceHostConnection::Parts{.model = *menu, .host = host}};
    FakeSurfaceSignIn signInForm;
    MenuSurfaceSignInRelay::Joined signInFormJoined{relays.surfaceSignIn, signInForm};
};

} // namespace plumora::testing
