# Shared set-up of the README's commands: Debian packages and the build.
# Sourced by scripts/test.sh and scripts/console.sh.

OVK_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OVK_BUILD_DIR=${OVK_BUILD_DIR:-$OVK_SOURCE_DIR/build}

OVK_PACKAGES=(
    cmake g++ make pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools libconfig++-dev
    xvfb xauth x11-apps x11-utils imagemagick
    clang-format
)

# Installs the missing Debian packages given as arguments. As root it runs apt-get itself;
# otherwise it prints the one line to run and fails.
ovk_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Run:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || return 1
    apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
}

ovk_build() {
    cmake -S "$OVK_SOURCE_DIR" -B "$OVK_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 1
    cmake --build "$OVK_BUILD_DIR" -j "$(nproc)" || return 1
}
