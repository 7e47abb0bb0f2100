#!/usr/bin/env bash
# Plays one shard of a self-play generation: shard K of DIR holds the games
# with ids K*SHARD_GAMES .. (K+1)*SHARD_GAMES-1 of the generation's seed.
#
#   tools/selfplay/shard.sh DIR K
#
# DIR/config (written by generate.sh) fixes seed, node budget, search and blocks,
# so any machine with the same build produces the same games. A killed shard
# resumes from DIR/shard-K.bin.part; a finished one is renamed to
# DIR/shard-K.bin and skipped afterwards. QUILLORN_SELFPLAY names the
# generator binary (default build/tools/selfplay/quillorn_selfplay).
set -euo pipefail

dir=${1:?usage: shard.sh DIR K}
shard=${2:?usage: shard.sh DIR K}
# shellcheck source=/dev/null
source "$dir/config"
bin=${QUILLORN_SELFPLAY:-build/tools/selfplay/quillorn_selfplay}
name=$(printf 'shard-%04d' "$shard")
[[ -f $dir/$name.bin ]] && exit 0
mkdir -p "$dir/logs"
# Configs written before SEARCH existed are reference-search generations;
# their command line stays as it was.
search=()
[[ ${SEARCH:-reference} == reference ]] || search=(--search "$SEARCH")
"$bin" --out "$dir/$name.bin.part" --seed "$SEED" --nodes "$NODES" "${search[@]}" \
    --first-game $((shard * SHARD_GAMES)) --games "$SHARD_GAMES" --threads "${THREADS:-1}" \
    --random-plies "$RANDOM_PLIES" --model "$dir/model.bin" --predictor "$dir/predictor.bin" \
    >"$dir/logs/$name.log" 2>&1
mv "$dir/$name.bin.part" "$dir/$name.bin"
