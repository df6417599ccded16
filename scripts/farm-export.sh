#!/usr/bin/env bash
# farm-export.sh: one export of the show split into pieces that run side by
# side (here, or on several machines through GNU parallel) and joined into
# the video a single `dravonteks --export` makes.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/farm-export.sh OUT.mp4 [--pieces N] [--hosts FILE] [--jobs J]
                              [--program PATH] [--costs BENCH.json] [--music FILE]
                              [--plan] -- [export options]

Exports the show (or the span --start/--end of the export options) into
OUT.mp4 or OUT.mkv as N pieces (default 4), cut at frame boundaries so that
each piece costs about the same: every frame is weighed by its scene's median
frame time from the bench (--costs, a `dravonteks --bench --json` file;
without it a coarse bench runs first). The pieces run through GNU parallel:
on this machine (J at a time, default one per core), or with --hosts on the
machines an ssh login file names (GNU parallel's --sshloginfile: one
[jobs/]user@host a line, ':' for this machine). Each piece is a video-only
export (--no-music) whose first frame is a keyframe, with the same encoder
settings; a piece that fails is run once more, and a second failure stops the
farm with the piece's error. The pieces are joined without re-encoding
(ffmpeg's concat demuxer), the music is laid in once over the whole span (as a
single export lays it), and the result's frame count and length are checked
before it replaces OUT. Ctrl-C stops every piece and leaves no output.

Export options: --start S, --end S, --fps RATE, --size WxH, --supersample N,
--pillarbox, --crf Q (as for `dravonteks --export`).

What travels: nothing is copied to the machines of --hosts. Each needs the
same build of dravonteks at PATH (--program; default: the build beside this
script, or dravonteks on PATH) and ffmpeg; each is sent only its piece's
command line. Back come each piece's video (video-only, under a few MB a
second at 4K) and its log, and GNU parallel removes both there. The music,
the bench and the join stay on this machine.

--plan prints the pieces (frames, show times, cost share) and runs nothing.
EOF
}

die() {
    echo "farm-export: $*" >&2
    exit 2
}

[ $# -ge 1 ] || { usage >&2; exit 2; }
case "$1" in -h | --help) usage; exit 0 ;; esac
out="$1"
shift
pieces=4 hosts="" jobs="" program="" costs="" music="" plan=0
while [ $# -gt 0 ]; do
    case "$1" in
    --pieces) pieces="${2:-}"; shift 2 ;;
    --hosts) hosts="${2:-}"; shift 2 ;;
    --jobs) jobs="${2:-}"; shift 2 ;;
    --program) program="${2:-}"; shift 2 ;;
    --costs) costs="${2:-}"; shift 2 ;;
    --music) music="${2:-}"; shift 2 ;;
    --plan) plan=1; shift ;;
    --) shift; break ;;
    *) die "unknown option '$1' (export options go after --)" ;;
    esac
done
exportOptions=("$@")

[[ "$pieces" =~ ^[1-9][0-9]*$ ]] || die "--pieces takes a whole number from 1, not '$pieces'"
[ -z "$jobs" ] || [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || die "--jobs takes a whole number from 1, not '$jobs'"
[ -z "$hosts" ] || [ -r "$hosts" ] || die "cannot read the login file '$hosts'"
[ -z "$costs" ] || [ -r "$costs" ] || die "cannot read the bench file '$costs'"
case "${out,,}" in
*.mp4) ext=mp4 ;;
*.mkv) ext=mkv ;;
*) die "OUT is an .mp4 or .mkv file, not '$out'" ;;
esac
for tool in parallel ffmpeg ffprobe awk; do
    command -v "$tool" > /dev/null || die "$tool is not installed (apt-get install $([ "$tool" = parallel ] && echo parallel || echo ffmpeg))"
done

# The program: the build beside this script, else the installed one.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "$program" ]; then
    if [ -x "$here/../build/dravonteks" ]; then program="$here/../build/dravonteks"; else program=dravonteks; fi
