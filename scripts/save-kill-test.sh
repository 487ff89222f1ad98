#!/usr/bin/env bash
# Kills geo set saves at random moments and checks that each leaves either
# the old document intact or the new one complete.
#   save-kill-test.sh ZEVSAVETRIAL [TRIALS=100] [MAPS=2000]
set -euo pipefail
tool=$1
trials=${2:-100}
maps=${3:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" prepare "$work/base" "$maps"
# How long a whole save takes, to spread the kills over it.
cp -a "$work/base" "$work/timing"
start=$(date +%s%N)
"$tool" save "$work/timing"
span_ms=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
[ "$("$tool" check "$work/timing")" = new ] || { echo "an unkilled save did not give the new state"; exit 1; }

declare -A outcomes=([old]=0 [new]=0)
for ((trial = 1; trial <= trials; trial++)); do
  dir="$work/trial"
  rm -rf "$dir"
  cp -a "$work/base" "$dir"
  # Odd trials fall anywhere in the save; even ones around its end, where the
  # new state is committed and put in place (a save may run slower than the
  # one timed, so the window reaches well past it).
  delay_ms=$(( RANDOM * 32768 + RANDOM ))
  if (( trial % 2 )); then
    delay_ms=$(( delay_ms % (span_ms * 12 / 10 + 1) ))
  else
    delay_ms=$(( span_ms * 7 / 10 + delay_ms % (span_ms * 8 / 10 + 1) ))
  fi
  "$tool" save "$dir" &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! outcome=$("$tool" check "$dir"); then
    echo "trial $trial (killed after $delay_ms ms of about $span_ms): the document is damaged"
    exit 1
  fi
  outcomes[$outcome]=$(( outcomes[$outcome] + 1 ))
done
echo "$trials kills over saves of $maps maps (about $span_ms ms each): ${outcomes[old]} old intact, ${outcomes[new]} new complete"
