#pragma once

#include <QPoint>

// Where the panel shows the nook's controls, from its top-left corner. The Inventory tab is the
// third; with food its row holds Accessories, Food and Nooks; the scene cards stand in two
// columns under the active room.
namespace plumora::testing::nookPanel {

inline constexpr QPoint inventoryTab(224, 66);
inline constexpr QPoint nooksTab(317, 211);
// What a tab's tap changes: the page below the status line for a tab, the page below the row of
// Accessories, Food and Nooks for one of those; a page that turns changes far more pixels than a
// line of text.
inline constexpr int pageBelowTheStatus = 170;
inline constexpr int pageBelowTheRow = 240;
inline constexpr int pageTurnedPixels = 4000;
inline constexpr QPoint firstSceneCard(121, 538);
inline constexpr QPoint secondSceneCard(329, 538);
// The active room's "Edit nook".
inline constexpr QPoint editButton(386, 437);

} // namespace plumora::testing::nookPanel
