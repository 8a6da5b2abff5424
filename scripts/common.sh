# Sourced (not run) by every script in scripts/: the repository root, the
# Debian packages each job needs, installing what is missing, configuring and
# building into a folder, and a scratch folder that is removed on exit.
# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this

HUEVORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
HUEVORA_BUILD=${HUEVORA_BUILD:-$HUEVORA_ROOT/build}
JOBS=$(nproc 2>/dev/null || echo 2)

# Everything the program, its tests and its tools need, by Debian name.
# What scripts/run needs to build and show the program; the test and
# benchmark libraries are not among them (scripts/test checks that).
HUEVORA_RUN_PACKAGES=(cmake g++ make qt6-base-dev libgl-dev fonts-dejavu-core xvfb xauth x11-utils
    xdotool imagemagick libxcb1-dev libzip-dev qt6-image-formats-plugins)
HUEVORA_TEST_PACKAGES=(libgtest-dev libgmock-dev googletest xclip clang-format
    g++-aarch64-linux-gnu qemu-user chromium clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev file python3 time groff-base
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
    python3-dbus python3-dbusmock xdg-desktop-portal weston qt6-wayland x11-xserver-utils)
# The benchmarks, start-up harness included (X DAMAGE through xcb).
HUEVORA_BENCH_PACKAGES=(libbenchmark-dev pkgconf libxcb-damage0-dev libxcb-xtest0-dev)

as_root()
{
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages()
{
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# build_into DIR [CMAKE_ARG...] [--target NAME...]
# Configures the project into DIR with the given cmake arguments and builds
# everything, or only the named targets. Configuring is quiet (errors still
# show); an existing DIR keeps the settings its cache holds unless an
# argument changes them.
build_into()
{
    local dir=$1 configure=() targets=()
    shift
    while [ $# -gt 0 ]; do
        if [ "$1" = --target ]; then
            targets+=(--target "$2")
            shift 2
        else
            configure+=("$1")
            shift
        fi
    done
    mkdir -p "$dir"
    # Kept beside the build for whoever wants to read what was found.
    cmake -S "$HUEVORA_ROOT" -B "$dir" "${configure[@]}" >"$dir/configure.log"
    cmake --build "$dir" -j"$JOBS" "${targets[@]}"
}

# build_program DIR [CMAKE_ARG...]
# What scripts/run builds: the program and huevora-scheme with the default
# options. scripts/test builds it the same way with the test libraries
# hidden, to prove the run packages are enough.
build_program()
{
    local dir=$1
    shift
    build_into "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" --target huevora --target huevora-scheme
}

# make_scratch: sets SCRATCH to a new temporary folder that is removed when
# the script exits, also on Ctrl-C or kill. keep_scratch leaves it in place
# (for a failure's evidence).
make_scratch()
{
    SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/huevora.XXXXXX")
    trap 'rm -rf "$SCRATCH"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

keep_scratch()
{
    trap - EXIT
}
