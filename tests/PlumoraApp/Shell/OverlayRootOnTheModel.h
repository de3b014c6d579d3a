#pragma once

// The overlay root drawing a model's companion on its stage, as the views' tests load it.

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "TestSupport/QmlViewHelper.h"

#include <QSize>
#include <QUrl>

#include <gtest/gtest.h>

namespace plumora::testing {

// Whether the root follows the model's overlay root state (its slot table and mounted rows) or
// shows the stage row alone.
enum class OverlayRootRows { stageOnly, fromTheModel };

// Loads the overlay root into `view` with the model's companion, stage and stage state.
[[nodiscard]] inline ::testing::AssertionResult
loadOverlayRootOnTheModel(QmlViewHelper& view, AppModel& model, QSize size,
                          OverlayRootRows rows = OverlayRootRows::stageOnly)
{
    DesktopStageParts& stage = *model.desktopSubsystemParts().stage;
    return view.load(
        QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
        {{QStringLiteral("parts"),
          QVariant::fromValue(DesktopOverlayParts{
              .companionStage = model.companionParts().companionScene.get(),
              .stageModel = stage.desktopStage.get(),
              .rootState = rows == OverlayRootRows::fromTheModel ? stage.overlayRoot.get() : nullptr,
              .stageState = stage.desktopStageState.get()})}},
        size);
}

} // namespace plumora::testing
