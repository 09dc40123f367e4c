#!/usr/bin/env python3
"""reference_examples_test.py SOURCE BIN WORK: the examples of the reference pages run as written.

- The machine file of docs/machine-file.md is the one the tutorial runs on (its comment aside), so
  docs.tutorial proves it.
- The DefineVariables block of docs/script-language.md runs on the engine: a script of the block
  and an exit message that names its four variables ends with their initial values.
"""
import os
import re
import shutil
import subprocess
import sys


def blocks(page, info):
    return re.findall(r"^```" + info + r"\n(.*?)^```$", page, re.S | re.M)


def check(condition, what):
    if not condition:
        print("FAILED: " + what)
        sys.exit(1)


def main():
    source, bin_dir, work = sys.argv[1:4]

    def page(name):
        with open(os.path.join(source, "docs", name)) as f:
            return f.read()

    tutorial = page("writing-an-installation.md")
    machine = re.search(r"^File `machine\.toml`:\n\n```text\n(.*?)^```$", tutorial, re.S | re.M)
    check(machine is not None, "the tutorial gives machine.toml")
    tutorial_machine = "".join(l + "\n" for l in machine.group(1).splitlines() if not l.startswith("#"))
    check(blocks(page("machine-file.md"), "toml") == [tutorial_machine],
          "machine-file.md's example is the tutorial's machine file")

    definitions = [b for b in blocks(page("script-language.md"), "text") if b.startswith("DefineVariables")]
    check(len(definitions) == 1, "script-language.md gives one DefineVariables example")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "c"))
    script = definitions[0] + 'SetExitMessageTo "[AgentName] [Count] [Target] [Backup]"\nEndScript\n'
    with open(os.path.join(work, "example.inf"), "wb") as f:
        f.write(script.replace("\n", "\r\n").encode())
    subprocess.run([os.path.join(bin_dir, "mkcontainer"), os.path.join(work, "c", "INSTALL.EXE"),
                    "--module", os.path.join(bin_dir, "ENGLISH.LRM"),
                    "--script", os.path.join(work, "example.inf")], check=True)
    run = subprocess.run([os.path.join(bin_dir, "meridune"), "--drive", "C=" + os.path.join(work, "c"),
                          "--screen", "none", "--", "C:\\INSTALL.EXE"],
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = run.stdout.decode("latin-1")
    check(run.returncode == 0, "the example runs to EndScript (exit code %d): %s" % (run.returncode, output))
    check("AGENT 0 C:\\TOOLS Y" in output, "the variables start with the values the example gives: " + output)


main()
