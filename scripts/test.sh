#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
# Extra arguments go to ctest (for example: scripts/test.sh -R tst_regexphandler).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ovk_install_packages "${OVK_PACKAGES[@]}"

# Sources follow the committed .clang-format.
if git -C "$OVK_SOURCE_DIR" rev-parse --git-dir > /dev/null 2>&1; then
    unformatted=$(cd "$OVK_SOURCE_DIR" && git ls-files -z '*.cpp' '*.h' \
        | xargs -0 clang-format --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u || true)
    if [ -n "$unformatted" ]; then
        echo "Not formatted with the committed .clang-format (run clang-format -i on them):" >&2
        echo "$unformatted" >&2
        exit 1
    fi
fi

ovk_build

(cd "$OVK_BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" "$@")

# The tree, its models and the account nodes once more under AddressSanitizer and UBSan.
if [ $# -eq 0 ]; then
    OVK_BUILD_DIR="$OVK_BUILD_DIR-asan" ovk_build -DCMAKE_BUILD_TYPE=Debug -DOVK_SANITIZE=ON
    (cd "$OVK_BUILD_DIR-asan" && ctest --output-on-failure -j "$(nproc)" -L sanitize)
fi