fi
if [[ "$program" == */* ]]; then
    [ -x "$program" ] || die "no program at '$program'"
    program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
else
    command -v "$program" > /dev/null || [ -n "$hosts" ] || die "'$program' is not on PATH (give --program)"
fi

# The span and frame rate, read as the program reads them.
startMs=0 endMs=200000 fps=30
seconds() { awk -v s="$1" 'BEGIN { if (s !~ /^[0-9.]+$/ || s + 0 > 200) exit 1; printf "%d", s * 1000 + 0.5 }'; }
# The pieces are given the rest; each its own --start and --end.
pieceOptions=()
i=0
while [ $i -lt ${#exportOptions[@]} ]; do
    opt="${exportOptions[$i]}" val="${exportOptions[$((i + 1))]:-}"
    case "$opt" in
    --start) startMs="$(seconds "$val")" || die "--start takes seconds from 0 to 200, not '$val'"; i=$((i + 2)); continue ;;
    --end) endMs="$(seconds "$val")" || die "--end takes seconds from 0 to 200, not '$val'"; i=$((i + 2)); continue ;;
    --fps) fps="$val" ;;
    --export | --no-music | --replace-sequence) die "$opt is the farm's to give, not an export option here" ;;
    esac
    pieceOptions+=("$opt")
    i=$((i + 1))
done
num="${fps%%/*}" den=1
[[ "$fps" == */* ]] && den="${fps##*/}"
[[ "$num" =~ ^[1-9][0-9]*$ && "$den" =~ ^[1-9][0-9]*$ ]] || die "--fps takes a rate such as 30 or 30000/1001, not '$fps'"
# Frame k is drawn at floor(k * 1000 * den / num) ms; a span holds the frames from the first at or after its start.
firstFrame=$(( (startMs * num + 1000 * den - 1) / (1000 * den) ))
endFrame=$(( (endMs * num + 1000 * den - 1) / (1000 * den) ))
total=$((endFrame - firstFrame))
[ "$total" -gt 0 ] || die "no frame falls between --start and --end"
[ "$pieces" -le "$total" ] || die "$total frames cannot make $pieces pieces"

cleanupWork() { [ -n "${work:-}" ] && rm -rf "$work"; }
work="$(mktemp -d "$(cd "$(dirname "$out")" && pwd)/.farm.$$.XXXXXX")" || die "cannot write beside '$out'"
trap cleanupWork EXIT

# The cost of a frame of each scene: the bench's median frame time.
if [ -z "$costs" ]; then
    echo "farm: timing the scenes (a coarse bench; give --costs BENCH.json to reuse one)" >&2
    "$program" --bench --step 250 --json "$work/bench.json" > /dev/null || die "the bench failed"
    costs="$work/bench.json"
fi
grep -o '"start_ms": [0-9]*, "frames": [0-9]*, "median_ms": [0-9.]*' "$costs" |
    awk '{ gsub(/,/, ""); print $2, $6 }' > "$work/costs.txt"
[ -s "$work/costs.txt" ] || die "'$costs' holds no scene timings"

# The plan: one line per piece (index, first frame, end frame, --start, --end, cost share).
awk -v first="$firstFrame" -v end="$endFrame" -v n="$pieces" -v num="$num" -v den="$den" -v endMs="$endMs" '
    NR == FNR { start[NR] = $1; cost[NR] = $2; scenes = NR; next }
    END {
        for (k = first; k < end; ++k) {
            t = int(k * 1000 * den / num); c = cost[1]
            for (s = 1; s <= scenes; ++s) if (start[s] <= t) c = cost[s]
            w[k] = c > 0 ? c : 0.001; sum += w[k]
        }
        piece = 0; from = first; acc = 0
        for (k = first; k < end; ++k) {
            acc += w[k]
            left = end - k - 1
            # Cut after frame k once this piece has its share, leaving a frame for each piece after it.
            if (piece < n - 1 && (acc >= sum * (piece + 1) / n || left == n - 1 - piece) && left >= n - 1 - piece) {
                cut[piece] = k + 1; share[piece] = acc - done; done = acc; ++piece
            }
        }
        cut[n - 1] = end; share[n - 1] = sum - done
        from = first
        for (p = 0; p < n; ++p) {
            s = sprintf("%.3f", int(from * 1000 * den / num) / 1000)
            e = p == n - 1 ? sprintf("%.3f", endMs / 1000) : sprintf("%.3f", int(cut[p] * 1000 * den / num) / 1000)
            printf "%d %d %d %s %s %.4f\n", p, from, cut[p], s, e, share[p] / sum
            from = cut[p]
        }
    }' "$work/costs.txt" /dev/null > "$work/plan.txt"

