#!/usr/bin/env bash
# Our puzzle tools side by side with qqwing, Debian's Sudoku generator and rater, run as a program of its
# own: solving and counting on five sets of puzzles, generate throughput, and how qqwing rates the five
# lists of our store.
# Usage: bench/qqwing_compare.sh BUILD_DIR (scripts/bench passes its build folder).
set -euo pipefail
build=${1:?usage: qqwing_compare.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/tools/pexla-storegen"
if ! command -v qqwing >/dev/null; then
  echo "qqwing is not installed (scripts/setup installs it); comparison skipped"
  exit 0
fi
[[ -x "$tool" ]] || { echo "missing $tool" >&2; exit 1; }
threads=$(nproc)
(( threads > 8 )) && threads=8

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

now() { date +%s%N; }
rate() { awk -v n="$1" -v ns="$2" 'BEGIN { printf "%9.0f", n * 1e9 / ns }'; }
# Whole processes, best of three: prints the shortest run in nanoseconds.
best_of_3() {
  local best=0 t0 t1
  for _ in 1 2 3; do
    t0=$(now); "$@"; t1=$(now)
    (( best == 0 || t1 - t0 < best )) && best=$((t1 - t0))
  done
  echo "$best"
}

# Well-known hard puzzles (Arto Inkala's 2012 grid, AI Escargot, Easter Monster, and others long used to
# test solvers) and puzzles of 17 givens, the fewest a unique puzzle can have (from Gordon Royle's
# collection and the "top95" list). Every one has a single solution.
hard_grids='8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..
1....7.9..3..2...8..96..5....53..9...1..8...26....4...3......1..4......7..7...3..
1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1
12.3....435....1....4........54..2..6...7.........8.9...31..5.......9.7.....6...8
..53.....8......2..7..1.5..4....53...1..7...6..32...8..6.5....9..4....3......97..
.6.5.1.9.1...9..539....7....4.8...7.......5.8.817.5.3.....5.2............76..8...
..5...987.4..5...1..7......2...48....9.1.....6..2.....3..6..2.......9.7.......5..'
clue17_grids='.......1.4.........2...........5.4.7..8...3....1.9....3..4..2...5.1........8.6...
.......1.4.........2...........5.6.4..8...3....1.9....3..4..2...5.1........8.7...
.......12....35......6...7.7.....3.....4..8..1...........12.....8.....4..5....6..
.......12..36..........7...41..2.......5..3..7.....6..28.....4....3..5...........
.......12..8.3...........4.12.5..........47...6.......5.7...3.....62.......1.....
4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......
52...6.........7.13...........4..8..6......5...........418.........3..2...87.....
6.....8.3.4.7.................5.4.7.3..2.....1.6.......2.....5.....8.6......1....
48.3............71.2.......7.5....6....2..8.............1.76...3.....4......5....
....14....3....2...7..........9...3.6.1.............8.2.....1.4....5.6.....7.8...
..............3.85..1.2.......5.7.....4...1...9.......5......73..2.1........4...9
3.6.7...........518.........1.4.5...7.....6.....2......2.....4.....8.3.....5.....
1.....3.8.7.4..............2.3.1...........958.........5.6...7.....8.2...4.......
6..3.2....5.....1..........7.26............543.........8.15........4.2........7..'

# N copies of the grids in turn, each relabelled, with rows inside bands, bands, columns inside stacks and
# stacks shuffled, and transposed half of the time: the same difficulty, no two alike to a cache.
variants() {
  awk -v n="$1" -v seed="$2" '
    function shuffle(a, k,    i, j, t) { for (i = k; i > 1; i--) { j = int(rand() * i) + 1; t = a[i]; a[i] = a[j]; a[j] = t } }
    NF { base[++count] = $1 }
    END {
      srand(seed)
      for (p = 0; p < n; p++) {
        g = base[p % count + 1]
        for (d = 1; d <= 9; d++) label[d] = d
        shuffle(label, 9)
        for (k = 1; k <= 3; k++) { band[k] = k; stack[k] = k }
        shuffle(band, 3); shuffle(stack, 3)
        for (k = 1; k <= 3; k++) {
          for (i = 1; i <= 3; i++) { r[i] = i; c[i] = i }
          shuffle(r, 3); shuffle(c, 3)
          for (i = 1; i <= 3; i++) { row[(k - 1) * 3 + i] = (band[k] - 1) * 3 + r[i]; col[(k - 1) * 3 + i] = (stack[k] - 1) * 3 + c[i] }
        }
        flip = rand() < 0.5; out = ""
        for (i = 1; i <= 9; i++) for (j = 1; j <= 9; j++) {
          ch = flip ? substr(g, (row[j] - 1) * 9 + col[i], 1) : substr(g, (row[i] - 1) * 9 + col[j], 1)
          out = out (ch == "." ? "." : label[ch + 0])
        }
        print out
      }
    }'
}

# The store's boards, deciphered by our tool under the deployed passphrase ("<list> <board>" a line).
"$tool" boards --out "$tmp/boards.txt"
cut -d' ' -f2 "$tmp/boards.txt" > "$tmp/plain.txt"
for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$tmp/plain.txt"; done > "$tmp/store.txt"

# qqwing's own expert puzzles. qqwing seeds itself from the clock in seconds, so the generating processes
# start a second apart; the set is kept in the build folder for the next run.
expert_n=2000
expert="$build/qqwing_expert_$expert_n.txt"
if [[ ! -f "$expert" || $(grep -cE '^[.1-9]{81}$' "$expert") -ne $expert_n ]]; then
  echo "Making $expert_n qqwing expert puzzles on $threads processes (kept in $expert)"
  per=$(( (expert_n + threads - 1) / threads ))
  for w in $(seq "$threads"); do
    qqwing --generate "$per" --difficulty expert --one-line > "$tmp/expert.$w" &
    sleep 1.1
  done
  wait
  cat "$tmp"/expert.* | grep -E '^[.1-9]{81}$' | head -n "$expert_n" > "$expert"
fi
cp "$expert" "$tmp/expert.txt"
variants 2000 18 <<< "$hard_grids" > "$tmp/hard.txt"
variants 2000 17 <<< "$clue17_grids" > "$tmp/clue17.txt"
# 2000 minimal puzzles of 20 givens made from our generator's grids ("pexla-storegen minimal").
cp "$here/minimal_puzzles.txt" "$tmp/minimal20.txt"

ours_solve() { "$tool" solve --in "$1" > "$tmp/ours.out" 2>/dev/null; }
ours_count() { "$tool" solve --count 2 --in "$1" > "$tmp/ours.out" 2>/dev/null; }
qqwing_solve() { qqwing --solve --one-line < "$1" > "$tmp/qqwing.out"; }
qqwing_count() { qqwing --solve --count-solutions --nosolution --one-line < "$1" > "$tmp/qqwing.out"; }

echo "Solve and count (to two, a uniqueness check): puzzles per second, whole processes, best of three"
printf "  %-14s %6s | %10s %10s %7s | %10s %10s %7s\n" set puzzles "solve" "qqwing" ratio "--count 2" "qqwing" ratio
failed=0
for set in store expert hard clue17 minimal20; do
  file="$tmp/$set.txt"
  n=$(wc -l < "$file")
  ours_s=$(best_of_3 ours_solve "$file"); cp "$tmp/ours.out" "$tmp/ours.sol"
  theirs_s=$(best_of_3 qqwing_solve "$file"); grep -E '^[1-9]{81}$' "$tmp/qqwing.out" > "$tmp/qqwing.sol" || true
  ours_c=$(best_of_3 ours_count "$file"); cp "$tmp/ours.out" "$tmp/ours.count"
  theirs_c=$(best_of_3 qqwing_count "$file")
  printf "  %-14s %6d | %10s %10s %6.1fx | %10s %10s %6.1fx\n" "$set" "$n" \
    "$(rate "$n" "$ours_s")" "$(rate "$n" "$theirs_s")" "$(awk -v a="$ours_s" -v b="$theirs_s" 'BEGIN { print b / a }')" \
    "$(rate "$n" "$ours_c")" "$(rate "$n" "$theirs_c")" "$(awk -v a="$ours_c" -v b="$theirs_c" 'BEGIN { print b / a }')"
  if ! cmp -s "$tmp/ours.sol" "$tmp/qqwing.sol"; then
    echo "  $set: the solutions differ!"; failed=1
  fi
  if [[ $(grep -c '^1$' "$tmp/ours.count") -ne $n || $(grep -c 'unique' "$tmp/qqwing.out") -ne $n ]]; then
    echo "  $set: not every puzzle counted as unique by both!"; failed=1
  fi
done
(( failed )) || echo "  both found the same solutions, and every puzzle unique"

gen_n=2000
echo "Generate: $gen_n puzzles, each graded (180-degree symmetry for both)"
t0=$(now); "$tool" sample --count "$gen_n" --threads 1 2>/dev/null; t1=$(now)
"$tool" sample --count "$gen_n" --threads "$threads" 2>/dev/null; t2=$(now)
qqwing --generate "$gen_n" --symmetry rotate180 --stats --csv > /dev/null; t3=$(now)
per=$(( (gen_n + threads - 1) / threads ))
for _ in $(seq "$threads"); do
  qqwing --generate "$per" --symmetry rotate180 --stats --csv > /dev/null &
done
wait; t4=$(now)
printf "  %-34s %s puzzles/s\n" "pexla-storegen sample, 1 thread" "$(rate "$gen_n" $((t1 - t0)))"
printf "  %-34s %s puzzles/s\n" "pexla-storegen sample, $threads threads" "$(rate "$gen_n" $((t2 - t1)))"
printf "  %-34s %s puzzles/s\n" "qqwing --generate, 1 process" "$(rate "$gen_n" $((t3 - t2)))"
printf "  %-34s %s puzzles/s\n" "qqwing --generate, $threads processes" "$(rate $((per * threads)) $((t4 - t3)))"

echo "Rating: qqwing's difficulty for each of our lists (easiest list first)"
qqwing --solve --stats --csv < "$tmp/plain.txt" | tail -n +2 | cut -d, -f11 > "$tmp/rates.txt"
paste -d' ' <(cut -d' ' -f1 "$tmp/boards.txt") "$tmp/rates.txt" | awk '
  BEGIN { split("Simple Easy Intermediate Expert", names, " "); for (i = 1; i <= 4; i++) level[names[i]] = i }
  {
    if (!($1 in row)) { row[$1] = ++lists; order[lists] = $1 }
    r = row[$1]; l = level[$2]; count[r, l]++; total[r]++; sum[r] += l
  }
  END {
    printf "  %-18s %7s %7s %13s %7s %6s\n", "list", "Simple", "Easy", "Intermediate", "Expert", "mean"
    for (r = 1; r <= lists; r++) {
      printf "  %-18s", order[r]
      for (l = 1; l <= 4; l++) printf " %*d", (l == 3 ? 13 : 7), count[r, l]
      printf " %6.2f\n", sum[r] / total[r]
    }
    # Pairs of puzzles from two different lists: does qqwing rank the one from the harder list higher?
    for (a = 1; a <= lists; a++) for (b = a + 1; b <= lists; b++)
      for (x = 1; x <= 4; x++) for (y = 1; y <= 4; y++) {
        n = count[a, x] * count[b, y]
        if (x < y) agree += n; else if (x > y) disagree += n; else ties += n
      }
    all = agree + disagree + ties
    printf "  pairs across lists: qqwing agrees %.1f%%, ties %.1f%%, disagrees %.1f%% (gamma %.3f)\n",
           100 * agree / all, 100 * ties / all, 100 * disagree / all, (agree - disagree) / (agree + disagree)
  }'
exit "$failed"
