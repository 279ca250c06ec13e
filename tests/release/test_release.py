#!/usr/bin/env python3
"""The release as users get it.

  zip      build/release's one zip: the 8.3 name with the version; APPLY.EXE and
           REQUESTR.EXE byte for byte the DOS build's, FILE_ID.DIZ and one .NFO,
           nothing else; 8.3 upper-case names marked as made under MS-DOS, the
           release's date at midnight, stored or deflated, version 2.0 to extract,
           no extra fields, no data descriptors, no encryption. The DIZ: at most 10
           lines of 45 columns; the NFO: at most 80 columns; both code page 437 with
           CR LF after every line. The NFO names the version, the zip and every board
           of the group file; the DIZ the version, the year and the requirements,
           its first line the group, the programs and the version in plain text.
  texts    relgen's rules on small sources: fields filled to their braces, a board
           line once per board, the dates it derives, and the sources and release
           files it must refuse.
  package  the .deb: its name and control fields, its files; unpacked with dpkg-deb
           -x into a temporary root, the group's apply plays typical.keys and its requester
           full.keys headless and write the build's files byte for byte (the
           request naming the release's version); each man
           page tells of every option in its program's usage line; Depends
           names the package of every library the programs link, in versions this
           machine has; installed into a private dpkg root and purged, it leaves
           nothing behind.
  man      each man page of the package as `man -l` shows it on an 80-column
           terminal: no warning from groff or man, no line wider than 80, every
           field of relgen filled in, a NAME line that whatis reads.
  lintian  no errors and no tag about a man page at all; its other warnings and
           notes are printed. Skipped without lintian.

usage: test_release.py CASE --release-dir DIR --source DIR --relgen RELGEN
                       --dos-dir DIR --host-dir DIR [--out DIR]
"""
import argparse
import datetime
import email.utils
import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import tomllib
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import checks  # noqa: E402

SKIP = 77
DOS_NAME = re.compile(r"[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?")
# The package's and the programs' names come from the group file (set in main).
PACKAGE = None
PACKAGE_FILES = set()
SESSIONS = ()


def name_the_package(group):
    """The package's names as the group file gives them."""
    global PACKAGE, PACKAGE_FILES, SESSIONS
    PACKAGE, prefix = group["package"], group["prefix"]
    PACKAGE_FILES = {"usr/share/doc/%s/copyright" % PACKAGE, "usr/share/doc/%s/changelog.gz" % PACKAGE}
    for program in ("apply", "requester"):
        name = prefix + program
        PACKAGE_FILES |= {"usr/bin/" + name, "usr/share/man/man1/%s.1.gz" % name,
                          "usr/share/applications/%s.desktop" % name,
                          "usr/share/icons/hicolor/64x64/apps/%s.png" % name}
    # (installed program, build program, key script, the file it writes)
    SESSIONS = (
        (prefix + "apply", "apply", "tests/apply/scripts/typical.keys", "THE_TEST.FRM"),
        (prefix + "requester", "requester", "tests/requester/scripts/full.keys", "YOURNAME.REQ"),
    )


def release_facts(source):
    facts = {}
    for line in open(os.path.join(source, "release", "VERSION")):
        words = line.split("#")[0].split()
        if words:
            facts[words[0]] = words[1]
    return facts["version"], datetime.date.fromisoformat(facts["date"])


def boards(args):
    """The group file's boards as (name, number, kind)."""
    return [(b["name"], b["number"], b["kind"]) for b in args.group_file["board"]]


def only(paths, what):
    if len(paths) != 1:
        print("FAIL: %d %s in the release, not one: %s" % (len(paths), what, paths))
        sys.exit(1)
    return paths[0]


def dos_text_problems(data, max_lines, max_columns):
    """What breaks a DOS text: a last line without CR LF, a lone CR or LF, a control
    code (1Ah included), too many lines or too wide a line."""
    problems = []
    if not data.endswith(b"\r\n"):
        problems.append("the last line does not end with CR LF")
    lines = data[:-2].split(b"\r\n") if data.endswith(b"\r\n") else data.split(b"\r\n")
    if len(lines) > max_lines:
        problems.append("%d lines, more than %d" % (len(lines), max_lines))
    for n, line in enumerate(lines, 1):
        if any(b < 0x20 for b in line):
            problems.append("line %d holds a control code" % n)
        if len(line) > max_columns:
            problems.append("line %d is %d columns wide, more than %d" % (n, len(line), max_columns))
    return problems


