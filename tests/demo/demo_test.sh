#!/usr/bin/env bash
# demo_test.sh SOURCE BIN WORK KEYS: installs the demo headless, as `bash demo/run --screen none
# --keys demo/keys/KEYS.keys` does, and compares the whole of drive C: afterwards (every file with
# its DOS attributes and date, byte for byte) with tests/demo/expected/KEYS. With
# BRIM_UPDATE_EXPECTED=1 it writes that tree instead, to be read and committed.
set -euo pipefail
source_dir=$1 bin=$2 work=$3 keys=$4
expected="$source_dir/tests/demo/expected/$keys"
bash "$source_dir/demo/make-disks" "$bin" "$work"
since=$(date +%s)
status=0
"$bin/meridune" --machine "$work/machine.toml" --screen none --keys "$source_dir/demo/keys/$keys.keys" \
  --transcript "$work/transcript.txt" -- 'A:\INSTALL.EXE' </dev/null >"$work/console.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installation ended with exit code $status; the screen:"
  tail -30 "$work/transcript.txt"
  exit 1
fi
# Both disk changes were asked for, and the run ended with the script's exit message.
grep -q "Please insert the Brimhollow Disk 2" "$work/transcript.txt"
grep -q "Please insert the Brimhollow Disk 3" "$work/transcript.txt"
grep -q "The Brimhollow Agent Workstation Suite is installed." "$work/console.txt"
python3 "$source_dir/tests/demo/c_tree.py" "$work/c" "$since" "$work/actual"
if [ "${BRIM_UPDATE_EXPECTED:-0}" = 1 ]; then
  rm -rf "$expected"
  cp -r "$work/actual" "$expected"
  exit 0
fi
diff -r "$expected" "$work/actual"
