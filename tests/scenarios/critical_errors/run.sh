#!/usr/bin/env bash
# Runs install.inf on the machine with empty floppy drives, with each key script, and checks what
# the critical-error handler did.
set -euo pipefail
here=$1 bin=$2 work=$3
rm -rf "$work"
mkdir -p "$work"

# One run: run NAME KEYS DOS-VERSION; leaves $work/NAME/{console,transcript}.txt and the exit code.
run() {
  local name=$1 keys=$2 version=$3 dir="$work/$1"
  mkdir -p "$dir/disk1" "$dir/disk2" "$dir/c"
  sed "s/^version = .*/version = \"$version\"/" "$here/machine.toml" >"$dir/machine.toml"
  printf 'hello\r\n' >"$dir/disk1/README.TXT"
  sed 's/$/\r/' "$here/install.inf" >"$dir/install.inf"  # scripts are DOS text
  "$bin/mkcontainer" "$dir/c/INSTALL.EXE" --module "$bin/ENGLISH.LRM" --script "$dir/install.inf"
  cp "$bin/LISTERRS.IDX" "$dir/c/"
  set +e
  "$bin/meridune" --machine "$dir/machine.toml" --screen none --keys "$here/$keys" \
    --transcript "$dir/transcript.txt" -- 'C:\INSTALL.EXE' </dev/null >"$dir/console.txt"
  status=$?
  set -e
}
fail() { echo "$*" >&2; exit 1; }
count() { grep -c -- "$1" "$2" || true; }

# Fourteen silent retries, the box at the fifteenth call, the disk put in, retry: the file is found.
run retry keys-retry.txt 5.00
[ "$status" = 0 ] || fail "retry: exit code $status"
t="$work/retry/transcript.txt"
[ "$(count "Please close drive A's door or check the disk." "$t")" = 1 ] || fail "retry: the box once"
grep -q "│         To quit trying, press <Esc>.         │" "$t" || fail "retry: the second line"
grep -q "Found README" "$t" || fail "retry: the file was not found after the retry"
# DRIVEISREADY on the empty B: is false and asks nobody.
grep -q "B not ready" "$t" || fail "retry: DRIVEISREADY B"
[ "$(count "drive B's door" "$t")" = 0 ] || fail "retry: a box for B:"
# Ctrl-C and Ctrl-Break at the key wait did not end the run: it waited three times there.
[ "$(count "--- key wait .*: GetKey ---" "$t")" = 3 ] || fail "retry: break keys ended the wait"

# Esc under DOS 5 fails the call: the script sees no file and goes on.
run escape keys-escape.txt 5.00
[ "$status" = 0 ] || fail "escape: exit code $status"
t="$work/escape/transcript.txt"
grep -q "No README" "$t" || fail "escape: FILEEXISTS was not false"

# Esc under DOS 3.00 ends the program at once, without the exit handler: the DOS screen is not put
# back, so the last screen is still the engine's.
run abort keys-escape.txt 3.00
[ "$status" = 0 ] || fail "abort: exit code $status"
t="$work/abort/transcript.txt"
sed -n '/--- end of run ---/,$p' "$t" | grep -q "Checking drive A" || fail "abort: the exit handler ran"
grep -q "No README" "$t" && fail "abort: the script went on"
echo "critical-error scenarios passed"
