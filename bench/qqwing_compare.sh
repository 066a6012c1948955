#!/usr/bin/env bash
# Our puzzle tools side by side with qqwing, Debian's Sudoku generator and rater, run as a program of its
# own: solve and generate throughput, and how qqwing rates the five lists of our store.
# Usage: bench/qqwing_compare.sh BUILD_DIR (scripts/bench passes its build folder).
set -euo pipefail
build=${1:?usage: qqwing_compare.sh BUILD_DIR}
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

# The store's boards, deciphered by our tool under the deployed passphrase ("<list> <board>" a line).
"$tool" boards --out "$tmp/boards.txt"
cut -d' ' -f2 "$tmp/boards.txt" > "$tmp/plain.txt"
for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$tmp/plain.txt"; done > "$tmp/solve.txt"
solve_n=$(wc -l < "$tmp/solve.txt")

echo "Solve: the store's $(wc -l < "$tmp/plain.txt") boards ten times over ($solve_n puzzles), whole processes timed"
t0=$(now); "$tool" solve --in "$tmp/solve.txt" > "$tmp/ours.sol" 2>/dev/null; t1=$(now)
qqwing --solve --one-line < "$tmp/solve.txt" > "$tmp/qqwing.sol"; t2=$(now)
printf "  %-34s %s puzzles/s\n" "pexla-storegen solve" "$(rate "$solve_n" $((t1 - t0)))"
printf "  %-34s %s puzzles/s\n" "qqwing --solve" "$(rate "$solve_n" $((t2 - t1)))"
if cmp -s "$tmp/ours.sol" <(grep -E '^[1-9]{81}$' "$tmp/qqwing.sol"); then
  echo "  both found the same solutions"
else
  echo "  the solutions differ!"
fi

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
