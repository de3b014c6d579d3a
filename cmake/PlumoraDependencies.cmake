find_package(Qt6 6.4 REQUIRED COMPONENTS
    Core Concurrent DBus Gui Widgets Network WebSockets HttpServer Qml Quick QuickControls2 Svg Test Multimedia)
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

# Other programs' accessibility trees (browser tabs, interface elements to perch on).
pkg_check_modules(PLUMORA_ATSPI REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0)
# Screen recordings and their trims (H.264 in MP4).
pkg_check_modules(PLUMORA_FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)

qt_standard_project_setup()

if(PLUMORA_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(PLUMORA_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()
