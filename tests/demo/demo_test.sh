#!/usr/bin/env bash
# demo_test.sh SOURCE BIN WORK NAME STATUS TREE: installs the demo headless with the key script
# NAME.keys (from demo/keys, or from tests/demo for the test's own paths), as `bash demo/run
# --screen none --keys FILE` does. The run must end with exit code STATUS and its transcript must
# hold every line of tests/demo/expected/NAME/screens.txt; then the whole of drive C: (every file
# with its DOS attributes and date, byte for byte) is compared with tests/demo/expected/TREE, or,
# when TREE is "before", with drive C: as it was before the run: nothing may have been written.
# With BRIM_UPDATE_EXPECTED=1 the drive's tree is written to tests/demo/expected/NAME instead
# (when TREE is NAME), to be read and committed.
set -euo pipefail
source_dir=$1 bin=$2 work=$3 name=$4 want_status=$5 tree=$6
expected="$source_dir/tests/demo/expected/$name"
keys="$source_dir/demo/keys/$name.keys"
[ -f "$keys" ] || keys="$source_dir/tests/demo/$name.keys"
bash "$source_dir/demo/make-disks" "$bin" "$work"
# The PC's clock starts at a fixed time, so the files the run writes carry known dates.
printf '\n[clock]\nstart = "1996-10-07 09:30:00"\n' >>"$work/machine.toml"
python3 "$source_dir/tests/demo/c_tree.py" "$work/c" "$work/before"
status=0
"$bin/meridune" --machine "$work/machine.toml" --screen none --keys "$keys" \
  --transcript "$work/transcript.txt" -- 'A:\INSTALL.EXE' </dev/null >"$work/console.txt" || status=$?
if [ "$status" -ne "$want_status" ]; then
  echo "the installation ended with exit code $status, not $want_status; the screen:"
  tail -30 "$work/transcript.txt"
  exit 1
fi
while IFS= read -r line; do
  grep -qF -- "$line" "$work/transcript.txt" || { echo "the transcript never showed: $line"; exit 1; }
done <"$expected/screens.txt"
python3 "$source_dir/tests/demo/c_tree.py" "$work/c" "$work/actual"
if [ "${BRIM_UPDATE_EXPECTED:-0}" = 1 ]; then
  [ "$tree" = "$name" ] || exit 0
  rm -rf "$expected/files" "$expected/listing.txt"
  cp -r "$work/actual/." "$expected/"
  exit 0
fi
if [ "$tree" = before ]; then
  diff -r "$work/before" "$work/actual"
else
  diff -r -x screens.txt "$source_dir/tests/demo/expected/$tree" "$work/actual"
fi
