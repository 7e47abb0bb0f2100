#!/usr/bin/env bash
# Runs a self-play generation as shards with GNU parallel, resumable: start it
# again with just --dir and it continues where it stopped.
#
# First run (fixes the generation's settings in DIR/config and copies the
# blocks into DIR):
#   tools/selfplay/generate.sh --dir data/iter4 --seed 5 --nodes 10000 \
#       --shard-games 500 --shards 200 --model nets/model.bin --predictor nets/predictor.bin
# (--search selective plays the games with Selective Search; default reference)
# Continue (also on another machine holding DIR/config and the blocks):
#   tools/selfplay/generate.sh --dir data/iter4 [--workers N] [--threads T]
#
# --workers defaults to the machine's core count; each worker plays one shard
# at a time with --threads threads (default 1). Shards are started in index
# order, so the finished ones always form a usable prefix.
# Progress: DIR/logs/shard-K.log (games, positions/s, ETA of that shard),
# DIR/joblog (one line per finished shard), `tools/selfplay/status.sh DIR`.
# `tools/selfplay/stop.sh DIR` stops it (to resize it, stop and start again).
set -euo pipefail

dir="" seed="" nodes="" search="" shard_games="" shards="" model="" predictor="" random_plies=8
workers=$(nproc) threads=1
while [[ $# -gt 0 ]]; do
    case $1 in
    -h | --help) ;;
    *) [[ $# -ge 2 ]] || { echo "generate.sh: $1 needs a value" >&2; exit 2; } ;;
    esac
    case $1 in
    --dir) dir=$2 ;;
    --seed) seed=$2 ;;
    --nodes) nodes=$2 ;;
    --search) search=$2 ;;
    --shard-games) shard_games=$2 ;;
    --shards) shards=$2 ;;
    --model) model=$2 ;;
    --predictor) predictor=$2 ;;
    --random-plies) random_plies=$2 ;;
    --workers) workers=$2 ;;
    --threads) threads=$2 ;;
    -h | --help)
        sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "generate.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
[[ -n $dir ]] || { echo "generate.sh: --dir is required" >&2; exit 2; }

# Every value is checked before anything is written: a bad one must not leave
# a config behind that later runs would have to keep.
whole_number() { # NAME VALUE MIN: VALUE is empty or a decimal number >= MIN
    [[ -z $2 ]] && return 0
    [[ $2 =~ ^[0-9]+$ ]] && ((10#$2 >= $3)) ||
        { echo "generate.sh: --$1 needs a whole number of at least $3, not '$2'" >&2; exit 2; }
}
whole_number seed "$seed" 0
whole_number nodes "$nodes" 1
whole_number shard-games "$shard_games" 1
whole_number shards "$shards" 1
whole_number random-plies "$random_plies" 0
whole_number workers "$workers" 1
whole_number threads "$threads" 1
[[ -z $search || $search == reference || $search == selective ]] ||
    { echo "generate.sh: --search must be reference or selective, not '$search'" >&2; exit 2; }
for f in "$model" "$predictor"; do
    [[ -z $f || -f $f ]] || { echo "generate.sh: no file $f" >&2; exit 2; }
done
command -v parallel >/dev/null || { echo "generate.sh: GNU parallel is not installed" >&2; exit 2; }

if [[ ! -f $dir/config ]]; then
    for v in seed nodes shard_games shards model predictor; do
        [[ -n ${!v} ]] || { echo "generate.sh: a new generation needs --${v//_/-}" >&2; exit 2; }
    done
    mkdir -p "$dir"
    cp "$model" "$dir/model.bin"
    cp "$predictor" "$dir/predictor.bin"
    cat >"$dir/config" <<CONFIG
SEED=$seed
NODES=$nodes
SEARCH=${search:-reference}
SHARD_GAMES=$shard_games
SHARDS=$shards
RANDOM_PLIES=$random_plies
MODEL_SHA256=$(sha256sum <"$dir/model.bin" | cut -d' ' -f1)
PREDICTOR_SHA256=$(sha256sum <"$dir/predictor.bin" | cut -d' ' -f1)
CONFIG
elif [[ -n $seed$nodes$search$shard_games$shards$model$predictor ]]; then
    echo "generate.sh: $dir/config exists; its settings hold (only --workers/--threads may change)" >&2
    exit 2
fi
# shellcheck source=/dev/null
source "$dir/config"
(cd "$dir" && sha256sum --quiet -c <(printf '%s  model.bin\n%s  predictor.bin\n' \
    "$MODEL_SHA256" "$PREDICTOR_SHA256")) || { echo "generate.sh: blocks in $dir changed" >&2; exit 2; }

here=$(dirname "$0")
echo "$$ $workers" >"$dir/generate.pid"
seq 0 $((SHARDS - 1)) | THREADS=$threads parallel --env THREADS -j "$workers" \
    --joblog +"$dir/joblog" --halt soon,fail=1 "$here/shard.sh" "$dir" {}
rm -f "$dir/generate.pid"
