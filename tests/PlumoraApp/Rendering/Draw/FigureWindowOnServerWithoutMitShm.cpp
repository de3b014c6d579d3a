// The figure window's tests on a private X server without MIT-SHM: its pixels go through the
// socket instead.

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Shared.h"

#include "TestSupport/PrivateXServerSharedMemory.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER_WITHOUT_SHARED_MEMORY(NoExtension);

namespace {

TEST(SharedRoomWithoutMitShm, NoneIsMade)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no private X server";
    EXPECT_EQ(plumora::NativeSpineFigureWindowX11Shared::attach(
                  qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection()),
              nullptr);
}

} // namespace
