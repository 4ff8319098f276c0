#!/usr/bin/env bash
# Creates the template Wine prefix that every test copies: 64-bit, with a
# 1024x768 virtual desktop, no z: drive, no links into the host's home, and
# the fonts the tests measure with (init_prefix in common.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

root=${1:?usage: make-template.sh <prefix-root>}
prefix="$root/template"
rm -rf "$prefix" "$root/runs"
mkdir -p "$prefix" "$root/home"
HOME="$root/home" init_prefix "$prefix" win64
echo "template prefix ready: $prefix"
