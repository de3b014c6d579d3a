#!/usr/bin/env bash
# Fails when a library under sources/ uses one that is not below it, or includes a library that
# its CMakeLists.txt does not declare. The order comes from the one table in docs/architecture.md
# ("Layering"): each row is a level, lowest first, and names its layer (the words before a level
# number), its folders below sources/ and the layers it may use. A file belongs to the row with
# the longest matching folder. A library may include, and name in its CMakeLists.txt (DEPENDS,
# PRIVATE_DEPENDS, QML_DEPENDS), only libraries of rows above its own whose layer its row allows:
# two libraries of one row know nothing of each other. Every library needs a row of its own (a
# sub-library never shares its parent's), and a source file in no row is an error too. QML files
# keep the same order in their `import Plumora.…` lines.
# Usage: check-module-boundaries.sh [tree], the tree being this checkout unless one is named.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

# The table: the rows after the marker comment, up to the first line that is not a row.
table=$(awk '/<!-- layer table: read by tools\/check-module-boundaries.sh -->/ { on = 1; next }
             on && /^\|/ { seen = 1; print; next }
             on && seen { exit }' docs/architecture.md)
if [ -z "$table" ]; then
    echo "check-module-boundaries: no layer table in docs/architecture.md" >&2
    exit 1
fi

# Modules: "<folder> <target> <CMakeLists.txt>" for every folder whose CMakeLists.txt makes one
# (a library, a feature, or a plugin the program loads at run time).
modules=$(find sources -name CMakeLists.txt | sort | while read -r list; do
    sed -n -e 's/^[[:space:]]*plumora_add_module([[:space:]]*\([A-Za-z0-9_]*\).*/\1/p' \
        -e 's/^[[:space:]]*plumora_add_feature([[:space:]]*NAME[[:space:]]*\([A-Za-z0-9_.]*\).*/PlumoraApp\1/p' \
        -e 's/^[[:space:]]*add_library([[:space:]]*\([A-Za-z0-9_]*\)[[:space:]]*MODULE.*/\1/p' \
        "$list" | head -n1 | tr -d . | sed "s|^|$(dirname "${list#sources/}") |; s|\$| $list|"
done)

{
    printf '%s\n' "$table" | sed 's/^/T\t/'
    printf '%s\n' "$modules" | sed 's/^/M\t/'
    # Every word each module's CMakeLists.txt names outside comments: what it declares. The QML
    # modules it names (Plumora.Desktop.Stage) are the libraries of those folders.
    printf '%s\n' "$modules" | while read -r _ _ list; do
        [ -n "$list" ] || continue
        sed 's/#.*//' "$list" | tr -cs 'A-Za-z0-9_:.' '\n' |
            awk -v list="$list" '/^Plumora\./ { sub(/^Plumora\./, ""); gsub(/\./, "/"); print "Q\t" list "\tPlumoraApp/" $0 }'
        sed 's/#.*//' "$list" | tr -cs 'A-Za-z0-9_:' '\n' | sed "s|^|D\t$list\t|"
    done
    find sources -type f \( -name '*.h' -o -name '*.cpp' \) | sort | sed 's/^/F\t/'
    find sources -type d | sed 's/^/E\t/'
    grep -rnH --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' sources |
        sed 's/^\([^:]*\):\([0-9]*\):[^"]*"\([^"]*\)".*/I\t\1\t\2\t\3/' || true
    # A view that imports another feature's QML module uses that library as an include does.
    grep -rnH --include='*.qml' -E '^[[:space:]]*import[[:space:]]+Plumora\.[A-Za-z0-9_.]+' sources |
        sed -E 's/^([^:]*):([0-9]*):[[:space:]]*import[[:space:]]+Plumora\.([A-Za-z0-9_.]+).*/J\t\1\t\2\t\3/' |
        awk -F'\t' -v OFS='\t' '{ gsub(/\./, "/", $4); $4 = "PlumoraApp/" $4; print }' || true
} | awk -F'\t' '
    function trim(text) { gsub(/[` ]/, "", text); return text }
    # The row of a path below sources/: index into rowFolder, or 0.
    function rowOf(path,    i, best, found) {
        best = 0; found = 0
        for (i = 1; i <= folders; i++)
            if ((path == rowFolder[i] || index(path, rowFolder[i] "/") == 1) && length(rowFolder[i]) > best) {
                best = length(rowFolder[i]); found = i
            }
        return found ? folderRow[found] : 0
    }
    # The module (folder with a CMakeLists.txt that makes one) owning a path below sources/.
    function moduleOf(path,    dir) {
        dir = path
        while (dir != "") {
            if (dir in moduleTarget) return dir
            if (index(dir, "/") == 0) return ""
            sub(/\/[^\/]*$/, "", dir)
        }
        return ""
    }
    # Why row `own` may not use row `other`, or "" when it may.
    function refusal(own, other) {
        if (own == other) return "its own row"
        if (other > own) return "a row above it"
        if (index(rowAllowed[own], "," rowLayer[other] ",") == 0) return "a layer it may not use"
        return ""
    }
    function describe(row) { return rowName[row] }
    function fail(message) { print message > "/dev/stderr"; failures++ }
    $1 == "T" {
        tableLine++
        if (tableLine <= 2) next                       # header and separator
        split($0, cells, "|")
        rows++
        rowName[rows] = cells[2]; gsub(/^ +| +$/, "", rowName[rows])
        rowLayer[rows] = trim(rowName[rows]); sub(/[0-9]+$/, "", rowLayer[rows])
        allowed = trim(cells[4]); gsub(/—/, "", allowed); rowAllowed[rows] = "," allowed ","
        n = split(cells[3], named, ",")
        for (i = 1; i <= n; i++) {
            folder = trim(named[i])
            if (folder == "") continue
            folders++; rowFolder[folders] = folder; folderRow[folders] = rows
        }
        next
    }
    $1 == "M" { split($2, parts, " "); moduleTarget[parts[1]] = parts[2]; moduleList[parts[1]] = parts[3]
                targetModule[parts[2]] = parts[1]; listModule[parts[3]] = parts[1]; next }
    $1 == "D" { declared[$2 SUBSEP $3] = 1; declaredWords[++declaredCount] = $2 SUBSEP $3; next }
    $1 == "Q" { qmlDepends[++qmlCount] = $2 SUBSEP $3; next }
    $1 == "F" { files[++fileCount] = substr($2, 9); next }
    $1 == "E" { existing[substr($2, 9)] = 1; next }
    $1 == "I" {
        file = substr($2, 9); included = $4
        if (index(included, "/") == 0) next            # a file beside it
        own = rowOf(file)
        if (!own) next                                  # reported once per file below
        other = rowOf(included)
        top = included; sub(/\/.*/, "", top)
        if (!other) {
            if (top in existing) fail($2 ":" $3 ": includes " included ", whose folder is in no row of the table")
            next                                        # not one of ours (a library header)
        }
        ownModule = moduleOf(file); otherModule = moduleOf(included)
        if (ownModule == otherModule) next
        why = refusal(own, other)
        if (why != "")
            fail($2 ":" $3 ": " describe(own) " may not include " included " (" describe(other) ", " why ")")
        if (ownModule != "" && otherModule != "" &&
            !((moduleList[ownModule] SUBSEP moduleTarget[otherModule]) in declared))
            fail($2 ":" $3 ": includes " included " but " moduleList[ownModule] " does not declare " moduleTarget[otherModule])
        next
    }
    $1 == "J" {
        file = substr($2, 9); imported = $4
        own = rowOf(file); other = rowOf(imported)
        if (!own || !other) next
        if (moduleOf(file) == moduleOf(imported)) next
        why = refusal(own, other)
        if (why != "")
            fail($2 ":" $3 ": " describe(own) " may not import the QML module of " imported " (" describe(other) ", " why ")")
        next
    }
    END {
        if (rows == 0) { print "check-module-boundaries: the layer table has no rows" > "/dev/stderr"; exit 1 }
        for (i = 1; i <= fileCount; i++) {
            if (!rowOf(files[i])) {
                fail("sources/" files[i] ": its folder is in no row of the table in docs/architecture.md")
                continue
            }
            # A library placed by a parent folder'"'"'s row has no level of its own.
            module = moduleOf(files[i])
            if (module == "" || (module in placed)) continue
            placed[module] = 1
            best = 0
            for (j = 1; j <= folders; j++)
                if ((files[i] == rowFolder[j] || index(files[i], rowFolder[j] "/") == 1) && length(rowFolder[j]) > best) {
                    best = length(rowFolder[j]); folder = rowFolder[j]
                }
            if (folder != module && index(folder, module "/") != 1)
                fail("sources/" module ": the library " moduleTarget[module] " has no row of its own in the table (it falls in " folder "'"'"'s)")
            moduleRow[module] = rowOf(files[i])
        }
        # What each CMakeLists.txt names must be below it too, or CMake links a cycle.
        for (i = 1; i <= declaredCount; i++) {
            split(declaredWords[i], pair, SUBSEP)
            if (!(pair[2] in targetModule)) continue
            own = listModule[pair[1]]
            other = targetModule[pair[2]]
            if (own == other || !(own in moduleRow) || !(other in moduleRow)) continue
            why = refusal(moduleRow[own], moduleRow[other])
            if (why != "")
                fail(pair[1] ": " describe(moduleRow[own]) " may not depend on " pair[2] " (" describe(moduleRow[other]) ", " why ")")
        }
        for (i = 1; i <= qmlCount; i++) {
            split(qmlDepends[i], pair, SUBSEP)
            own = listModule[pair[1]]
            other = pair[2]
            if (own == other || !(other in moduleRow) || !(own in moduleRow)) continue
            why = refusal(moduleRow[own], moduleRow[other])
            if (why != "")
                fail(pair[1] ": " describe(moduleRow[own]) " may not name the QML module of " other " (" describe(moduleRow[other]) ", " why ")")
        }
        if (failures) {
            print "check-module-boundaries: " failures " problem(s); the layers are in docs/architecture.md" > "/dev/stderr"
            exit 1
        }
        print "check-module-boundaries: every library uses only the libraries below it"
    }'
