#!/usr/bin/env bash
# Boots a throw-away guest (stock kernel, host root shared read-only under a tmpfs overlay, one
# ext4 disk for quotas) and runs one command in it as root; the guest's exit code is the verdict.
#
# usage: run-vm-tests.sh [--work-dir DIR] [--timeout SECONDS] [--memory MB] [--cpus N]
#                        [--disk-size SIZE] [--download PACKAGE]... -- COMMAND [ARGUMENT...]
#
# COMMAND is a host path: the guest sees the host's files at the same paths, but every write it
# makes lands in guest memory. The disk is /dev/vda in the guest, freshly formatted ext4, not
# mounted. --download fetches a Debian package file (not installed on the host) into the work
# directory, named in the guest by $OVK_VM_DEBS, for the guest to install into its own root.
# Exit codes: 0 passed, 1 failed or timed out, 77 skipped (cannot run here).
set -uo pipefail

readonly SKIP=77
readonly PACKAGES=(qemu-system-x86 linux-image-amd64 busybox-static cpio quota e2fsprogs kmod)
# Modules the guest needs; their dependencies are resolved against the installed kernel.
readonly MODULES=(virtio_pci virtio_blk 9pnet_virtio 9p overlay ext4 quota_v2 quota_tree)

work_dir=
timeout_s=240
memory_mb=2048
cpus=4
disk_size=256M
downloads=()

say() { echo "vm: $*"; }

skip() {
    echo "vm: SKIPPED: $*"
    exit "$SKIP"
}

fail() {
    echo "vm: FAILED: $*"
    exit 1
}

usage() {
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --work-dir) work_dir=$2; shift 2 ;;
    --timeout) timeout_s=$2; shift 2 ;;
    --memory) memory_mb=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --disk-size) disk_size=$2; shift 2 ;;
    --download) downloads+=("$2"); shift 2 ;;
    --) shift; break ;;
    -h | --help) usage ;;
    *) usage ;;
    esac
