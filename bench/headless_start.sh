#!/usr/bin/env bash
# A whole process to its first frame: `pexla --headless --frames 1`, a newcomer's (a fresh data folder
# each run) and a returning player's (one folder, started once before). Prints the CPU time per process
# (user and system, from the shell's `times` over the runs) beside the goal of 10 ms.
# Usage: bench/headless_start.sh BUILD_DIR [RUNS] (scripts/bench passes its build folder).
set -euo pipefail
build=${1:?usage: headless_start.sh BUILD_DIR [RUNS]}
runs=${2:-40}
[[ "$runs" =~ ^[0-9]+$ ]] || runs=40  # scripts/bench passes no count.
exe="$build/app/pexla"
[[ -x "$exe" ]] || { echo "missing $exe" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The children's CPU seconds (user + system) of the runs, in a subshell of their own.
cpu_of_runs() {
  (
    for ((i = 0; i < runs; ++i)); do
      "$@" "$i" >/dev/null 2>&1 || true
    done
    times
  ) | awk 'NR == 2 { split($1, u, "m"); split($2, s, "m"); printf "%.6f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }'
}
newcomer() { "$exe" --headless --frames 1 --data-dir "$tmp/new$1"; }
returning() { "$exe" --headless --frames 1 --data-dir "$tmp/back"; }
"$exe" --headless --frames 1 --data-dir "$tmp/back" >/dev/null 2>&1 || true

for kind in newcomer returning; do
  seconds=$(cpu_of_runs "$kind")
  awk -v k="$kind" -v s="$seconds" -v n="$runs" \
    'BEGIN { printf "headless start to the first frame, %-9s  cpu_ms=%.2f  cpu_ms_goal=10  (%d runs)\n", k, s * 1000 / n, n }'
done
