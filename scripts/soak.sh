#!/usr/bin/env bash
# soak: the whole show, headless, under AddressSanitizer + UndefinedBehaviorSanitizer
# and the debug build's per-frame OpenGL error check, at several frame-interval
# schedules. Prints one line per schedule; exits 1 when any schedule fails.
#
#   scripts/soak.sh                 # every schedule (long: see README)
#   scripts/soak.sh 250 random:7    # only these schedules
#
# Schedules are what `dravonteks --bench --step` takes: a fixed step in ms,
# random:SEED (seeded intervals of 1 to 250 ms) or stalls (16 ms steps with a
# 10-second stall inside every scene); and `capture`: one `--frame` run over
# off-grid times in every scene (each between two steps of its replay, so
# drawn aside and put back), compared byte for byte with each time captured
# on its own. The build lives in build-soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${SOAK_BUILD_DIR:-$root/build-soak}
schedules=("$@")
[ ${#schedules[@]} -gt 0 ] || schedules=(1 7 16 17 33 40 100 250 random:1 stalls capture)

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
mkdir -p "$build"
echo "soak: building $build (Debug, ASan + UBSan)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >"$build/soak-build.log" 2>&1 ||
    { cat "$build/soak-build.log" >&2; exit 1; }
cmake --build "$build" -j2 --target dravonteks >>"$build/soak-build.log" 2>&1 || { tail -50 "$build/soak-build.log" >&2; exit 1; }

source "$root/scripts/sanitizer-env.sh"

# Two off-grid times a scene (the replay steps by 20 ms from each window's
# first millisecond, so +13 and +407 fall between steps), then the single
# captures of the same times; every pair must match byte for byte.
captureTimes() {
    local starts s times=()
    # The scenes' window starts, from the one table of cuts.
    starts=$(sed -nE 's/^ *\{([0-9]+), [0-9]+, "[a-z ]+"\},$/\1/p' "$root/src/shell/sceneCuts.h")
    for s in $starts; do times+=($((s + 613)) $((s + 1007))); done
    (IFS=,; echo "${times[*]}")
}

# Runs the capture schedule into $1 (a folder); prints "N frames" and the
# mismatches; fails on any.
runCaptureSchedule() {
    local out=$1 times t code=0 mismatches=0
    rm -rf "$out" && mkdir -p "$out/list" "$out/single"
    times=$(captureTimes)
    LD_PRELOAD="$SANITIZER_PRELOAD" ./dravonteks --frame "$times" --out "$out/list/%d.png" || code=$?
    for t in ${times//,/ }; do
        LD_PRELOAD="$SANITIZER_PRELOAD" ./dravonteks --frame "$t" --out "$out/single/$t.png" || code=$?
        if ! cmp -s "$out/list/$t.png" "$out/single/$t.png"; then
            echo "capture mismatch at $t ms: the list's frame differs from the single capture"
            mismatches=$((mismatches + 1))
        fi
    done
    echo "$(ls "$out/list" | wc -l) frames captured, $mismatches mismatches"
    [ "$code" -eq 0 ] && [ "$mismatches" -eq 0 ]
}

failed=0
logs=$build/soak-logs
mkdir -p "$logs"
for schedule in "${schedules[@]}"; do
    log=$logs/$(echo "$schedule" | tr ':/' '--').log
    started=$(date +%s)
    code=0
    if [ "$schedule" = capture ]; then
        (cd "$build" && runCaptureSchedule "$build/soak-capture") >"$log" 2>&1 || code=$?
        frames=$(awk '/frames captured/ {print $1}' "$log")
    else
        (cd "$build" && LD_PRELOAD="$SANITIZER_PRELOAD" ./dravonteks --bench --step "$schedule") >"$log" 2>&1 || code=$?
        frames=$(awk '/^[a-z].* [0-9.]+ +[0-9]+ +[0-9.]+/ && NF >= 8 {n += $(NF-8)} END {print n + 0}' "$log")
    fi
    seconds=$(( $(date +%s) - started ))
    problems=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:|OpenGL error|capture mismatch' "$log" || true)
    if [ "$code" -eq 0 ] && [ "$problems" -eq 0 ]; then
        printf 'soak %-10s ok    %7s frames %6s s\n' "$schedule" "$frames" "$seconds"
    else
        failed=1
        printf 'soak %-10s FAIL  exit %s, %s reports, %6s s (log: %s)\n' "$schedule" "$code" "$problems" "$seconds" "$log"
        grep -m5 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|OpenGL error|capture mismatch' "$log" | sed 's/^/    /' || true
    fi
done
exit $failed
