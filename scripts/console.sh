#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the console.
# --demo starts it on a copy of the sample system tree instead of the real system.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

demo=0
arguments=()
for argument in "$@"; do
    if [ "$argument" = "--demo" ]; then
        demo=1
    else
        arguments+=("$argument")
    fi
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the console needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    exit 1
fi

ovk_install_packages "${OVK_PACKAGES[@]}"
ovk_build

console="$OVK_BUILD_DIR/console/ovk-console"
if [ ! -x "$console" ]; then
    echo "The console host is not built yet." >&2
    exit 1
fi

if [ "$demo" -eq 1 ]; then
    # A private copy: the demo may change it freely, the sample tree stays as committed.
    demo_root=$(mktemp -d "${TMPDIR:-/tmp}/ovk-demo.XXXXXX")
    trap 'rm -rf "$demo_root"' EXIT
    cp -a "$OVK_SOURCE_DIR/sample-root/." "$demo_root/"
    echo "Demo system tree: $demo_root (removed when the console ends)"
    "$console" --plugin-dir "$OVK_BUILD_DIR/plugins" --system-root "$demo_root" \
        ${arguments[@]+"${arguments[@]}"} &
    child=$!
    # The copy goes when the console ends, also when this script is told to stop.
    trap 'kill -TERM "$child" 2>/dev/null' INT TERM HUP
    status=0
    while kill -0 "$child" 2>/dev/null; do
        if wait "$child"; then status=0; else status=$?; fi
    done
    exit "$status"
fi
exec "$console" --plugin-dir "$OVK_BUILD_DIR/plugins" ${arguments[@]+"${arguments[@]}"}
