#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the console.
# --demo starts it on a copy of the sample system tree instead of the real system.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ovk_install_packages "${OVK_PACKAGES[@]}"
ovk_build

console="$OVK_BUILD_DIR/console/ovk-console"
if [ ! -x "$console" ]; then
    echo "The console host is not built yet." >&2
    exit 1
fi
exec "$console" --plugin-dir "$OVK_BUILD_DIR/plugins" "$@"
