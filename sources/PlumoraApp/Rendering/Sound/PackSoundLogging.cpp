#include "PlumoraApp/Rendering/Sound/PackSoundLogging.h"

Q_LOGGING_CATEGORY(lcPackSound, "com.plumora.app.rendering.sound")
