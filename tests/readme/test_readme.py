#!/usr/bin/env python3
"""README.md as a reader takes it.

  layout    the Layout table against the tree: one table (no blank line or text
            between its rows), every path it names is there and named once, every
            folder of the clone has its row, every folder inside one is named in
            its parent's row or has a row of its own (a folder of tests/ named like
            a folder of the sources is the mirror the row tells of), and so is
            every script directly inside a folder (tools/install-deps.sh, .ci/run).
  examples  every fenced sh block runs as written, in a scratch folder laid out as
            a clone with the builds in it, and leaves what the README says it
            leaves. NOT_RUN names the few that cannot run here and why; a block
            there that the README no longer has fails the case, and a new block
            runs unless it is added there.

usage: test_readme.py layout --source DIR
       test_readme.py examples --source DIR --host-dir DIR --web-dir DIR --out DIR
"""
import argparse
import os
import re
import shutil
import socket
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import checks  # noqa: E402

# Blocks that cannot run here, by a command line of theirs, and why. A test
# elsewhere covers what each does.
NOT_RUN = {
    "make run": "make run opens a window and waits for a person (make_run plays one under "
                "Xvfb); make test is what runs this case",
    'dosbox -c "mount c build/dos" -c "c:" -c "APPLY.EXE"':
        "DOSBox's window waits for a person (tests/dosbox runs the EXEs in it with xdotool)",
    "build/host/apply --terminal --dir out/":
        "needs a person at a terminal (tests/frontends/terminal plays one in tmux)",
    "make release": "make test has built the release before this case; building it again "
                    "would rewrite the files the release cases are reading",
    "sudo apt install ./build/release/solvernaxis_*.deb":
        "installs into this machine (release_package installs the package into a "
        "dpkg root of its own, runs it and purges it)",
}
# Blocks that serve until stopped: started in the background for the blocks after
# them, on a free port instead of the README's 8000, which another program may hold.
SERVERS = ("python3 -m http.server -d build/web 8000",)
README_PORT = "8000"


def sections(text):
    """{title: [(line number, line)]} of the README's ## sections."""
    out, title = {}, None
    for n, line in enumerate(text.splitlines(), 1):
        if line.startswith("## "):
            title = line[3:].strip()
            out[title] = []
        elif title:
            out[title].append((n, line))
    return out


# ---- the Layout table ------------------------------------------------------------------

def tree(source):
    """The clone's files as git sees them, new ones included, ignored ones not."""
    r = subprocess.run(["git", "-C", source, "ls-files", "--cached", "--others", "--exclude-standard"],
                       capture_output=True, text=True, check=True)
    return [f for f in r.stdout.splitlines() if os.path.exists(os.path.join(source, f))]


def check_layout(args, c):
    lines = sections(open(os.path.join(args.source, "README.md"), encoding="utf-8").read()).get("Layout")
    if not c.check(lines is not None, "README has no ## Layout section"):
        return
    rows = [(n, line) for n, line in lines if line.startswith("|")]
    if not c.check(len(rows) > 2, "the Layout section holds no table"):
        return
    first, last = rows[0][0], rows[-1][0]
    between = [n for n, line in lines if first < n < last and not line.startswith("|")]
    c.check(not between, "the Layout table is broken at line %s: one table, no blank line inside"
            % ", ".join(map(str, between)))

    files = tree(args.source)
    folders = {os.path.dirname(f) for f in files} - {""}
    folders |= {p for f in folders for p in (os.path.dirname(f),) if p}
    while True:  # every ancestor of a folder is a folder
        more = {os.path.dirname(f) for f in folders} - {""} - folders
        if not more:
            break
        folders |= more

    described = {}  # folder -> its row's description
    for n, line in rows[2:]:
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        paths = re.findall(r"`([^`]+)`", cells[0])
        c.check(len(cells) == 2 and paths, "line %d is no row of two cells naming a folder: %r" % (n, line))
        for path in paths:
            folder = path.rstrip("/")
            c.check(folder in folders, "line %d: %s is no folder of the tree" % (n, path))
            c.check(folder not in described, "line %d: %s has a second row" % (n, path))
            described[folder] = cells[-1]

    top = {f for f in folders if "/" not in f}
    sources = top - {"tests"}

    def named_in_parent(path):
        parent, name = os.path.split(path)
        return parent in described and ("`%s/`" % name in described[parent] or
                                        "`%s`" % name in described[parent])

    for folder in sorted(top):
        c.check(folder in described, "%s/ has no row in the Layout table" % folder)
    for folder in sorted(f for f in folders if f.count("/") == 1):
        parent, name = folder.split("/")
        if parent == "tests" and name in sources:
            continue  # the mirror of a source folder
        c.check(folder in described or named_in_parent(folder),
                "%s/ is neither a row of the Layout table nor named in %s/'s row" % (folder, parent))
    scripts = [f for f in files if f.count("/") == 1 and os.access(os.path.join(args.source, f), os.X_OK)]
    for script in sorted(scripts):
        c.check(named_in_parent(script), "%s is not named in %s/'s row" % (script, os.path.dirname(script)))
    print("layout: %d rows, %d folders, %d scripts" % (len(described), len(folders), len(scripts)))


# ---- the examples ----------------------------------------------------------------------

