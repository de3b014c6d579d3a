#pragma once

#include <QString>

namespace plumora::testing {

class XvfbServer;

// Every test program shares TestSupport's main(). By default Qt runs offscreen with the
// software Quick backend. A program whose Qt must run on xcb (screens and windows as an X
// server has them) says so once, at namespace scope in one of its sources:
//
//     PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();
//
// The main then starts a private Xvfb before the application object, so parallel test programs
// never share a display and none touches the user's session.
bool requestQtOnPrivateXServer();

// A program whose tests play or record sound on a private sound server says so the same way:
//
//     PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER();
//
// Qt Multimedia keeps the sound server it met first, and any test of the program may be the
// first to touch audio, so the main starts PrivatePulseServer::shared() before any test runs.
bool requestPrivateSoundServer();

// The private server Qt runs on; null when the program runs offscreen or the server did not
// start (privateXServerError() says why).
XvfbServer* privateXServer();
QString privateXServerError();

} // namespace plumora::testing

// Each use names its flag afresh, as several sources of one program may share a unity batch.
#define PLUMORA_TEST_MAIN_JOIN_(a, b) a##b
#define PLUMORA_TEST_MAIN_FLAG_(stem, counter) PLUMORA_TEST_MAIN_JOIN_(stem, counter)

#define PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER()                                                      \
    [[maybe_unused]] static const bool PLUMORA_TEST_MAIN_FLAG_(plumoraQtOnPrivateXServer, __COUNTER__) =     \
        ::plumora::testing::requestQtOnPrivateXServer()

#define PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER()                                                      \
    [[maybe_unused]] static const bool PLUMORA_TEST_MAIN_FLAG_(plumoraPrivateSoundServer, __COUNTER__) =     \
        ::plumora::testing::requestPrivateSoundServer()
