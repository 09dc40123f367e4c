#!/usr/bin/env bash
# Runs the demo installation as demo/run does, without a terminal, and checks that it ends well.
set -euo pipefail
source_dir=$1 bin=$2 work=$3
rm -rf "$work"
mkdir -p "$work/disk1" "$work/c"
cp "$source_dir/demo/machine.toml" "$work/"
module="$bin/ENGLISH.LRM"
printf 'Enter\n' >"$work/keys.txt"
"$bin/mkcontainer" "$work/disk1/INSTALL.EXE" --module "$module" --script "$source_dir/demo/install.inf"
"$bin/meridune" --machine "$work/machine.toml" --screen none --keys "$work/keys.txt" \
  --transcript "$work/transcript.txt" -- 'A:\INSTALL.EXE' </dev/null >"$work/console.txt"
grep -q "INSTALL" "$work/console.txt"
# The main screen with its titles waits for the key.
grep -q "Brimhollow Agent Workstation Suite - Installation" "$work/transcript.txt"
grep -q "Demo installation" "$work/transcript.txt"
