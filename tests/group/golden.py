#!/usr/bin/env python3
"""Our own group's build, held byte for byte to the checksums in solvernaxis.sums.

The group file and the templates feed the data blocks, the programs' texts, the
result files and the release; for our group every one of them must come out as it
did before those facts moved there. Each case gathers what it can see and compares
its SHA-256 with the recorded one; a piece that is missing or differs fails.

  blocks    the data blocks, the song, a screen exported as .ANS (the SAUCE credit)
  sessions  the host programs through their headless runner: the result files of
            the typical application and the full request, the text memory and the
            frames of every screen as shown (the menus, the intro's text line and
            letters, the panels), the four start-up refusals of both programs
  exe       the data block inside APPLY.EXE and REQUESTR.EXE (skipped without the
            DOS build)
  web       the pages of `make web` (skipped without them)
  release   the zip's texts and the package's files as `make release` staged them,
            the control file without the fields the binaries' size decides
            (skipped without a release)

With REFRESH_FIXTURES set (make refresh-fixtures) a case that differs records its
pieces anew instead of failing, for a change of our content that is meant.

usage: golden.py CASE --source DIR --host-dir DIR --tools-dir DIR --data-dir DIR
                 [--dos-dir DIR] [--web-dir DIR] [--release-dir DIR] [--out DIR]
       golden.py record ...   rewrites solvernaxis.sums from every case that runs
"""
import argparse
import gzip
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import zlib

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SUMS = os.path.join(HERE, "solvernaxis.sums")
CASES = ("blocks", "sessions", "exe", "web", "release")


def sha(data):
    return hashlib.sha256(data).hexdigest()


