#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// Surfaces are drawn over black, so a white fill at opacity a reads as grey a·255.
const QString backdrop = QStringLiteral(R"(
import QtQuick
import Plumora.DesignSystem
Rectangle {
    color: "black"
    width: 120; height: 80
    property alias surface: loader.item
    Loader { id: loader; objectName: "loader"; anchors.fill: parent; sourceComponent: %1 }
}
)");

int greyOf(testing::QmlViewHelper& view, QPoint at)
{
    return view.pixel(at).red();
}

// Writes the backdrop with `component` in it and loads it.
::testing::AssertionResult loadOnBackdrop(testing::QmlViewHelper& view, QTemporaryDir& folder,
                                          const QString& component)
{
    QFile file(folder.filePath("Backdrop.qml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ::testing::AssertionFailure() << "cannot write the backdrop";
    file.write(backdrop.arg(component).toUtf8());
    file.close();
    return view.load(QUrl::fromLocalFile(file.fileName()), {}, {120, 80});
}

TEST(GlassSurfaceView, TheOrbFillStrengthensWhenActive)
{
    for (const auto& [active, fill] : {std::pair{false, 0.28}, std::pair{true, 0.34}}) {
        testing::QmlViewHelper view;
        QTemporaryDir folder;
        const QString orb =
            QStringLiteral("Component { PlumoraOrbControlSurface { accent: \"red\"; size: 60; "
                           "isActive: %1 } }")
                .arg(active ? "true" : "false");
        ASSERT_TRUE(loadOnBackdrop(view, folder, orb));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
        EXPECT_NEAR(greyOf(view, {30, 30}), fill * 255, 3) << "active " << active;
        EXPECT_NEAR(view.pixel({30, 30}).green(), fill * 255, 3) << "the pure surface draws no wash";
    }
}

TEST(GlassSurfaceView, AHoveredTileWashesInTheAccent)
{
    testing::QmlViewHelper view;
    QTemporaryDir folder;
    ASSERT_TRUE(loadOnBackdrop(
        view, folder,
        "Component { PlumoraTileControlSurface { accent: \"red\"; isHovered: true; isEnabled: false } }"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    const QColor middle = view.pixel({60, 40});
    EXPECT_GT(middle.red(), middle.green() + 10) << "red wash over white at 0.07";
}

} // namespace
} // namespace plumora
