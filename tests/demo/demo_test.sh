#!/usr/bin/env bash
# Runs the demo installation as demo/run does, without a terminal, and checks that it ends well.
set -euo pipefail
source_dir=$1 bin=$2 work=$3
bash "$source_dir/demo/make-disks" "$bin" "$work"
# Ctrl-X at the key wait asks whether to quit; n answers it and the installation goes on.
printf 'CtrlX\nn\n' >"$work/keys.txt"
"$bin/meridune" --machine "$work/machine.toml" --screen none --keys "$work/keys.txt" \
  --transcript "$work/transcript.txt" -- 'A:\INSTALL.EXE' </dev/null >"$work/console.txt"
grep -q "INSTALL" "$work/console.txt"
# The main screen with its titles waits for the key.
grep -q "Brimhollow Agent Workstation Suite - Installation" "$work/transcript.txt"
# The script found the suite's library on the first disk.
grep -q "Demo installation from the suite's library" "$work/transcript.txt"
# The quit confirmation over the main screen.
grep -q "Please confirm that you wish to quit installing." "$work/transcript.txt"
grep -q 'Press "Y" for Yes or "N" for No' "$work/transcript.txt"
