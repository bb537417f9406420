#!/usr/bin/env bash
# Runs the benchmarks of this tree against the same benchmark sources built on an older engine
# commit, side by side, and prints the tables (old, new, and both) as Markdown.
#
#   bench/compare.sh OLD_COMMIT [FILTER]
#
# The old commit is checked out in a worktree (OLD_TREE, default /tmp/old-bench), this tree's
# bench/ sources are copied into it, and both are built in release: the old one in
# build/bench-old, this one in build/release. Each benchmark then runs on both builds, taking
# turns (BENCH_REPS repetitions, default 5, medians reported), pinned with taskset:
# single-thread benchmarks to core BENCH_CORE (default 3), the threaded ones to
# BENCH_THREAD_CORES (default 4-11, eight cores). FILTER (a regex on benchmark names) defaults
# to the level, frame and director benchmarks. BENCH_FILES names the files of bench/ copied
# (default: every .cpp and .h and CMakeLists.txt); the old tree keeps its own version of the
# others, for a benchmark file that no longer builds on the old engine. The raw JSON stays in
# build/bench-compare/.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: bench/compare.sh OLD_COMMIT [FILTER]" >&2
    exit 2
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
old_commit=$(git -C "$repo" rev-parse --verify "$1^{commit}")
filter=${2:-'Level30|Heaviest|Countdown|Director'}
old_tree=${OLD_TREE:-/tmp/old-bench}
core=${BENCH_CORE:-3}
thread_cores=${BENCH_THREAD_CORES:-4-11}
reps=${BENCH_REPS:-5}
jobs=${JOBS:-8}
out="$repo/build/bench-compare"

# The old engine, with this tree's benchmark sources.
if [[ -e "$old_tree/.git" ]]; then
    git -C "$old_tree" checkout --quiet --detach "$old_commit"
    git -C "$old_tree" checkout --quiet -- bench
    git -C "$old_tree" clean --quiet -fd -- bench
else
    git -C "$repo" worktree add --detach "$old_tree" "$old_commit" >/dev/null
fi
if [[ -n ${BENCH_FILES:-} ]]; then
    read -r -a files <<<"$BENCH_FILES"
else
    files=(CMakeLists.txt)
    for f in "$repo"/bench/*.cpp "$repo"/bench/*.h; do files+=("$(basename "$f")"); done
fi
for f in "${files[@]}"; do
    cp "$repo/bench/$f" "$old_tree/bench/$f"
done

build() {  # source dir, build dir
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DM3_BUILD_BENCH=ON >/dev/null
    cmake --build "$2" --parallel "$jobs" --target m3_bench >/dev/null
}
echo "building the old engine ($old_commit) in build/bench-old and this tree in build/release" >&2
build "$old_tree" "$repo/build/bench-old"
build "$repo" "$repo/build/release"
old_bin="$repo/build/bench-old/bench/m3_bench"
new_bin="$repo/build/release/bench/m3_bench"

rm -rf "$out"
mkdir -p "$out"
mapfile -t names < <("$new_bin" --benchmark_list_tests --benchmark_filter="$filter" | sed 's|/.*||' | uniq)
if [[ ${#names[@]} -eq 0 ]]; then
    echo "no benchmark matches \"$filter\"" >&2
    exit 1
fi
# Repetition by repetition, the two sides take turns (in alternating order), so a change in the
# machine's load falls on both.
for name in "${names[@]}"; do
    cores=$core
    [[ $name == *Threads* ]] && cores=$thread_cores
    echo "$name (cores $cores)" >&2
    for ((rep = 1; rep <= reps; ++rep)); do
        sides=(old new)
        ((rep % 2 == 0)) && sides=(new old)
        for side in "${sides[@]}"; do
            bin=$old_bin
            [[ $side == new ]] && bin=$new_bin
            taskset -c "$cores" "$bin" --benchmark_filter="^$name(/|\$)" --benchmark_format=json \
                --benchmark_out_format=json --benchmark_out="$out/$side-$name-$rep.json" >/dev/null ||
                echo "  $side: $name did not run" >&2
        done
    done
done

python3 - "$out" "$old_commit" "$(git -C "$repo" rev-parse HEAD)" "$reps" <<'EOF'
import glob, json, os, re, sys

out, old_commit, new_commit, reps = sys.argv[1:]
# The figures worth a column, in this order, where a benchmark reports them.
KEYS = ["swaps/s", "swaps/s/thread", "level_ms", "allocs/swap", "frames/swap", "messages/swap",
        "max_us", "mean_us", "turn_end_us", "heaviest_us", "one_by_one_ns", "max_ns", "clock_ns",
        "allocs/frame", "allocs/level", "frames/level", "frames/run"]
SKIP = {"items_per_second", "iterations", "real_time", "cpu_time", "repetitions", "threads",
        "family_index", "per_family_instance_index", "repetition_index", "time_unit"}

def median(values):
    values = sorted(values)
    mid = len(values) // 2
    return values[mid] if len(values) % 2 else (values[mid - 1] + values[mid]) / 2

def load(side):
    runs = {}  # name -> figure -> values over the repetitions
    units = {}
    for path in sorted(glob.glob(os.path.join(out, side + "-*.json"))):
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type") != "iteration" or b.get("error_occurred"):
                    continue
                # The fixed iteration counts and timer kinds make names long; they are the same on both sides.
                name = re.sub(r"/(iterations:\d+|real_time|manual_time)", "", b["run_name"])
                figures = runs.setdefault(name, {})
                figures.setdefault("time", []).append(b["real_time"])
                units[name] = b["time_unit"]
                for k, v in b.items():
                    if isinstance(v, (int, float)) and not isinstance(v, bool) and k not in SKIP:
                        figures.setdefault(k, []).append(v)
    rows = {}
    for name, figures in runs.items():
        rows[name] = {k: median(v) for k, v in figures.items()}
        rows[name]["time"] = (rows[name]["time"], units[name])
    return rows

def fmt(v):
    if isinstance(v, tuple):
        return "%s %s" % (fmt(v[0]), v[1].replace("us", "µs"))
    if v == 0:
        return "0"
    if abs(v) >= 100:
        return "{:,.0f}".format(v)
    return "{:.3g}".format(v)

def figures_of(row):
    return [(k, row[k]) for k in ["time"] + KEYS if k in row]

old, new = load("old"), load("new")
names = [n for n in new if n in old] + [n for n in old if n not in new]

for title, rows, commit in (("old", old, old_commit), ("new", new, new_commit)):
    print("\n### %s (%s), median of %s runs\n" % (title, commit[:7], reps))
    print("| benchmark | time | figures |\n|---|---|---|")
    for n in names:
        if n in rows:
            figs = figures_of(rows[n])
            print("| `%s` | %s | %s |" % (n, fmt(figs[0][1]),
                  ", ".join("%s %s" % (k, fmt(v)) for k, v in figs[1:])))

print("\n### side by side (old -> new, new/old)\n")
print("| benchmark | figure | old | new | new/old |\n|---|---|---|---|---|")
for n in names:
    if n not in old or n not in new:
        print("| `%s` | missing on one side | | | |" % n)
        continue
    for k, v in figures_of(new[n]):
        if k not in old[n]:
            continue
        o = old[n][k]
        ov, nv = (o[0], v[0]) if isinstance(v, tuple) else (o, v)
        r = "%.2f" % (nv / ov) if ov else "-"
        print("| `%s` | %s | %s | %s | %s |" % (n, k, fmt(o), fmt(v), r))
EOF
