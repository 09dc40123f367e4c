#!/usr/bin/env bash
# Runs the demo installation as demo/run does, without a terminal, and checks that it ends well.
set -euo pipefail
source_dir=$1 bin=$2 work=$3
rm -rf "$work"
mkdir -p "$work/disk1" "$work/c"
cp "$source_dir/demo/machine.toml" "$work/"
module="$bin/ENGLISH.LRM"
# Ctrl-X at the key wait asks whether to quit; n answers it and the installation goes on.
printf 'CtrlX\nn\n' >"$work/keys.txt"
"$bin/mkcontainer" "$work/disk1/INSTALL.EXE" --module "$module" --script "$source_dir/demo/install.inf"
cp "$bin/LISTERRS.IDX" "$work/disk1/"
"$bin/meridune" --machine "$work/machine.toml" --screen none --keys "$work/keys.txt" \
  --transcript "$work/transcript.txt" -- 'A:\INSTALL.EXE' </dev/null >"$work/console.txt"
grep -q "INSTALL" "$work/console.txt"
# The main screen with its titles waits for the key.
grep -q "Brimhollow Agent Workstation Suite - Installation" "$work/transcript.txt"
grep -q "Demo installation" "$work/transcript.txt"
# The quit confirmation over the main screen.
grep -q "Please confirm that you wish to quit installing." "$work/transcript.txt"
grep -q 'Press "Y" for Yes or "N" for No' "$work/transcript.txt"
