#!/usr/bin/env bash
# Runs one fuzz target for a fixed time on its checked-in corpus; new inputs
# go to a work folder under the build tree, never into the source tree.
#   fuzz/run.sh <target program> <seconds>
set -euo pipefail
program=$1
seconds=$2
name=$(basename "$program" _fuzz)
here=$(cd "$(dirname "$0")" && pwd)
work="$(dirname "$program")/work/$name"
mkdir -p "$work"
exec "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work" "$here/corpus/$name"
