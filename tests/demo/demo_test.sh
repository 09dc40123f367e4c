#!/usr/bin/env bash
# Runs the demo installation as demo/run does, without a terminal, and checks that it ends well.
set -euo pipefail
source_dir=$1 bin=$2 work=$3
bash "$source_dir/demo/make-disks" "$bin" "$work"
# Ctrl-X at the key wait asks whether to quit; n answers it and the installation goes on. The
# library runs onto the second disk: it is inserted when its prompt waits.
printf 'CtrlX\nn\ninsert A 2\nEnter\n' >"$work/keys.txt"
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
# The prompt for the second disk.
grep -q "Please insert the Brimhollow Disk 2" "$work/transcript.txt"
# The suite is installed byte for byte, with the library's dates.
for f in AGENT.EXE AGENT.CFG README.TXT; do cmp "$source_dir/demo/suite/$f" "$work/c/BRIM/$f"; done
cmp "$source_dir/demo/suite/RATES.DAT" "$work/c/BRIM/DATA/RATES.DAT"
[ "$(date -u -r "$work/c/BRIM/AGENT.EXE" '+%Y-%m-%d %H:%M:%S')" = "1996-09-01 10:15:36" ]
[ "$(date -u -r "$work/c/BRIM/DATA/RATES.DAT" '+%Y-%m-%d %H:%M:%S')" = "1996-08-15 08:00:00" ]
grep -q 'C:\\BRIM\\DATA\\RATES.DAT' "$work/c/BRIM/LOGFILE"
