#!/usr/bin/env bash
# Installs the packages that are missing, and nothing else: with "run", only
# what building and running the Linux programs in their window needs; without,
# everything the DOS build, the tests, the pages and the release need as well.
# It names what it installs and lets apt show its progress: a first `make test`
# installs a few dozen packages, which takes a while. As root it calls apt-get
# itself (a minimal Debian has no sudo); otherwise through sudo when there is one.
# make is not listed: it is what runs this.
set -euo pipefail
run_packages=(
  cmake g++ binutils                       # the host build and its tools
  libsdl2-dev libpng-dev zlib1g-dev       # host window, sound and frames
  vgabios                                  # the VGA ROM fonts (8x8, 8x14, 8x16)
)
test_packages=(
  g++-multilib                             # the DOS build: -m16 wants the 32-bit headers
  libgtest-dev libgmock-dev googletest    # unit and scenario tests
  dosbox xvfb xdotool x11-utils imagemagick   # DOS end-to-end tests, the window's tests
  openbox                                  # the window manager of the window's tests (full screen, focus)
  xclip                                    # the window's paste test: a clipboard owner on its X server
  x11-xkb-utils                            # setxkbmap: the window typed at with a German layout
  dosfstools mtools                        # their FAT floppy images
  ffmpeg                                   # DOSBox's video capture, decoded for the frame tests
  sox                                      # sound checks
  valgrind                                 # the benchmark's instruction counts
  python3                                  # DOS end-to-end test harness
  emscripten node-acorn                    # the browser pages (WebAssembly); acorn for emcc's optimiser
  chromium                                 # browser tests, in a real headless Chromium
  zip dpkg-dev                             # make release: the zip, the package's Depends
  lintian                                  # the package's check
  tmux                                     # the terminal frontend's tests
)
packages=("${run_packages[@]}")
[ "${1:-}" = run ] || packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: not root and no sudo; as root, run:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
# -q: apt's lines without the progress bars that fill a log; each package it
# fetches, unpacks and sets up is still named.
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
