# Shared by scripts/run and scripts/test: installs what is missing from
# Debian's packages and builds the project. Sourced, not run.

HUEVORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
HUEVORA_BUILD=${HUEVORA_BUILD:-$HUEVORA_ROOT/build}
JOBS=$(nproc 2>/dev/null || echo 2)

# Everything the program, its tests and its tools need, by Debian name.
HUEVORA_RUN_PACKAGES=(cmake g++ make qt6-base-dev libgl-dev fonts-dejavu-core xvfb xauth x11-utils xdotool imagemagick)
HUEVORA_TEST_PACKAGES=(libgtest-dev libgmock-dev googletest libbenchmark-dev xclip
  g++-aarch64-linux-gnu qemu-user chromium clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file time)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    cmake -S "$HUEVORA_ROOT" -B "$HUEVORA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$HUEVORA_BUILD" -j"$JOBS"
}
