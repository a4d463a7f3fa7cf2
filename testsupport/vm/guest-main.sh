#!/bin/bash
# Runs inside the test virtual machine: every test program given, one after the other.
# Exits with the number of programs that failed.
export XDG_RUNTIME_DIR=/run/user/0
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
failed=()
known=0
runs=0
run_program() {
    local program=$1 name=$2
    runs=$((runs + 1))
    echo "vm-guest: ---- $name"
    start=$(date +%s.%N)
    "$program" -maxwarnings 0 2>&1 | tee "/tmp/$name.out"
    rc=${PIPESTATUS[0]}
    took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
    known=$((known + $(grep -c '^XFAIL  :' "/tmp/$name.out")))
    if [ "$rc" -eq 0 ]; then
        echo "vm-guest: PASS $name (${took} s)"
    else
        echo "vm-guest: FAIL $name (exit $rc, ${took} s)"
        failed+=("$name")
    fi
}
for program in "$@"; do
    name=$(basename "$program")
    run_program "$program" "$name"
    # Minimal systems and containers have no /etc/mtab: the quota rows run once more without it.
    if [ "$name" = vm_tst_quotasystem ] && { [ -e /etc/mtab ] || [ -L /etc/mtab ]; }; then
        mv /etc/mtab /etc/mtab.ovk-hidden
        run_program "$program" "$name-without-mtab"
        mv /etc/mtab.ovk-hidden /etc/mtab
    fi
done
echo "vm-guest: $((runs - ${#failed[@]})) passed, ${#failed[@]} failed${failed:+: ${failed[*]}}"
[ "$known" -gt 0 ] && grep -h '^XFAIL  :' /tmp/*.out | sed 's/^XFAIL  :/vm-guest: known fault:/'
exit "${#failed[@]}"
