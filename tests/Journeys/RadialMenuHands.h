#pragma once

// Hands for the figure's action menu: open it with a click on the figure, find its five buttons
// on the screen and click one. Mixed into a journey fixture (Journey or BackendJourney).

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace plumora::testing {

// The menu's buttons, left to right on their arc: mute, camera, chat, menu, nook.
enum RadialButton { mute = 0, camera = 1, chat = 2, menu = 3, nook = 4 };

// The figure's action menu found and used by hand, on the screen. The companion starts no routine of its own:
// a walk begun between finding the figure and clicking it would take the click elsewhere, and a seated
// companion answers with a comment.
template <class Base> class RadialMenuHands : public Base
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }

    // Clicks the figure where it stands and waits for its menu's buttons round the figure. A
    // click taken for a drag or lost shows none.
    ::testing::AssertionResult clickOpensTheMenu(const QString& where)
    {
        const QRect figure = this->settledFigure();
        if (!figure.isValid())
            return ::testing::AssertionFailure() << "the figure never held still";
        const typename Base::Step step(*this);
        if (!this->tapTheFigure())
            return ::testing::AssertionFailure() << "the pointer found no figure to click";
        if (!waitUntil([&] { return menuButtons().size() == 5; }, stepTimeout)) {
            this->screenshot(QStringLiteral("radial-menu-not-open-") + where);
            return ::testing::AssertionFailure()
                   << "the click showed " << menuButtons().size() << " buttons, not the menu's 5:\n"
                   << this->m_journal->describe().toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // A button's face: a light neutral grey over the desktop's darker one (the chat button's is
    // near white); the figure has no neutral greys but its shadow, which is darker.
    static bool buttonFace(QRgb pixel)
    {
        const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        return high - low <= 4 && low >= 138 && high <= 235;
    }

    // The menu's buttons on the screen, left to right: the patches of button faces, over the
    // figure too where the screen's edge pushes them onto it; the program's other windows aside.
    std::vector<QRect> menuButtons()
    {
        const QRect area = this->overlayBounds();
        const QImage before = this->m_emptyDesktop.copy(area);
        const QImage now = this->m_screen->grab(area);
        std::vector<QRect> aside;
        for (const ScreenWindow& each : this->m_screen->windowsNamed("Fablewisp"))
            if (each.viewable && !each.geometry.contains(area))
                aside.push_back(each.geometry.translated(-area.topLeft()));
        if (const auto icon = this->trayIcon())
            aside.push_back(icon->geometry.translated(-area.topLeft()));
        const auto setAside = [&](int x, int y) {
            return std::any_of(aside.begin(), aside.end(),
                               [&](const QRect& each) { return each.contains(x, y); });
        };
        std::vector<bool> mask(std::size_t(now.width() * now.height()));
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                mask[std::size_t(y * now.width() + x)] = buttonFace(now.pixel(x, y)) &&
                                                         pixelChanged(before.pixel(x, y), now.pixel(x, y)) &&
                                                         !setAside(x, y);
        std::vector<QRect> buttons;
        // A button is a disc about 46 points across; its title shows only while it is hovered.
        constexpr int buttonPixels = 900;
        for (typename Base::PixelPatch patch = this->largestPatch(mask, now.width());
             patch.count >= buttonPixels; patch = this->largestPatch(mask, now.width())) {
            buttons.push_back(patch.bounds.translated(area.topLeft()));
            for (int y = patch.bounds.top(); y <= patch.bounds.bottom(); ++y)
                for (int x = patch.bounds.left(); x <= patch.bounds.right(); ++x)
                    mask[std::size_t(y * now.width() + x)] = false;
        }
        std::sort(buttons.begin(), buttons.end(),
                  [](const QRect& a, const QRect& b) { return a.center().x() < b.center().x(); });
        return buttons;
    }

    // Opens the menu with a click on the figure and answers its five buttons, left to right
    // (mute, camera, chat, menu, nook), once they have come out and hold still.
    std::vector<QRect> openTheMenu()
    {
        if (!clickOpensTheMenu(QStringLiteral("for-a-button")))
            return {};
        std::vector<QRect> buttons = menuButtons();
        waitUntil(
            [&] {
                const std::vector<QRect> now = menuButtons();
                const bool still = now == buttons;
                buttons = now;
                return still && buttons.size() == 5;
            },
            stepTimeout);
        return buttons.size() == 5 ? buttons : std::vector<QRect>{};
    }

    // Clicks a button of the open menu as a hand does: it comes to rest on the button, then
    // presses and lets go.
    void clickButton(const QRect& button)
    {
        this->m_hands->moveTo(button.center());
        runEventsFor(150ms);
        this->m_hands->click(button.center());
    }

    // No button face shows any more where the menu's buttons were (the composer has grey
    // patches of its own elsewhere).
    bool buttonsGoneFrom(const std::vector<QRect>& buttons)
    {
        return waitUntil(
            [&] {
                return std::none_of(buttons.begin(), buttons.end(), [&](const QRect& button) {
                    return this->countIn(button, [](QColor colour) { return buttonFace(colour.rgb()); }) >
                           300;
                });
            },
            stepTimeout);
    }

    bool menuGone()
    {
        return waitUntil([&] { return menuButtons().empty(); }, stepTimeout);
    }

    // Carries the figure to `to` and lets go once the hand has held still there.
    void carryTheFigureTo(QPoint to)
    {
        const std::optional<QPoint> grip = this->pointAtTheFigure();
        ASSERT_TRUE(grip) << "the pointer found no figure to pick up";
        this->m_hands->press();
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            this->m_hands->moveTo(*grip + (to - *grip) * step / steps);
            runEventsFor(50ms);
        }
        runEventsFor(400ms);
        this->m_hands->release();
    }
};

} // namespace plumora::testing