if [ "$plan" = 1 ]; then
    printf 'piece  frames            show time (s)        share of cost\n'
    while read -r p from to s e share; do
        printf '%5d  %6d .. %-6d  %8s .. %-8s  %5.1f %%\n' "$p" "$from" "$((to - 1))" "$s" "$e" "$(awk -v x="$share" 'BEGIN { print x * 100 }')"
    done < "$work/plan.txt"
    exit 0
fi

# Every piece: the program's export of its span, video only, and its log.
options=""
[ ${#pieceOptions[@]} -eq 0 ] || printf -v options ' %q' "${pieceOptions[@]}"
printf -v command '%q --export piece-{1}.%s --no-music --start {4} --end {5}%s 2> piece-{1}.log' \
    "$program" "$ext" "$options"
parallelArgs=(--colsep ' ' --retries 2 --halt now,fail=1 --joblog "$work/jobs.log")
[ -n "$jobs" ] && parallelArgs+=(--jobs "$jobs")
if [ -n "$hosts" ]; then
    parallelArgs+=(--sshloginfile "$(cd "$(dirname "$hosts")" && pwd)/$(basename "$hosts")" --workdir .
                   --return "piece-{1}.$ext" --return "piece-{1}.log" --cleanup)
fi

stopping=0
interrupted() {
    stopping=1
    trap '' INT TERM HUP
    echo >&2
    echo "farm: interrupted; stopping every piece" >&2
    if [ -n "${runner:-}" ]; then kill -INT "$runner" 2> /dev/null || true; wait "$runner" 2> /dev/null || true; fi
    echo "farm: stopped; nothing was written to $out" >&2
    exit 130
}
trap interrupted INT TERM HUP

started=$(date +%s)
# Frames written by the pieces running here, from their logs' last progress line.
framesDone() {
    local sum=0 p from to s e share n
    while read -r p from to s e share; do
        if awk -F'\t' -v s=$((p + 1)) '$1 == s && $7 == 0 { found = 1 } END { exit !found }' "$work/jobs.log" 2> /dev/null; then
            n=$((to - from))
        else
            n=$( (tail -c 300 "$work/piece-$p.log" 2> /dev/null || true) | tr '\r' '\n' | sed -n 's/^export: frame \([0-9]*\)\/.*/\1/p' | tail -n 1)
        fi
        sum=$(awk -v a="$sum" -v b="${n:-0}" -v c="$share" -v t="$((to - from))" 'BEGIN { print a + c * b / t }')
    done < "$work/plan.txt"
    echo "$sum"
}
progress() {
    local done elapsed fraction left
    done=$( (awk -F'\t' 'NR > 1 && $7 == 0' "$work/jobs.log" 2> /dev/null || true) | wc -l)
    elapsed=$(($(date +%s) - started))
    fraction=$(framesDone)
    left=$(awk -v f="$fraction" -v e="$elapsed" 'BEGIN { if (f < 0.005) print "?"; else { s = int(e * (1 - f) / f); printf "%d:%02d", s / 60, s % 60 } }')
    printf '\rfarm: %d/%d pieces done, %d:%02d elapsed, about %s left ' "$done" "$pieces" $((elapsed / 60)) $((elapsed % 60)) "$left" >&2
}

(cd "$work" && exec parallel "${parallelArgs[@]}" "$command" :::: plan.txt > /dev/null 2>&1) &
runner=$!
while kill -0 "$runner" 2> /dev/null; do
    progress
    sleep 1 &
    wait $! || true
done
set +e
wait "$runner"
status=$?
set -e
[ "$stopping" = 0 ] || exit 130
progress
echo >&2
if [ "$status" -ne 0 ]; then
    failed=$(awk -F'\t' 'NR > 1 && $7 != 0 { print $1 - 1; exit }' "$work/jobs.log")
    if [ -n "$failed" ]; then
        read -r p from to s e share < <(sed -n "$((failed + 1))p" "$work/plan.txt")
        echo "farm: piece $p (frames $from to $((to - 1)), $s s to $e s) failed twice:" >&2
        tr '\r' '\n' < "$work/piece-$p.log" 2> /dev/null | grep -v '^export: \|^$' | sed 's/^/  /' >&2 || true
    else
        echo "farm: GNU parallel failed (exit $status)" >&2
    fi
    echo "farm: stopped; nothing was written to $out" >&2
    exit 1
fi

# The join: the pieces' streams one after another, copied as they are.
for p in $(seq 0 $((pieces - 1))); do echo "file 'piece-$p.$ext'"; done > "$work/pieces.txt"
ffmpeg -hide_banner -loglevel error -y -f concat -safe 0 -i "$work/pieces.txt" -c copy "$work/joined.$ext" ||
    die "ffmpeg could not join the pieces"

# The music, looked up where the program looks, laid in once as a single export lays it.
if [ -z "$music" ]; then
    programDir="$(dirname "$(command -v "$program" || echo "$program")")"
    for candidate in track.mp3 "$programDir/track.mp3" "$programDir/../share/dravonteks/track.mp3"; do
        [ -r "$candidate" ] && { music="$candidate"; break; }
    done
fi
firstSeconds=$(awk -v k="$firstFrame" -v n="$num" -v d="$den" 'BEGIN { printf "%.6f", k * d / n }')
spanSeconds=$(awk -v a="$firstFrame" -v b="$endFrame" -v n="$num" -v d="$den" 'BEGIN { printf "%.6f", b * d / n - a * d / n }')
muxArgs=(-hide_banner -loglevel error -y -i "$work/joined.$ext")
if [ -n "$music" ]; then
    trackSeconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$music" 2> /dev/null || echo 0)
    position=$(awk -v s="$firstSeconds" -v t="${trackSeconds:-0}" 'BEGIN { if (t > 0 && t < 200 && s >= t) s -= int(s / t) * t; printf "%.6f", s }')
    awk -v t="${trackSeconds:-0}" 'BEGIN { exit !(t > 0 && t < 200) }' && muxArgs+=(-stream_loop -1)
    muxArgs+=(-ss "$position" -t "$spanSeconds" -i "$music" -map 0:v -map 1:a -c:v copy -c:a aac -b:a 192k)
else
    echo "farm: no music found (give --music FILE); the video is silent" >&2
    muxArgs+=(-map 0:v -c:v copy)
fi
ffmpeg "${muxArgs[@]}" -t "$spanSeconds" "$work/out.$ext" || die "ffmpeg could not lay in the music"

# The check: every frame there once, and the length of the span.
frames=$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$work/out.$ext")
[ "$frames" = "$total" ] || die "the joined video holds $frames frames, not $total; nothing was written to $out"
videoSeconds=$(ffprobe -v error -select_streams v:0 -show_entries format=duration -of csv=p=0 "$work/out.$ext")
awk -v v="$videoSeconds" -v s="$spanSeconds" -v f="$num" -v d="$den" 'BEGIN { exit !(v - s < 2 * d / f && s - v < 2 * d / f) }' ||
    die "the joined video lasts $videoSeconds s, not $spanSeconds s; nothing was written to $out"
mv -f "$work/out.$ext" "$out"
echo "farm: $total frames in $pieces pieces, $(($(date +%s) - started)) s -> $out" >&2
