#!/usr/bin/env bash
# One line on a self-play generation: shards finished and running, records
# so far, and from this machine's joblog (the mean time of a finished shard)
# and its worker count the records per second and the ETA.
#   tools/selfplay/status.sh DIR
set -euo pipefail
dir=${1:?usage: status.sh DIR}
# shellcheck source=/dev/null
source "$dir/config"
shopt -s nullglob
done_files=("$dir"/shard-*.bin)
part_files=("$dir"/shard-*.bin.part)
bytes=0 done_bytes=0
# A shard that finishes while we look renames its .part file away: count a
# vanished file as empty rather than failing.
size() { stat -c %s "$1" 2>/dev/null || echo 0; }
for f in "${done_files[@]}"; do done_bytes=$((done_bytes + $(size "$f"))); done
for f in "${part_files[@]}"; do bytes=$((bytes + $(size "$f"))); done
records=$(((bytes + done_bytes) / 32))
line="$(date -u +%H:%M) shards ${#done_files[@]}/$SHARDS finished, ${#part_files[@]} in progress; records $records"
# Workers of the generation running here (generate.pid: pid and workers),
# else as many as there are shards in progress.
running=${#part_files[@]}
if [[ -f $dir/generate.pid ]]; then
    read -r _ workers <"$dir/generate.pid"
    running=${workers:-$running}
fi
if [[ -f $dir/joblog && ${#done_files[@]} -gt 0 && $running -gt 0 ]]; then
    # joblog columns: Seq Host Starttime JobRuntime Send Receive Exitval ...
    mean=$(awk '$7 == "0" && $4 > 1 { t += $4; n++ } END { if (n) printf "%.0f", t / n; else print 0 }' \
        "$dir/joblog")
    if ((mean > 0)); then
        per_shard=$((done_bytes / 32 / ${#done_files[@]}))
        left=$((SHARDS - ${#done_files[@]}))
        line+="; $((per_shard * running / mean)) records/s; eta $((left * mean / running / 60)) min"
        line+=" at $running workers"
    fi
fi
echo "$line"