# ---- the zip ---------------------------------------------------------------------------

def local_header(raw, info):
    """(version needed, flags, method, extra length) of an entry's local header."""
    fields = struct.unpack_from("<IHHHHHIIIHH", raw, info.header_offset)
    if fields[0] != 0x04034B50:
        raise SystemExit("FAIL: no local header for %s" % info.filename)
    return fields[1], fields[2], fields[3], fields[10]


def check_zip(args, c):
    version, date = release_facts(args.source)
    want_name = "%s%s%s.ZIP" % (args.group_file["zip_prefix"], version[0], version[2])
    path = only(glob.glob(os.path.join(args.release_dir, "*.ZIP")), "zips")
    c.check(os.path.basename(path) == want_name, "the zip is %s, not %s" % (os.path.basename(path), want_name))
    raw = open(path, "rb").read()
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        names = [i.filename for i in infos]
        nfos = [n for n in names if n.endswith(".NFO")]
        c.check(len(nfos) == 1, "the zip holds %d .NFO files" % len(nfos))
        c.check(sorted(names) == sorted(["APPLY.EXE", "REQUESTR.EXE", "FILE_ID.DIZ"] + nfos[:1]),
                "the zip holds %s" % names)
        c.check(z.testzip() is None, "an entry's CRC is wrong")
        for i in infos:
            n = i.filename
            c.check(DOS_NAME.fullmatch(n) is not None, "%r is no 8.3 upper-case DOS name" % n)
            c.check(i.create_system == 0, "%s is not marked as made under MS-DOS" % n)
            c.check(i.date_time == (date.year, date.month, date.day, 0, 0, 0),
                    "%s is dated %s, not the release's day" % (n, i.date_time))
            c.check(i.compress_type in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED),
                    "%s is compressed with method %d" % (n, i.compress_type))
            needed, flags, method, extra = local_header(raw, i)
            c.check(needed <= 20 and i.extract_version <= 20, "%s needs version %d to extract" % (n, needed))
            c.check(flags & 0x9 == 0 and i.flag_bits & 0x9 == 0,
                    "%s is encrypted or has a data descriptor (flags %04x)" % (n, flags))
            c.check(extra == 0 and i.extra == b"", "%s carries extra fields" % n)
        members = {n: z.read(n) for n in names}
    for exe in ("APPLY.EXE", "REQUESTR.EXE"):
        built = open(os.path.join(args.dos_dir, exe), "rb").read()
        c.check(members.get(exe) == built, "%s in the zip is not the DOS build's" % exe)

    diz = members.get("FILE_ID.DIZ", b"")
    for p in dos_text_problems(diz, 10, 45):
        c.check(False, "FILE_ID.DIZ: " + p)
    diz_text = diz.decode("cp437")
    for word in ("v" + version, str(date.year), args.group_file["name"], "386", "VGA", "AdLib"):
        c.check(word in diz_text, "FILE_ID.DIZ does not say %r" % word)
    # A file list that shows a DIZ's first line alone shows what the file is: the
    # group, the programs and the version, in plain letters (no art).
    first = diz_text.split("\r\n")[0]
    c.check(first.isascii() and first.strip() == first,
            "FILE_ID.DIZ's first line is not plain text: %r" % first)
    for word in (args.group_file["name"], "apply", "requester", "v" + version):
        c.check(word in first.split(), "FILE_ID.DIZ's first line %r does not say %r" % (first, word))
    nfo = members.get(nfos[0], b"") if nfos else b""
    for p in dos_text_problems(nfo, 10 ** 6, 80):
        c.check(False, "%s: %s" % (nfos[0], p))
    nfo_lines = nfo.decode("cp437").split("\r\n")
    for word in ("v" + version, want_name, "YOURNAME.REQ", ".FRM", "MIT"):
        c.check(any(word in line for line in nfo_lines), "the NFO does not say %r" % word)
    for name, number, role in boards(args):
        c.check(any(name in line and number in line and role in line for line in nfo_lines),
                "the NFO has no line for %s %s [%s]" % (name, number, role))
    print("%s: %s, %d bytes" % (os.path.basename(path), ", ".join(names), len(raw)))


