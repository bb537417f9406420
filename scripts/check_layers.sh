#!/usr/bin/env bash
# Fails when an include of the tree's own files breaks the floor plan of docs/architecture.md; each fault is printed
# as FILE:LINE, the include and the rule it breaks.
#
# The plan below names every room (a folder, or a single file where a folder holds two floors)
# with its stack and floor. A file may include its own room, rooms of a lower floor in its stack,
# and the stacks its stack stands on; rooms of one floor may not include each other unless they
# share a join name. A file belongs to the longest room that prefixes its path.
#   engine: itself only          platform: itself only           core: platform
#   lib (the app's libraries): platform, core; battle also engine
#   top (app, tools, bench, fuzz): everything
# Tests (<room>/tests/) may include anything of their own stack, the stacks below it and the test
# kits; only tests, tools and other kits may include a test kit.
#
#   scripts/check_layers.sh [ROOT]     ROOT defaults to the checkout this script is in.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

plan='
# room                                   stack     floor  join       kind
engine/core                              engine    0
engine/blocks                            engine    1
engine/items                             engine    2
engine/board                             engine    3
engine/level                             engine    4
engine/match                             engine    5
engine/refill                            engine    5
engine/elements                          engine    6
engine/hints                             engine    7
engine/skills                            engine    8
engine/director                          engine    9

platform/base                            platform  0
platform/lazy                            platform  0
platform/time                            platform  0
platform/app                             platform  1
platform/device                          platform  1
platform/input                           platform  1
platform/net                             platform  1
platform/storage                         platform  1
platform/loop                            platform  2      scene
platform/scene                           platform  2      scene
platform/audio                           platform  3
platform/registry                        platform  3
platform/sdk                             platform  1
platform/anim                            platform  4      ui
platform/ui                              platform  4      ui
platform/res                             platform  5
platform/Platform                        platform  6
platform/HeadlessRunner                  platform  7
platform/sdl                             platform  8
platform/testkit                         platform  8      -          kit

core/util/EnumName                       core      0
core/log                                 core      1
core/app/AppPlatform                     core      2
core/app/Loom                            core      3      runtime
core/app/SingletonBehaviour              core      3      runtime
core/app/SingletonBehaviourWhenNeed      core      3      runtime
core/json                                core      4
core/files                               core      5
core/config                              core      6
core/storage                             core      7
core/app                                 core      8
core/util                                core      9
core/CoreTypes                           core      10

resources                                lib       1
device                                   lib       1
net                                      lib       1
ui                                       lib       2
data                                     lib       2
net/api                                  lib       3
debug                                    lib       3
battle                                   lib       4      -          engine
team                                     lib       4
sdk                                      lib       4
pages/rewards                            lib       4
pages/level                              lib       5
pages/store                              lib       5
pages/events                             lib       5
pages/profile                            lib       5
shell                                    lib       6
launcher                                 lib       6
pages/city                               lib       7

app                                      top       0
tools                                    top       0
bench                                    top       0
fuzz                                     top       0
'

# Every C++ file outside the build trees and the data folders, and its quoted includes.
files=$(find . \( -path './build*' -o -path ./.git -o -path ./assets -o -path ./docs -o -path ./scripts \) -prune \
    -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.def' -o -name '*.inc' \) -print |
    sed 's#^\./##' | LC_ALL=C sort)
[ -n "$files" ] || { echo "check_layers.sh: no C++ files under $(pwd)" >&2; exit 2; }

includes=$(printf '%s\n' "$files" | tr '\n' '\0' |
    xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' || true)

awk -v plan="$plan" -v files="$files" '
function roomOf(path,    p, cut) {
    # the longest room that prefixes the path: a folder ("a/b/...") or a file stem ("a/B.h")
    p = path
    sub(/\.[A-Za-z]+$/, "", p)
    while (p != "") {
        if (p in stack) return p
        cut = match(p, /\/[^\/]*$/)
        if (!cut) break
        p = substr(p, 1, cut - 1)
    }
    return ""
}
function stands(own, target) {  # the stack own may include the stack target
    if (own == target || own == "top") return 1
    if (own == "core") return target == "platform"
    if (own == "lib") return target == "platform" || target == "core"
    return 0
}
function fault(where, inc, rule) {
    printf "%s: include \"%s\": %s\n", where, inc, rule > "/dev/stderr"
    status = 1
}
BEGIN {
    n = split(plan, rows, "\n")
    for (i = 1; i <= n; ++i) {
        if (rows[i] ~ /^[[:space:]]*(#|$)/) continue
        split(rows[i], f, /[[:space:]]+/)
        stack[f[1]] = f[2]; floor[f[1]] = f[3] + 0
        join[f[1]] = (f[4] == "" || f[4] == "-") ? "" : f[4]
        kind[f[1]] = f[5]
    }
    n = split(files, list, "\n")
    for (i = 1; i <= n; ++i) {
        path = list[i]
        test = path ~ /(^|\/)tests\//
        if (test) {
            # a test belongs to the room its tests/ folder sits in, else to its top folder
            owner = path; sub(/\/?tests\/.*$/, "", owner)
            room = owner == "" ? "" : roomOf(owner "/x")
            if (room == "") {
                top = path; sub(/\/.*$/, "", top)
                room = top "/tests"
                stack[room] = top == "engine" || top == "platform" || top == "core" ? top : "lib"
            }
        } else {
            room = roomOf(path)
        }
        if (room == "") {
            printf "%s: has no room in the floor plan (scripts/check_layers.sh)\n", path > "/dev/stderr"
            status = 1
        }
        fileRoom[path] = room; fileTest[path] = test; inTree[path] = 1
    }
    FS = ":"
}
{
    file = $1; line = $2
    inc = $0; sub(/^[^:]*:[^:]*:[^"<]*["<]/, "", inc); sub(/[">].*$/, "", inc)
    room = fileRoom[file]
    if (room == "") next
    # an angle include is the system'"'"'s, unless it names a file of the tree
    if ($0 ~ /^[^:]*:[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*</ && !(inc in inTree)) next
    where = file ":" line
    if (inc ~ /(^|\/)\.\.?\// || inc !~ /\//) {
        fault(where, inc, "an include names its file from the root of the tree")
        next
    }
    target = roomOf(inc)
    if (target == "") { fault(where, inc, "names no room of the floor plan"); next }
    own = stack[room]; theirs = stack[target]
    if (kind[target] == "kit") {
        if (!fileTest[file] && own != "top" && kind[room] != "kit")
            fault(where, inc, target " is a test kit: only tests, tools and other kits include it")
        next
    }
    if (own == "lib" && theirs == "engine" && kind[room] == "engine") next
    if (!stands(own, theirs)) {
        fault(where, inc, room " (" own ") may not include " target " (" theirs ")")
        next
    }
    if (own != theirs || target == room || fileTest[file] || own == "top") next
    if (floor[target] < floor[room]) next
    if (floor[target] == floor[room] && join[room] != "" && join[room] == join[target]) next
    fault(where, inc, room " (floor " floor[room] ") may include only lower floors of " own \
        ", and " target " stands on floor " floor[target])
}
END { exit status }
' <<<"$includes"