def png_pixels(path):
    """The RGB rows of an 8-bit RGB PNG as the headless runner writes it, without
    the compression, which a library may do differently."""
    data = open(path, "rb").read()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 2, path + ": not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            b = prev[x]
            c = prev[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return struct.pack(">II", width, height) + b"".join(rows)


def run(args, **kw):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if result.returncode != 0:
        raise SystemExit("FAIL: %s ended with %d: %s" % (" ".join(args), result.returncode,
                                                          result.stderr.decode(errors="replace")))
    return result


def headless(opts, program, keys, work, extra=()):
    """A headless run in a fresh working folder; the folder's files afterwards."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    args = [os.path.join(opts.host_dir, program), "--headless", "--keys", keys, "--dir", work,
            "--screen", os.path.join(work, "end.bin")] + list(extra)
    run(args, cwd=work)
    return work


def blocks(opts, work):
    sums = {}
    for name in ("apply.dat", "requester.dat", "groupsong.hsc"):
        sums["data/" + name] = sha(open(os.path.join(opts.data_dir, name), "rb").read())
    ans = os.path.join(work, "TITLE.ANS")
    os.makedirs(work, exist_ok=True)
    run([os.path.join(opts.tools_dir, "assetc"), "export-ans", "TitleScreen", ans])
    data = bytearray(open(ans, "rb").read())
    # The SAUCE record's date is the day of the export: blanked, as it is no fact of ours.
    sauce = data.rfind(b"SAUCE00")
    if sauce >= 0:
        data[sauce + 82:sauce + 90] = b"00000000"
    sums["export/TitleScreen.ANS"] = sha(bytes(data))
    return sums


def sessions(opts, work):
    sums = {}
    scripts = os.path.join(HERE, "scripts")
    tests = os.path.join(opts.source, "tests")
    runs = (
        ("apply", "typical", os.path.join(tests, "apply", "scripts", "typical.keys")),
        ("apply", "tour", os.path.join(scripts, "apply_tour.keys")),
        ("requester", "full", os.path.join(tests, "requester", "scripts", "full.keys")),
        ("requester", "abort", os.path.join(tests, "requester", "scripts", "abort.keys")),
        ("requester", "tour", os.path.join(scripts, "requester_tour.keys")),
    )
    for program, name, keys in runs:
        folder = headless(opts, program, keys, os.path.join(work, program + "_" + name))
        for entry in sorted(os.listdir(folder)):
            path = os.path.join(folder, entry)
            key = "%s/%s/%s" % (program, name, entry)
            sums[key] = sha(png_pixels(path) if entry.endswith(".png") else open(path, "rb").read())
    # The start-up check's refusals: the message and where it leaves the screen.
    empty = os.path.join(work, "empty.keys")
    open(empty, "w").write("wait 10\n")
    for program in ("apply", "requester"):
        for machine in ("286", "desqview", "windows", "novga"):
            folder = headless(opts, program, empty, os.path.join(work, program + "_" + machine),
                              ["--machine", machine])
            sums["%s/startup-%s/end.bin" % (program, machine)] = sha(open(os.path.join(folder, "end.bin"), "rb").read())
    return sums


def exe(opts, work):
    sums = {}
    for name, block in (("APPLY.EXE", "apply.dat"), ("REQUESTR.EXE", "requester.dat")):
        path = os.path.join(opts.dos_dir or "", name)
        if not opts.dos_dir or not os.path.exists(path):
            return None
        image = open(path, "rb").read()
        header = struct.unpack("<H", image[8:10])[0] * 16
        size = os.path.getsize(os.path.join(opts.data_dir, block))
        sums["exe/" + name + "/data"] = sha(image[header:header + size])
    return sums


def web(opts, work):
    if not opts.web_dir or not os.path.exists(os.path.join(opts.web_dir, "index.html")):
        return None
    return {"web/" + page: sha(open(os.path.join(opts.web_dir, page), "rb").read())
            for page in ("index.html", "apply.html", "requester.html")}


def release(opts, work):
    stage = os.path.join(opts.release_dir or "", "zip")
    root = os.path.join(opts.release_dir or "", "deb", "root")
    if not opts.release_dir or not os.path.isdir(stage) or not os.path.isdir(root):
        return None
    sums = {}
    for entry in sorted(os.listdir(stage)):
        if not entry.endswith(".EXE"):
            sums["zip/" + entry] = sha(open(os.path.join(stage, entry), "rb").read())
    for top, _, files in os.walk(root):
        for entry in files:
            path = os.path.join(top, entry)
            rel = os.path.relpath(path, root)
            if rel.startswith("usr/bin/") or rel == "DEBIAN/md5sums":
                continue  # the programs themselves, and the sums that cover them
            data = open(path, "rb").read()
            if rel.endswith(".gz"):
                data = gzip.decompress(data)
            elif rel.endswith(".png"):
                data = png_pixels(path)
            if rel == "DEBIAN/control":
                data = b"".join(l for l in data.splitlines(True)
                                if not l.startswith((b"Installed-Size:", b"Depends:")))
            sums["deb/" + rel] = sha(data)
    return sums


def load():
    recorded = {}
    if os.path.exists(SUMS):
        for line in open(SUMS):
            if line.strip() and not line.startswith("#"):
                digest, name = line.split(None, 1)
                recorded[name.strip()] = digest
    return recorded


def write(sums):
    with open(SUMS, "w") as out:
        out.write("# SHA-256 of our group's build (tests/group/golden.py record)\n")
        for name in sorted(sums):
            out.write("%s  %s\n" % (sums[name], name))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES + ("record",))
    for name in ("source", "host-dir", "tools-dir", "data-dir"):
        parser.add_argument("--" + name, required=True)
    for name in ("dos-dir", "web-dir", "release-dir"):
        parser.add_argument("--" + name)
    parser.add_argument("--out", default="golden-results")
    opts = parser.parse_args()
    for name in ("source", "host_dir", "tools_dir", "data_dir", "dos_dir", "web_dir", "release_dir"):
        if getattr(opts, name):
            setattr(opts, name, os.path.abspath(getattr(opts, name)))
    cases = CASES if opts.case == "record" else (opts.case,)
    found = {}
    for case in cases:
        sums = globals()[case](opts, os.path.join(os.path.abspath(opts.out), case))
        if sums is None:
            if opts.case != "record":
                print("SKIP: nothing built for the case %s" % case)
                return SKIP
            raise SystemExit("FAIL: record needs every case; %s has nothing built" % case)
        found.update({name: (case, digest) for name, digest in sums.items()})
    if opts.case == "record":
        write({n: d for n, (_, d) in found.items()})
        print("recorded %d checksums in %s" % (len(found), SUMS))
        return 0
    recorded = {name: digest for name, digest in load().items()
                if name.split("/")[0] in PREFIXES[opts.case]}
    failures = []
    for name in sorted(set(recorded) | set(found)):
        if name not in found:
            failures.append("%s: not made any more" % name)
        elif name not in recorded:
            failures.append("%s: made, but has no recorded checksum" % name)
        elif found[name][1] != recorded[name]:
            failures.append("%s: differs from the recorded bytes" % name)
    if failures and os.environ.get("REFRESH_FIXTURES"):
        kept = {n: d for n, d in load().items() if n.split("/")[0] not in PREFIXES[opts.case]}
        kept.update({n: d for n, (_, d) in found.items()})
        write(kept)
        print("refreshed %d checksums of %s: %s" % (len(failures), opts.case, "; ".join(failures)))
        return 0
    for f in failures:
        print("FAIL: " + f)
    if not recorded:
        print("FAIL: no checksums recorded for %s" % opts.case)
        return 1
    print("%d pieces checked, %d differ" % (len(recorded), len(failures)))
    return 1 if failures else 0


# The first part of a recorded name says which case makes it.
PREFIXES = {
    "blocks": ("data", "export"),
    "sessions": ("apply", "requester"),
    "exe": ("exe",),
    "web": ("web",),
    "release": ("zip", "deb"),
}

if __name__ == "__main__":
    sys.exit(main())