# ---- relgen's rules --------------------------------------------------------------------

def relgen(args, work, mode, release, source, *extra):
    """Runs relgen on the given VERSION and source texts; (exit code, output, stderr)."""
    release_path, source_path = os.path.join(work, "VERSION"), os.path.join(work, "source")
    out = os.path.join(work, "out")
    for p, text in ((release_path, release), (source_path, source)):
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run([args.relgen, mode, release_path, source_path, out] + list(extra),
                         capture_output=True, text=True, timeout=30)
    data = open(out, "rb").read() if run.returncode == 0 else None
    return run.returncode, data, run.stderr.strip()


def check_texts(args, c):
    work = tempfile.mkdtemp(prefix="relgen-")
    release = "# a release\nversion 2.31\ndate 1997-07-04\n"
    board_lines = ["%s %s" % (kind, name) for name, _, kind in boards(args)]
    # (what, source, LINES, COLUMNS, the text relgen writes)
    written = (
        ("a field with blanks keeps its braces' width", "ab{version   }|\n", 10, 45,
         b"ab2.31" + b" " * 8 + b"|\r\n"),
        ("a field without blanks is its value", "v{version}!\n", 10, 45, b"v2.31!\r\n"),
        ("the zip's name and the year", "{zip} {year}\n", 10, 45,
         (args.group_file["zip_prefix"] + "23.ZIP 1997\r\n").encode()),
        ("a board line once per board, in the table's order", "x\n{kind} {board}\ny\n", 10, 45,
         ("x\r\n" + "".join(line + "\r\n" for line in board_lines) + "y\r\n").encode()),
        ("blanks at a line's end go", "x   \n\n", 10, 45, b"x\r\n\r\n"),
        ("box characters become code page 437", "╔═╡ ░▒▓█ · ╞═╗\n", 10, 45,
         bytes([0xC9, 0xCD, 0xB5, 0x20, 0xB0, 0xB1, 0xB2, 0xDB, 0x20, 0xFA, 0x20, 0xC6, 0xCD, 0xBB]) + b"\r\n"),
        ("10 lines of 45 columns fit a DIZ", ("x" * 45 + "\n") * 10, 10, 45, (b"x" * 45 + b"\r\n") * 10),
        ("no line limit", "x\n" * 300, 0, 80, b"x\r\n" * 300),
    )
    for what, source, lines, columns, want in written:
        rc, data, err = relgen(args, work, "dos", release, source, str(lines), str(columns))
        c.check(rc == 0 and data == want, "%s: relgen wrote %r (%s), not %r" % (what, data, err, want))
    refused = (
        ("11 lines in a DIZ", "x\n" * 11, 10, 45),
        ("46 columns in a DIZ", "x" * 46 + "\n", 10, 45),
        ("a field wider than its braces", "{date }\n", 10, 45),
        ("a field that does not exist", "{nosuch}\n", 10, 45),
        ("a brace left open", "a { b\n", 10, 45),
        ("a brace never opened", "a } b\n", 10, 45),
        ("a character code page 437 lacks", "price: 5 €\n", 10, 45),
        ("a tab", "a\tb\n", 10, 45),
    )
    for what, source, lines, columns in refused:
        rc, data, _ = relgen(args, work, "dos", release, source, str(lines), str(columns))
        c.check(rc != 0 and data is None, "%s: relgen wrote %r" % (what, data))
    for what, bad in (("a version of one decimal", "version 1.0\ndate 1997-07-04\n"),
                      ("a date before DOS's first", "version 1.00\ndate 1979-12-31\n"),
                      ("a day that never was", "version 1.00\ndate 2026-02-30\n"),
                      ("no date", "version 1.00\n"),
                      ("a word it does not know", "version 1.00\ndate 1997-07-04\ncodename x\n")):
        rc, _, _ = relgen(args, work, "dos", bad, "x\n", "10", "45")
        c.check(rc != 0, "%s: relgen took %r" % (what, bad))
    rc, _, err = relgen(args, work, "dos", "version 1.00\ndate 2024-02-29\n", "x\n", "10", "45")
    c.check(rc == 0, "a leap day: relgen refused it (%s)" % err)

    # The changelog's date, against Python's own RFC 2822 dates.
    for day in ("1997-07-04", "2000-02-29", "2026-12-24", "2107-12-31"):
        rc, data, err = relgen(args, work, "text", "version 1.00\ndate %s\n" % day, "{changelog-date}\n")
        d = datetime.datetime.fromisoformat(day).replace(tzinfo=datetime.timezone.utc)
        want = (email.utils.format_datetime(d) + "\n").encode()
        c.check(data == want, "changelog date of %s: %r (%s), not %r" % (day, data, err, want))
    # A package text stays UTF-8 with LF; a part comes from a file.
    part = os.path.join(work, "part")
    with open(part, "w") as f:
        f.write(".SH OPTIONS\n.TP\n--dir\n")
    rc, data, err = relgen(args, work, "text", release, "é {version}\n{options}\n.SH FILES\n", "options=" + part)
    want = "é 2.31\n.SH OPTIONS\n.TP\n--dir\n.SH FILES\n".encode()
    c.check(data == want, "a package text: %r (%s), not %r" % (data, err, want))
    # The part's own fields are put in too, the group's among them.
    with open(part, "w") as f:
        f.write("in {name} {version}\n")
    rc, data, err = relgen(args, work, "text", release, "{options}\n", "options=" + part)
    want = ("in %s 2.31\n" % args.group_file["name"]).encode()
    c.check(data == want, "a part's fields: %r (%s), not %r" % (data, err, want))

    # That the art shows release/VERSION's version is the art's version rule
    # (assetc lint, tested in tests/tools/assetc).
    shutil.rmtree(work, ignore_errors=True)


