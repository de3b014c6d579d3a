// The journeys' program shares the test main; the program under test plays its sound to the
// shared null sink, which must be up before anything touches audio.

#include "TestSupport/TestMain.h"

PLUMORA_TEST_MAIN_RUNS_A_PRIVATE_SOUND_SERVER();
