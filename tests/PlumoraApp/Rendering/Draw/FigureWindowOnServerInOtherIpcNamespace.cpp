// The figure window's tests on a private X server in an IPC namespace of its own, as in another
// container: it has MIT-SHM but cannot find the program's segments, so it refuses to attach them
// and the pixels go through the socket instead.

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Shared.h"

#include "TestSupport/PrivateXServerSharedMemory.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/shm.h>

PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER_WITHOUT_SHARED_MEMORY(OtherIpcNamespace);

namespace {

TEST(SharedRoomInOtherIpcNamespace, TheRefusedAttachMakesNone)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no private X server";
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    ASSERT_TRUE(extension && extension->present) << "the server should have MIT-SHM, only not our segments";
    EXPECT_EQ(plumora::NativeSpineFigureWindowX11Shared::attach(connection), nullptr);
}

} // namespace