# ---- the package -----------------------------------------------------------------------

def run_program(program, keys, out_dir, cwd):
    os.makedirs(out_dir, exist_ok=True)
    env = {"PATH": "/usr/bin:/bin", "HOME": cwd, "LANG": "C"}
    run = subprocess.run([program, "--headless", "--keys", keys, "--dir", out_dir, "--max-frames", "20000"],
                         cwd=cwd, env=env, capture_output=True, text=True, timeout=120)
    files = {n: open(os.path.join(out_dir, n), "rb").read() for n in os.listdir(out_dir)}
    return run.returncode, run.stderr.strip(), files


def depends_packages(depends):
    """'a (>= 1), b' -> [('a', '>=', '1'), ('b', None, None)]"""
    out = []
    for item in depends.split(","):
        m = re.fullmatch(r"\s*([a-z0-9.+-]+)(?:\s*\((>=|<=|=|>>|<<)\s*([^)]+)\))?\s*", item)
        if not m:
            raise SystemExit("FAIL: Depends item %r not understood" % item)
        out.append(m.groups())
    return out


def library_packages(binary):
    """The packages of the libraries a program names as NEEDED."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                        subprocess.run(["readelf", "-d", binary], capture_output=True, text=True).stdout)
    where = dict(re.findall(r"^\s*(\S+) => (\S+)", subprocess.run(
        ["ldd", binary], capture_output=True, text=True).stdout, re.M))
    packages = {}
    for lib in needed:
        path = where.get(lib)
        owner = None
        # Under the merged /usr a library may be registered under either path.
        for candidate in filter(None, {path, path and os.path.realpath(path),
                                       path and re.sub(r"^/usr/lib/", "/lib/", os.path.realpath(path))}):
            r = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
            if r.returncode == 0:
                owner = r.stdout.split(":")[0]
                break
        packages[lib] = owner
    return packages


def check_package(args, out, c):
    version, _ = release_facts(args.source)
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
    deb = only(glob.glob(os.path.join(args.release_dir, "*.deb")), "packages")
    want = "%s_%s_%s.deb" % (PACKAGE, version, arch)
    c.check(os.path.basename(deb) == want, "the package is %s, not %s" % (os.path.basename(deb), want))
    field = lambda name: subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True,
                                        text=True).stdout.strip()
    for name, value in (("Package", PACKAGE), ("Version", version), ("Architecture", arch)):
        c.check(field(name) == value, "control field %s is %r, not %r" % (name, field(name), value))

    root = os.path.join(out, "root")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(root)
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    files = {os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs}
    c.check(files == PACKAGE_FILES, "the package's files: %s more, %s missing"
            % (sorted(files - PACKAGE_FILES), sorted(PACKAGE_FILES - files)))

    # The installed programs on their own: run from a folder of their own with a
    # bare environment, against the build's programs for the same keys.
    for installed, built, keys, result in SESSIONS:
        keys = os.path.join(args.source, keys)
        rc, err, got = run_program(os.path.join(root, "usr", "bin", installed), keys,
                                   os.path.join(out, installed), out)
        rc_built, err_built, want_files = run_program(os.path.join(args.host_dir, built), keys,
                                                      os.path.join(out, "build-" + built), out)
        c.check(rc == 0 and rc_built == 0, "%s ended with %d (%s), the build's with %d (%s)"
                % (installed, rc, err, rc_built, err_built))
        c.check(result in want_files, "the build's %s wrote %s, not %s" % (built, sorted(want_files), result))
        c.check(got == want_files, "%s wrote %s, not the build's files byte for byte"
                % (installed, sorted(got)))
    # The request file names the programs' version as its own text.
    request = open(os.path.join(out, SESSIONS[1][0], "YOURNAME.REQ"), "rb").read()
    c.check((args.group_file["name"].lower() + " requester v" + version).encode() in request,
            "YOURNAME.REQ does not name the release's version v%s" % version)

    # Each man page names every option the program's own usage (--help) offers.
    for installed, _, _, _ in SESSIONS:
        usage = subprocess.run([os.path.join(root, "usr", "bin", installed), "--help"],
                               capture_output=True, text=True, timeout=30).stdout
        options = set(re.findall(r"--[a-z-]+", usage))
        c.check(installed in usage and len(options) >= 5, "%s's usage: %r" % (installed, usage))
        page = gzip.open(os.path.join(root, "usr", "share", "man", "man1", installed + ".1.gz")).read().decode()
        for option in sorted(options):
            c.check(option.replace("-", "\\-") in page, "man %s does not tell of %s" % (installed, option))

    depends = depends_packages(field("Depends"))
    named = {name for name, _, _ in depends}
    for installed, _, _, _ in SESSIONS:
        for lib, owner in library_packages(os.path.join(root, "usr", "bin", installed)).items():
            c.check(owner in named, "%s links %s of package %s, which Depends does not name"
                    % (installed, lib, owner))
    for name, relation, wanted in depends:
        have = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", name],
                              capture_output=True, text=True).stdout.strip()
        ok = bool(have) and (relation is None or subprocess.run(
            ["dpkg", "--compare-versions", have, {"<<": "lt", "<=": "le", "=": "eq", ">=": "ge", ">>": "gt"}[relation],
             wanted]).returncode == 0)
        c.check(ok, "Depends asks %s %s %s, this machine has %r" % (name, relation, wanted, have))

    # Installs and purges cleanly, in a dpkg root of its own.
    dpkg_root = os.path.join(out, "dpkg-root")
    os.makedirs(os.path.join(dpkg_root, "var", "lib", "dpkg", "info"))
    os.makedirs(os.path.join(dpkg_root, "var", "lib", "dpkg", "updates"))
    open(os.path.join(dpkg_root, "var", "lib", "dpkg", "status"), "w").close()
    dpkg = ["dpkg", "--root=" + dpkg_root, "--log=/dev/null", "--force-not-root", "--force-depends"]
    r = subprocess.run(dpkg + ["-i", deb], capture_output=True, text=True)
    c.check(r.returncode == 0, "dpkg -i failed: %s" % r.stderr)
    installed = {os.path.relpath(os.path.join(d, f), dpkg_root) for d, _, fs in os.walk(dpkg_root)
                 for f in fs if not os.path.relpath(d, dpkg_root).startswith("var")}
    c.check(installed == PACKAGE_FILES, "dpkg -i installed %s" % sorted(installed))
    r = subprocess.run(dpkg + ["-P", PACKAGE], capture_output=True, text=True)
    c.check(r.returncode == 0, "dpkg -P failed: %s" % r.stderr)
    left = sorted(os.path.relpath(os.path.join(d, n), dpkg_root) for d, ds, fs in os.walk(dpkg_root)
                  for n in ds + fs if not os.path.relpath(os.path.join(d, n), dpkg_root).startswith("var"))
    c.check(left == [], "dpkg -P left %s" % left)
    print("%s: %d files, Depends: %s" % (os.path.basename(deb), len(files), field("Depends")))


def check_man(args, out, c):
    deb = only(glob.glob(os.path.join(args.release_dir, "*.deb")), "packages")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    subprocess.run(["dpkg-deb", "-x", deb, out], check=True)
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="", PAGER="cat")
    for installed, _, _, _ in SESSIONS:
        page = os.path.join(out, "usr", "share", "man", "man1", installed + ".1.gz")
        # lintian's own call: every warning groff has, in UTF-8.
        r = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                           capture_output=True, text=True, env=env, timeout=60)
        c.check(r.returncode == 0 and r.stderr == "", "man --warnings %s: %s" % (installed, r.stderr.strip()))
        r = subprocess.run(["man", "-l", page], capture_output=True, text=True, env=env, timeout=60)
        c.check(r.returncode == 0 and r.stderr == "", "man -l %s: %s" % (installed, r.stderr.strip()))
        shown = r.stdout.splitlines()
        wide = [line for line in shown if len(line) > 80]
        c.check(not wide, "man -l %s: %d lines wider than 80, the first %r" % (installed, len(wide), wide[:1]))
        c.check(not any("{" in line or "}" in line for line in shown),
                "man -l %s shows a relgen field unfilled" % installed)
        c.check(len(shown) > 40 and shown[0].startswith(installed.upper() + "(1)"),
                "man -l %s shows %d lines, the first %r" % (installed, len(shown), shown[:1]))
        r = subprocess.run(["lexgrog", page], capture_output=True, text=True, timeout=30)
        c.check(r.returncode == 0 and ('"%s - ' % installed) in r.stdout,
                "whatis cannot read %s's NAME: %s" % (installed, (r.stdout + r.stderr).strip()))
    print("man: %s on 80 columns" % ", ".join(i for i, _, _, _ in SESSIONS))


def check_lintian(args, c):
    if not shutil.which("lintian"):
        print("SKIP: lintian is not installed")
        sys.exit(SKIP)
    deb = only(glob.glob(os.path.join(args.release_dir, "*.deb")), "packages")
    r = subprocess.run(["lintian", "--display-info", "--pedantic", deb], capture_output=True, text=True,
                       timeout=240)
    tags = [line for line in r.stdout.splitlines() if re.match(r"[EWIPX]: ", line)]
    for line in tags:
        print(line)
    errors = [line for line in tags if line.startswith("E: ")]
    c.check(not errors and r.returncode == 0, "lintian reports %d errors (exit %d)\n%s"
            % (len(errors), r.returncode, r.stderr))
    man_tags = [line for line in tags if "manpage" in line.split(":", 2)[-1].split()[0]]
    c.check(not man_tags, "lintian finds fault with a man page: %s" % man_tags)
    print("lintian: %d errors, %d warnings, %d notes" % (
        len(errors), sum(t.startswith("W: ") for t in tags), sum(t[0] in "IPX" for t in tags)))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("case", choices=("zip", "texts", "package", "man", "lintian"))
    p.add_argument("--release-dir", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--relgen", required=True)
    p.add_argument("--dos-dir", required=True)
    p.add_argument("--host-dir", required=True)
    p.add_argument("--group", help="the group folder (default: the source's group/)")
    p.add_argument("--out", default="release-results")
    args = p.parse_args()
    with open(os.path.join(args.group or os.path.join(args.source, "group"), "group.toml"), "rb") as f:
        args.group_file = tomllib.load(f)
    name_the_package(args.group_file)
    if args.case != "texts" and not os.path.isdir(args.release_dir):
        print("SKIP: no release in %s (make release)" % args.release_dir)
        return SKIP
    c = checks.Checks()
    if args.case == "zip":
        check_zip(args, c)
    elif args.case == "texts":
        check_texts(args, c)
    elif args.case == "package":
        check_package(args, os.path.join(os.path.abspath(args.out), "package"), c)
    elif args.case == "man":
        check_man(args, os.path.join(os.path.abspath(args.out), "man"), c)
    else:
        check_lintian(args, c)
    print("%s: %d failures" % (args.case, len(c.failures)))
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
