find_package(Qt6 6.4 REQUIRED COMPONENTS
    Core Concurrent DBus Gui Widgets Network WebSockets HttpServer Qml Quick QuickControls2 Svg Test)
find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Network WebSockets)
find_package(nlohmann_json 3.11 REQUIRED)
# The skeletal runtime parses skeleton JSON with simdjson (loading speed).
find_package(simdjson 3.0 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PLUMORA_XCB REQUIRED IMPORTED_TARGET
    xcb xcb-ewmh xcb-icccm xcb-screensaver xcb-xinput xcb-xtest xcb-shape xcb-randr)

# Other programs' accessibility trees (browser tabs, interface elements to perch on).
pkg_check_modules(PLUMORA_ATSPI REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0)

qt_standard_project_setup()

if(PLUMORA_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(PLUMORA_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()