done
[ $# -ge 1 ] || usage
case "$1" in
/*) ;;
*) fail "the guest command must be an absolute path: $1" ;;
esac
[ -x "$1" ] || fail "the guest command is not an executable file: $1"

started=$(date +%s.%N)
elapsed() { awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

# --- what the host needs ----------------------------------------------------------------------

missing_packages() {
    local package
    for package in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            echo "$package"
    done
}

command -v dpkg-query >/dev/null || skip "not a Debian system (no dpkg-query)"
if [ "$(id -u)" -ne 0 ]; then
    missing=$(missing_packages | tr '\n' ' ')
    [ -n "$missing" ] &&
        echo "vm: to install what is missing: sudo apt-get update && sudo apt-get install -y --no-install-recommends $missing"
    skip "not root (the guest's tests need root, and so do the package installs)"
fi
missing=$(missing_packages | tr '\n' ' ')
if [ -n "$missing" ]; then
    say "installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086
    if ! { apt-get update -q && apt-get install -y -q --no-install-recommends $missing; } >"${TMPDIR:-/tmp}/ovk-vm-apt.log" 2>&1; then
        tail -n 20 "${TMPDIR:-/tmp}/ovk-vm-apt.log"
        skip "cannot install $missing (log: ${TMPDIR:-/tmp}/ovk-vm-apt.log)"
    fi
    say "installed in $(elapsed) s"
fi
qemu=$(command -v qemu-system-x86_64) || skip "qemu-system-x86_64 not found after installing"

# Newest installed Debian kernel with its module tree.
kernel_version=
for image in $(ls -1v /boot/vmlinuz-* 2>/dev/null); do
    version=${image#/boot/vmlinuz-}
    [ -d "/lib/modules/$version" ] && kernel_version=$version
done
[ -n "$kernel_version" ] || skip "no kernel image with modules under /boot and /lib/modules"
kernel=/boot/vmlinuz-$kernel_version

# --- work directory -----------------------------------------------------------------------------

if [ -z "$work_dir" ]; then
    work_dir=${TMPDIR:-/tmp}/ovk-vm-$(id -u)
fi
mkdir -p "$work_dir" || fail "cannot create $work_dir"
work_dir=$(cd "$work_dir" && pwd -P)

# --- initramfs, cached by kernel version and by this script ---------------------------------------

write_init() {
    cat <<'EOF'
#!/bin/sh
# Guest init: modules, overlay root over the host share, the command through chroot, power off.
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
exec </dev/console >/dev/console 2>&1

finish() {
    echo "OVK-VM-EXIT $1"
    sync
    poweroff -f
    reboot -f
}

while read -r module; do
    insmod "$module" 2>/dev/null || true
done </modules.order

# The host path of the script to run, from the archive appended for this boot.
run=
[ -r /ovk-run ] && read -r run </ovk-run
[ -n "$run" ] || { echo "vm-guest: no command to run"; finish 90; }

mkdir -p /host /rw /root
mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose,msize=512000 host /host ||
    { echo "vm-guest: cannot mount the host share"; finish 91; }
mount -t tmpfs -o mode=755 rw /rw
mkdir -p /rw/upper /rw/work
mount -t overlay -o lowerdir=/host,upperdir=/rw/upper,workdir=/rw/work overlay /root ||
    { echo "vm-guest: cannot mount the overlay root"; finish 92; }
mount -t proc proc /root/proc
mount -t sysfs sysfs /root/sys
mount -t devtmpfs devtmpfs /root/dev
mkdir -p /root/dev/pts /root/dev/shm
mount -t devpts devpts /root/dev/pts
mount -t tmpfs tmpfs /root/dev/shm
mount -t tmpfs -o mode=755 tmpfs /root/run

read -r up _ </proc/uptime
echo "OVK-VM-BOOTED $up"
chroot /root /bin/bash "$run"
finish $?
EOF
}

initramfs=$work_dir/initramfs-$kernel_version.cpio.gz
stamp=$work_dir/initramfs-$kernel_version.stamp
want_stamp="$kernel_version $(cat "$0" | md5sum | cut -d' ' -f1)"
if [ ! -s "$initramfs" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want_stamp" ]; then
    say "building the initramfs for $kernel_version"
    tree=$work_dir/initramfs-tree
    rm -rf "$tree"
    mkdir -p "$tree"/{bin,dev,proc,sys,lib/modules}
    cp /bin/busybox "$tree/bin/busybox" || fail "no /bin/busybox (busybox-static)"
    for applet in sh mount insmod mkdir cat sync poweroff reboot chroot sleep echo; do
        ln -s busybox "$tree/bin/$applet"
    done
    : >"$tree/modules.order"
    declare -A seen=()
    for module in "${MODULES[@]}"; do
        deps=$(modprobe -S "$kernel_version" --show-depends "$module") ||
            fail "cannot resolve module $module for $kernel_version"
        while read -r kind path _; do
            # Built-in modules show as "builtin NAME".
            [ "$kind" = insmod ] || continue
            [ -n "${seen[$path]:-}" ] && continue
            seen[$path]=1
            name=$(basename "$path")
            case "$name" in
            *.ko.xz) xz -dc "$path" >"$tree/lib/modules/${name%.xz}"; name=${name%.xz} ;;
            *.ko.zst) zstd -qdc "$path" >"$tree/lib/modules/${name%.zst}"; name=${name%.zst} ;;
            *.ko.gz) gzip -dc "$path" >"$tree/lib/modules/${name%.gz}"; name=${name%.gz} ;;
            *) cp "$path" "$tree/lib/modules/$name" ;;
            esac || fail "cannot copy $path"
            echo "/lib/modules/$name" >>"$tree/modules.order"
        done <<<"$deps"
    done
    write_init >"$tree/init"
    chmod 755 "$tree/init"
    (cd "$tree" && find . -print0 | cpio --null -o -H newc --quiet | gzip -1) >"$initramfs.tmp" ||
        fail "cannot pack the initramfs"
    mv "$initramfs.tmp" "$initramfs"
    echo "$want_stamp" >"$stamp"
    rm -rf "$tree"
    say "initramfs ready after $(elapsed) s (${#seen[@]} modules)"
else
    say "using the cached initramfs for $kernel_version"
fi

# --- package files for the guest, cached -----------------------------------------------------------

debs=$work_dir/debs
mkdir -p "$debs"
for package in "${downloads[@]}"; do
    compgen -G "$debs/${package}_*.deb" >/dev/null && continue
    # As root apt-get downloads unsandboxed into the work directory; apt still checks the file.
    if ! (cd "$debs" && apt-get download -q "$package" >"$work_dir/download.log" 2>&1); then
        say "could not download $package (the guest tests that need it skip): $(tail -n 1 "$work_dir/download.log")"
    fi
done

# --- disk and guest command ---------------------------------------------------------------------

disk=$work_dir/quota-disk.img
rm -f "$disk"
truncate -s "$disk_size" "$disk" && mkfs.ext4 -q -F -L ovkquota "$disk" || fail "cannot make $disk"

guest_script=$work_dir/guest-run.sh
{
    echo '#!/bin/bash'
    echo '# Written by run-vm-tests.sh; runs inside the guest root.'
    echo 'export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin'
    echo 'export HOME=/root LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen'
    printf 'export OVK_VM_DEBS=%q\n' "$debs"
    echo 'cd /'
    printf 'exec'
    printf ' %q' "$@"
    echo
} >"$guest_script"

# The initramfs of this boot: the cached one followed by a small archive naming the script.
boot_initramfs=$work_dir/boot-initramfs.cpio.gz
run_tree=$work_dir/run-tree
rm -rf "$run_tree" && mkdir -p "$run_tree" || fail "cannot create $run_tree"
printf '%s\n' "$guest_script" >"$run_tree/ovk-run"
{
    cat "$initramfs"
    (cd "$run_tree" && echo ./ovk-run | cpio -o -H newc --quiet | gzip -1)
} >"$boot_initramfs" || fail "cannot write $boot_initramfs"

# --- boot -----------------------------------------------------------------------------------------

log=$work_dir/serial.log
: >"$log"
say "booting $kernel_version (tcg, $cpus cpus, $memory_mb MB, bound $timeout_s s)"
boot_started=$(date +%s.%N)
"$qemu" -nodefaults -no-user-config -no-reboot \
    -machine q35 -accel tcg,thread=multi -cpu max -smp "$cpus" -m "$memory_mb" \
    -display none -vga none -monitor none \
    -serial "file:$log" \
    -kernel "$kernel" -initrd "$boot_initramfs" \
    -append "console=ttyS0 quiet loglevel=3 panic=-1 rdinit=/init ovk.vm=guest" \
    -virtfs local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap \
    -drive "file=$disk,format=raw,if=virtio,cache=unsafe" \
    </dev/null >"$work_dir/qemu.out" 2>&1 &
qemu_pid=$!
# ctest or a user stopping this script must not leave the guest running.
trap 'kill -KILL "$qemu_pid" 2>/dev/null' EXIT
trap 'exit 1' INT TERM HUP
tail -n +1 -f --pid="$qemu_pid" "$log" 2>/dev/null &
tail_pid=$!

deadline=$(($(date +%s) + timeout_s))
timed_out=
while kill -0 "$qemu_pid" 2>/dev/null; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
        timed_out=1
        kill -KILL "$qemu_pid" 2>/dev/null
        break
    fi
    sleep 0.5
done
wait "$qemu_pid" 2>/dev/null
qemu_rc=$?
wait "$tail_pid" 2>/dev/null

booted=$(sed -n 's/^OVK-VM-BOOTED \([0-9.]*\).*/\1/p' "$log" | tr -d '\r' | tail -n 1)
guest_rc=$(sed -n 's/^OVK-VM-EXIT \([0-9]*\).*/\1/p' "$log" | tr -d '\r' | tail -n 1)
[ -n "$booted" ] && say "guest booted in ${booted} s (guest uptime when the command started)"
total=$(awk -v a="$boot_started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
say "time in the guest ${total} s; total $(elapsed) s"

if [ -n "$timed_out" ]; then
    fail "the guest did not finish within $timeout_s s (qemu killed)"
fi
if [ -z "$guest_rc" ]; then
    sed 's/^/vm: qemu: /' "$work_dir/qemu.out"
    fail "the guest stopped without a verdict (qemu exit code $qemu_rc)"
fi
if [ "$guest_rc" -ne 0 ]; then
    fail "the guest command exited with $guest_rc"
fi
echo "vm: PASSED"
exit 0
