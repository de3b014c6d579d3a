# qmllint reads every module's type description. Debian 12's Qt5Compat.GraphicalEffects.private
# names a plugins.qmltypes it does not ship, which makes every file importing the effects warn.
# Lint (and only lint: the runtime never reads this folder) gets a copy of that module with an
# empty type description, found before the installed one.
set(PLUMORA_QMLLINT_IMPORTS ${PROJECT_BINARY_DIR}/qmllint-imports)
set(plumora_effects_private "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}/Qt5Compat/GraphicalEffects/private")
if(EXISTS "${plumora_effects_private}/qmldir" AND NOT EXISTS "${plumora_effects_private}/plugins.qmltypes")
    set(copy "${PLUMORA_QMLLINT_IMPORTS}/Qt5Compat/GraphicalEffects/private")
    file(GLOB plumora_effects_private_files "${plumora_effects_private}/*.qml" "${plumora_effects_private}/qmldir")
    file(COPY ${plumora_effects_private_files} DESTINATION "${copy}")
    file(CONFIGURE OUTPUT "${copy}/plugins.qmltypes"
        CONTENT "import QtQuick.tooling 1.2\n\nModule {}\n")
endif()
