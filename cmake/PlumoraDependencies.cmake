find_package(Qt6 6.4 REQUIRED COMPONENTS
    Core Concurrent DBus Gui Widgets Network Sql WebSockets HttpServer Qml Quick QuickControls2 Svg Test QuickTest Multimedia
    WebEngineCore WebEngineQuick)
find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Network WebSockets)
find_package(nlohmann_json 3.11 REQUIRED)
# The secret store talks to the desktop's secret service through QtKeychain.
find_package(Qt6Keychain REQUIRED)
# The skeletal runtime parses skeleton JSON with simdjson (loading speed).
find_package(simdjson 3.0 REQUIRED)
# Zip archives (the diagnostics export).
find_package(LibArchive REQUIRED)
# Ed25519 signatures of downloaded updates.
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PLUMORA_XCB REQUIRED IMPORTED_TARGET
    xcb xcb-ewmh xcb-icccm xcb-screensaver xcb-xinput xcb-xtest xcb-shape xcb-randr xcb-shm xcb-composite)
# Echo cancellation for the voice conversation (Debian ships the 0.3 interface).
pkg_check_modules(PLUMORA_WEBRTC_APM REQUIRED IMPORTED_TARGET webrtc-audio-processing)

# Other programs' accessibility trees (browser tabs, interface elements to perch on) are read
# over the accessibility bus with QtDBus; at-spi's headers give the protocol's numbers only, and
# its library is not linked.
pkg_check_modules(PLUMORA_ATSPI REQUIRED atspi-2)
add_library(plumora_atspi_constants INTERFACE IMPORTED GLOBAL)
target_include_directories(plumora_atspi_constants SYSTEM INTERFACE ${PLUMORA_ATSPI_INCLUDE_DIRS})
# Screen recordings and their trims (H.264 in MP4).
pkg_check_modules(PLUMORA_FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)
# The program compiles against FFmpeg's headers only and opens the libraries on first use
# (PlumoraPlatformKit/Capture/FfmpegLibrary.h): linked, their dependencies would be mapped at
# every launch. Build-time tools may still link PkgConfig::PLUMORA_FFMPEG.
add_library(plumora_ffmpeg_headers INTERFACE IMPORTED GLOBAL)
target_include_directories(plumora_ffmpeg_headers SYSTEM INTERFACE ${PLUMORA_FFMPEG_INCLUDE_DIRS})
target_compile_options(plumora_ffmpeg_headers INTERFACE ${PLUMORA_FFMPEG_CFLAGS_OTHER})
target_link_libraries(plumora_ffmpeg_headers INTERFACE ${CMAKE_DL_LIBS})
# Push-to-talk speech recognition (Debian's English model). Debian's pocketsphinx.pc names an
# include folder that does not exist (/usr/include/sphinxbase), which an imported target refuses:
# the target is made by hand from the folders that do.
pkg_check_modules(PLUMORA_POCKETSPHINX REQUIRED pocketsphinx)
set(plumora_pocketsphinx_includes "")
foreach(folder IN LISTS PLUMORA_POCKETSPHINX_INCLUDE_DIRS)
    if(EXISTS "${folder}")
        list(APPEND plumora_pocketsphinx_includes "${folder}")
    endif()
endforeach()
add_library(plumora_pocketsphinx INTERFACE IMPORTED GLOBAL)
target_include_directories(plumora_pocketsphinx SYSTEM INTERFACE ${plumora_pocketsphinx_includes})
target_link_libraries(plumora_pocketsphinx INTERFACE ${PLUMORA_POCKETSPHINX_LINK_LIBRARIES})
# Audio input devices' facts from the sound server. Made by hand without libpulse's
# "-D_REENTRANT", which would keep the module's precompiled header from being used.
pkg_check_modules(PLUMORA_PULSE REQUIRED libpulse)
add_library(plumora_pulse INTERFACE IMPORTED GLOBAL)
target_include_directories(plumora_pulse SYSTEM INTERFACE ${PLUMORA_PULSE_INCLUDE_DIRS})
target_link_libraries(plumora_pulse INTERFACE ${PLUMORA_PULSE_LINK_LIBRARIES})

# Calendars and task lists from Evolution Data Server, made by hand for the same reason.
pkg_check_modules(PLUMORA_ECAL REQUIRED libecal-2.0)
add_library(plumora_ecal INTERFACE IMPORTED GLOBAL)
target_include_directories(plumora_ecal SYSTEM INTERFACE ${PLUMORA_ECAL_INCLUDE_DIRS})
target_link_libraries(plumora_ecal INTERFACE ${PLUMORA_ECAL_LINK_LIBRARIES})
# libical-glib's headers refuse to compile without this acknowledgement (libecal's own set it).
target_compile_definitions(plumora_ecal INTERFACE LIBICAL_GLIB_UNSTABLE_API=1)

# The voice conversation's rate conversion (the mix as echo reference, the agent's voice).
pkg_check_modules(PLUMORA_SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)

# The local backend's speech on this machine.
pkg_check_modules(PLUMORA_ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)

qt_standard_project_setup()

if(PLUMORA_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(PLUMORA_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()
