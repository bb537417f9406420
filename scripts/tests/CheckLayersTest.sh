#!/usr/bin/env bash
# Plants includes against the floor plan into a temporary copy of the tree's C++ files and expects
# scripts/check_layers.sh to fail on each with the file, the line and the rule; includes the plan
# allows must pass. The tree itself is never written.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
check="$source_root/scripts/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"
(cd "$source_root" &&
    find . \( -path './build*' -o -path ./.git -o -path ./assets -o -path ./docs -o -path ./scripts \) -prune \
        -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.def' -o -name '*.inc' \) -print0 |
    tar --null -T - -cf -) | tar -xf - -C "$tree"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$check" "$tree" 2>"$work/clean.err"; then
    fail "the unchanged copy does not pass:"
    cat "$work/clean.err" >&2
fi

# file | include planted at its end | expected: "pass", or the rule text the fault must carry
cases='
platform/scene/Node.cpp|core/log/LogUtil.h|platform/scene (platform) may not include core/log (core)
platform/base/Log.cpp|platform/scene/Node.h|platform/base (floor 0) may include only lower floors of platform, and platform/scene stands on floor 2
platform/ui/Button.cpp|platform/Platform.h|platform/ui (floor 4) may include only lower floors of platform, and platform/Platform stands on floor 6
platform/ui/Button.cpp|platform/testkit/UiTestKit.h|platform/testkit is a test kit: only tests, tools and other kits include it
platform/loop/FrameLoop.cpp|platform/scene/Node.h|pass
core/log/GString.cpp|core/storage/MemoryHelper.h|core/log (floor 1) may include only lower floors of core, and core/storage stands on floor 7
core/json/JsonHelper.cpp|core/app/GameManager.h|core/json (floor 4) may include only lower floors of core, and core/app stands on floor 8
core/app/Loom.cpp|core/app/GameManager.h|core/app/Loom (floor 3) may include only lower floors of core, and core/app stands on floor 8
core/log/GString.cpp|resources/ResourceManager.h|core/log (core) may not include resources (lib)
core/storage/MemoryHelper.cpp|platform/ui/Canvas.h|pass
ui/effects/Rotate.cpp|engine/core/Result.h|ui (lib) may not include engine/core (engine)
ui/tests/Planted.cpp|engine/director/GameDirector.h|ui (lib) may not include engine/director (engine)
resources/ResourceManager.cpp|data/UserData.h|resources (floor 1) may include only lower floors of lib, and data stands on floor 2
data/UserData.cpp|ui/effects/Rotate.h|data (floor 2) may include only lower floors of lib, and ui stands on floor 2
battle/BattleView.cpp|engine/director/GameDirector.h|pass
pages/level/LevelPage.cpp|engine/director/GameDirector.h|pages/level (lib) may not include engine/director (engine)
engine/match/MatchControl.cpp|engine/refill/DropControl.h|engine/match (floor 5) may include only lower floors of engine, and engine/refill stands on floor 5
engine/board/MatchDataPool.cpp|platform/base/Log.h|engine/board (engine) may not include platform/base (platform)
core/log/GString.cpp|../app/Loom.h|an include names its file from the root of the tree
newlib/Thing.cpp|core/log/LogUtil.h|newlib/Thing.cpp: has no room in the floor plan (scripts/check_layers.sh)
tools/m3sim/Planted.cpp|platform/testkit/UiTestKit.h|pass
platform/scene/Node.cpp|<core/log/LogUtil.h>|platform/scene (platform) may not include core/log (core)
platform/scene/Node.cpp|<net/if.h>|pass
'

while IFS='|' read -r file include expected; do
    [ -n "$file" ] || continue
    target="$tree/$file"
    # each case plants into the clean copy and puts the file back afterwards
    if [ -e "$target" ]; then cp -p "$target" "$work/saved"; else rm -f "$work/saved"; fi
    mkdir -p "$(dirname "$target")"
    case "$include" in
        \<*) printf '#include %s\n' "$include" >>"$target" ;;  # planted as written: <...>
        *) printf '#include "%s"\n' "$include" >>"$target" ;;
    esac
    line=$(wc -l <"$target")
    status=0
    "$check" "$tree" 2>"$work/case.err" || status=$?
    if [ -e "$work/saved" ]; then mv "$work/saved" "$target"; else rm -f "$target"; fi
    if [ "$expected" = pass ]; then
        [ "$status" -eq 0 ] || fail "$file including $include should pass: $(cat "$work/case.err")"
        continue
    fi
    [ "$status" -eq 1 ] || fail "$file including $include: exit $status, expected 1"
    if [[ "$expected" == *"has no room"* ]]; then
        want="$expected"
    else
        want="$file:$line: include \"${include//[<>]/}\": $expected"
    fi
    grep -qxF "$want" "$work/case.err" ||
        fail "$file including $include: no line \"$want\" in: $(cat "$work/case.err")"
    # one planted include, one fault: the rest of the tree stays clean
    [ "$(wc -l <"$work/case.err")" -eq 1 ] || fail "$file including $include: more than one fault reported"
done <<<"$cases"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
echo "check_layers.sh: every planted include judged as planned"
