#!/usr/bin/env python3
"""tutorial_test.py SOURCE BIN WORK: runs docs/writing-an-installation.md as written.

The page's `sh` blocks are its commands and a "File `NAME`:" line before a block gives a file's
text; both are taken from the page in their order and run as one bash script in the empty folder
WORK, with the set's programs of BIN on the PATH and in $BRIM, as the page's first step sets them.
Then the installed tree is checked: every member installed where the manifest puts it with the
bytes of its source, AUTOEXEC.BAT changed with its backup, the log and the exit message.
"""
import os
import re
import shutil
import subprocess
import sys

FENCE = re.compile(r"^```(\w*)\s*$")
FILE_LINE = re.compile(r"^File `([^`]+)`:\s*$")


def page_script(page):
    """The page as one bash script: sh blocks as they stand, file blocks as here-documents."""
    lines = page.splitlines()
    out, pending_file, i, files = [], None, 0, 0
    while i < len(lines):
        m = FILE_LINE.match(lines[i])
        if m:
            pending_file = m.group(1)
            i += 1
            continue
        fence = FENCE.match(lines[i])
        if not fence:
            i += 1
            continue
        end = i + 1
        while not FENCE.match(lines[end]):
            end += 1
        body = lines[i + 1:end]
        if pending_file:
            out.append("cat >'%s' <<'PAGE_FILE_END'" % pending_file)
            out.extend(body)
            out.append("PAGE_FILE_END")
            files += 1
        elif fence.group(1) == "sh":
            out.extend(body)
        pending_file = None
        i = end + 1
    return "\n".join(out) + "\n", files


def check(condition, what):
    if not condition:
        print("FAILED: " + what)
        sys.exit(1)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    source, bin_dir, work = sys.argv[1:4]
    with open(os.path.join(source, "docs", "writing-an-installation.md")) as f:
        script, files = page_script(f.read())
    check(files == 4, "the page gives the manifest, the script, the machine file and the key script")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, BRIM=bin_dir, PATH=bin_dir + os.pathsep + os.environ["PATH"])
    run = subprocess.run(["bash", "-eu", "-c", script], cwd=work, env=env,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = run.stdout.decode("latin-1")
    if run.returncode != 0:
        print(output)
        transcript = os.path.join(work, "install.txt")
        if os.path.exists(transcript):
            print("".join(open(transcript, encoding="utf-8").readlines()[-40:]))
    check(run.returncode == 0, "the page's commands run to their end (exit code %d)" % run.returncode)

    installed = {
        "NOTES/NOTES.EXE": "NOTES.EXE",
        "NOTES/NOTES.HLP": "NOTES.HLP",
        "NOTES/README.TXT": "README.TXT",
        "NOTES/TEMPLATE/LETTER.TPL": "LETTER.TPL",
        "NOTES/TEMPLATE/MEMO.TPL": "MEMO.TPL",
    }
    c = os.path.join(work, "c")
    for target, source_file in installed.items():
        path = os.path.join(c, target)
        check(os.path.isfile(path), "C:\\" + target.replace("/", "\\") + " is installed")
        check(read(path) == read(os.path.join(work, "files", source_file)),
              "C:\\" + target.replace("/", "\\") + " holds the bytes of files/" + source_file)
    check(read(os.path.join(c, "AUTOEXEC.BAT")) == b"@ECHO OFF\r\nPATH C:\\DOS;C:\\NOTES\r\n",
          "AUTOEXEC.BAT has the installation directory at the end of its PATH line")
    check(read(os.path.join(c, "AUTOEXEC.01")) == b"@ECHO OFF\r\nPATH C:\\DOS\r\n",
          "AUTOEXEC.01 is the backup of AUTOEXEC.BAT as it was")
    log = read(os.path.join(c, "NOTES", "INSTALL.LOG")).decode("latin-1")
    for target in installed:
        check("C:\\" + target.replace("/", "\\") in log, "INSTALL.LOG names C:\\" + target)
    check("Tidewater Notes is installed in C:\\NOTES." in output,
          "the run ends with the exit message the page names")
    for volume in ("disk1/DISK.ID", "disk2/DISK.ID"):
        check(os.path.isfile(os.path.join(work, volume)), volume + " is on its disk")


main()
