#!/usr/bin/env bash
# Builds in release mode, packs the assets (build/release/packed) and runs the main job.
#   ./run.sh             with a display (DISPLAY or WAYLAND_DISPLAY): the game in a window, against
#                        the development server m3server on 127.0.0.1:$M3_SERVER_PORT (default
#                        47615) with its data in build/release/devserver; the player's data stays in
#                        build/release/player. When the server cannot start, the game plays offline.
#                        With no display: says so and plays the level corpus headless (as --headless)
#   ./run.sh --headless  plays every level of assets/levels/ (in name order) with m3sim's first-move
#                        player: one result line per level; exits non-zero when any level fails
#   ./run.sh ARGS        runs m3sim ARGS (m3sim --help shows them)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
m3_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel >&2  # stdout is for the results
# The development key set, made once and kept in the build folder (never committed): the packed
# data ships its public key, so the game takes an update signed with it.
keys=build/release/devkeys
if [ ! -f "$keys/PublicKey.xml" ]; then
  build/release/tools/m3data/m3data genkeys --key-dir "$keys" >&2
fi
# The shipped data first: the resource bundles, their list and the built-in store.
build/release/tools/m3pack/m3pack --assets assets --out build/release/packed --key-dir "$keys" >&2

sweep() {
  local status=0 level
  export LC_ALL=C  # name order independent of the locale
  for level in assets/levels/*.json; do
    build/release/tools/m3sim/m3sim play "$level" --player first || status=1
  done
  return "$status"
}

if [ $# -gt 0 ]; then
  if [ "$1" = "--headless" ] && [ $# -eq 1 ]; then
    status=0
    sweep || status=1
    exit "$status"
  fi
  exec build/release/tools/m3sim/m3sim "$@"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY or WAYLAND_DISPLAY); playing the levels headless instead" >&2
  status=0
  sweep || status=1
  exit "$status"
fi

# A fixed address: the game wipes the player's data when its router address changes.
port="${M3_SERVER_PORT:-47615}"
server_data=build/release/devserver
player_data=build/release/player
mkdir -p "$server_data" "$player_data"
# The development server's hot-fix set: the shipped bundles and their list, signed with the
# development key. At the shipped version the update check answers that nothing is newer; a list
# of a higher version put here is fetched, checked and installed by the game.
hotfix="$server_data/hotfix"
rm -rf "$hotfix"
mkdir -p "$hotfix"
cp build/release/packed/Resources/ABconfig.json "$hotfix/ABconfig.json"
for bundle in build/release/packed/AssetBundles/*.ab; do
  case "$(basename "$bundle")" in dlc_*) ;; *) cp "$bundle" "$hotfix/" ;; esac
done
build/release/tools/m3data/m3data sign --key-dir "$keys" "$hotfix/ABconfig.json" >&2
server_out="$(mktemp)"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -f "$server_out"
}
trap stop_server EXIT
build/release/tools/m3server/m3server --port "$port" --data "$server_data" >"$server_out" 2>>"$server_data/server.log" &
server_pid=$!
# The first line names the router and the certificate; wait at most 10 s for it.
line=""
for _ in $(seq 1 100); do
  line="$(head -n 1 "$server_out" 2>/dev/null || true)"
  [ -n "$line" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
router="$(sed -n 's/^m3server: router=\([^ ]*\) ca=.*$/\1/p' <<<"$line")"
ca="$(sed -n 's/^m3server: router=[^ ]* ca=\(.*\)$/\1/p' <<<"$line")"
if [ -n "$router" ] && [ -n "$ca" ]; then
  build/release/app/match3 --data "$player_data" --shipped build/release/packed --router "$router" --ca-file "$ca"
else
  echo "run.sh: the development server did not start (see $server_data/server.log); the game plays offline" >&2
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
  # The same address as always (nobody answers there), so the player's data is kept.
  build/release/app/match3 --data "$player_data" --shipped build/release/packed \
    --router "https://127.0.0.1:$port/GetRouter"
fi
