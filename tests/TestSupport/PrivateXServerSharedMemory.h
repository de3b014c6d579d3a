#pragma once

#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

namespace plumora::testing {

// A program whose tests run Qt on a private X server that cannot share memory with it (see
// XvfbServer::SharedMemory) says so as with PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER():
//
//     PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER_WITHOUT_SHARED_MEMORY(NoExtension);
bool requestQtOnPrivateXServerWithoutSharedMemory(XvfbServer::SharedMemory how);

} // namespace plumora::testing

#define PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER_WITHOUT_SHARED_MEMORY(how)                             \
    [[maybe_unused]] static const bool PLUMORA_TEST_MAIN_FLAG_(plumoraQtOnPrivateXServer, __COUNTER__) =     \
        ::plumora::testing::requestQtOnPrivateXServerWithoutSharedMemory(                                    \
            ::plumora::testing::XvfbServer::SharedMemory::how)