def sh_blocks(text):
    """[(line number, block text)] of every ```sh block."""
    blocks, current, start = [], None, 0
    for n, line in enumerate(text.splitlines(), 1):
        if current is None and line.strip() == "```sh":
            current, start = [], n
        elif current is not None and line.strip() == "```":
            blocks.append((start, "\n".join(current) + "\n"))
            current = None
        elif current is not None:
            current.append(line)
    return blocks


def commands(block):
    """The block's lines without their comments."""
    return [line.split("#")[0].strip() for line in block.splitlines() if line.split("#")[0].strip()]


def marked(block, table):
    """The entry of table (a dict or a tuple) that names one of the block's lines."""
    return next((line for line in commands(block) if line in table), None)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return str(s.getsockname()[1])


def scratch_clone(args, root):
    """A folder laid out as the clone: the sources' examples/, the host build, and a
    copy of the pages (an example copies a script beside them)."""
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "build"))
    os.symlink(os.path.join(os.path.abspath(args.source), "examples"), os.path.join(root, "examples"))
    os.symlink(os.path.abspath(args.host_dir), os.path.join(root, "build", "host"))
    shutil.copytree(args.web_dir, os.path.join(root, "build", "web"))


def wait_for_port(port, server):
    for _ in range(100):
        if server.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", int(port)), timeout=0.2):
                return True
        except OSError:
            subprocess.run(["sleep", "0.1"])
    return False


def expectations(root, block, stdout):
    """What the README says a block leaves: [(ok, what)]."""
    out = os.path.join(root, "out")
    lines = commands(block)
    if any(line.startswith("build/host/apply --headless --keys examples/apply.keys") for line in lines):
        read = lambda name: open(os.path.join(out, name), "rb").read() if os.path.exists(
            os.path.join(out, name)) else b""
        frm, screen, wav = read("THE_TEST.FRM"), read("screen.bin"), read("song.wav")
        return [(frm.count(b"\r\n") > 40, "out/THE_TEST.FRM, the application (%d bytes)" % len(frm)),
                (len(screen) == 4000, "out/screen.bin, 4000 bytes of text memory (%d)" % len(screen)),
                (wav[:4] == b"RIFF" and len(wav) > 100000, "out/song.wav, the song (%d bytes)" % len(wav))]
    if "cp examples/apply.keys build/web/" in lines:
        return [('<pre class="dos-file" data-name="THE_TEST.FRM">' in stdout, "page holding THE_TEST.FRM"),
                ('<pre id="exit-code">0</pre>' in stdout, "page holding exit code 0")]
    return []


def check_examples(args, c):
    text = open(os.path.join(args.source, "README.md"), encoding="utf-8").read()
    blocks = sh_blocks(text)
    every_line = {line for _, b in blocks for line in commands(b)}
    for entry in sorted(set(NOT_RUN) | set(SERVERS)):
        c.check(entry in every_line, "NOT_RUN or SERVERS names %r, which no sh block of the README holds"
                % entry)
    root = os.path.join(os.path.abspath(args.out), "clone")
    scratch_clone(args, root)
    port = free_port()
    servers, ran = [], 0
    try:
        for line, block in blocks:
            first = commands(block)[0]
            if marked(block, NOT_RUN):
                print("line %d: not run: %s" % (line, NOT_RUN[marked(block, NOT_RUN)]))
                continue
            command = block.replace("localhost:" + README_PORT, "localhost:" + port)
            if marked(block, SERVERS):
                command = command.replace(" " + README_PORT, " " + port)
                server = subprocess.Popen(["bash", "-c", "exec " + command.strip()], cwd=root,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                servers.append(server)
                c.check(wait_for_port(port, server), "line %d: the server does not listen" % line)
                print("line %d: serving on port %s for the blocks after it" % (line, port))
                continue
            if os.geteuid() == 0:
                # As the README says: as root, Chromium starts only without its sandbox.
                command = re.sub(r"^(\s*chromium) ", r"\1 --no-sandbox ", command, flags=re.M)
            r = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", command], cwd=root,
                               capture_output=True, text=True, timeout=600)
            ran += 1
            ok = c.check(r.returncode == 0, "line %d: the block ends with %d:\n%s%s"
                         % (line, r.returncode, block, r.stderr[-2000:]))
            for good, what in expectations(root, block, r.stdout) if ok else []:
                c.check(good, "line %d: the block leaves no %s" % (line, what))
            print("line %d: ran %s" % (line, first))
    finally:
        for server in servers:
            server.terminate()
            server.wait(timeout=10)
    c.check(ran > 0, "no sh block ran")
    print("examples: %d of %d blocks ran" % (ran, len(blocks)))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("case", choices=("layout", "examples"))
    p.add_argument("--source", required=True)
    p.add_argument("--host-dir")
    p.add_argument("--web-dir")
    p.add_argument("--out", default="readme-results")
    args = p.parse_args()
    c = checks.Checks()
    if args.case == "layout":
        check_layout(args, c)
    else:
        for what, path in (("host build", args.host_dir), ("pages", args.web_dir)):
            if not path or not os.path.isdir(path):
                print("FAIL: no %s in %s" % (what, path))
                return 1
        check_examples(args, c)
    print("%s: %d failures" % (args.case, len(c.failures)))
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
