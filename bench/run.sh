#!/usr/bin/env bash
# The conversion engine against the ffmpeg command-line tool on the same jobs.
#   bench/run.sh [build-folder] [runs]      (defaults: build, 5)
# Prints, per job, the median wall time of each side over the runs and engine/tool as a ratio,
# then the engine's peak memory on a short and a long input. Needs ffmpeg and /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-5}
BENCH=$(realpath "$BUILD/bench/quillon_engine_bench")
[ -x "$BENCH" ] || { echo "build the target quillon_engine_bench in $BUILD first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FF="ffmpeg -hide_banner -loglevel error -nostdin -y"
ff() { $FF "$@"; }

echo "making the inputs in $WORK ..."
ff -f lavfi -i "anoisesrc=d=600:c=pink:r=44100:a=0.3" -ac 2 "$WORK/long.wav"
ff -f lavfi -i "anoisesrc=d=60:c=pink:r=44100:a=0.3" -ac 2 "$WORK/short.wav"
ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=60" \
   -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=60" -ac 2 \
   -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 128k "$WORK/hd.mp4"
printf "file '%s'\n" "$WORK/hd.mp4" "$WORK/hd.mp4" "$WORK/hd.mp4" > "$WORK/list.txt"

# run <label> <command...>: appends "wall cpu peak_kB" of one run to $WORK/<label>.runs
run() {
    local label=$1; shift
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/$label.one" "$@" > /dev/null
    awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$WORK/$label.one" >> "$WORK/$label.runs"
}
# median <file> <column>
median() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { echo "scale=3; $1 / $2" | bc; }

declare -A TOOL ENGINE
TOOL[wav_mp3]="$FF -i $WORK/long.wav -c:a libmp3lame -b:a 128k $WORK/t.mp3"
ENGINE[wav_mp3]="$BENCH --set acodec=libmp3lame --set ab=128000 $WORK/e.mp3 $WORK/long.wav"
TOOL[hd_mp3]="$FF -i $WORK/hd.mp4 -vn -c:a libmp3lame -b:a 128k $WORK/t.mp3"
ENGINE[hd_mp3]="$BENCH --set vn=1 --set acodec=libmp3lame --set ab=128000 $WORK/e.mp3 $WORK/hd.mp4"
TOOL[hd_avi]="$FF -i $WORK/hd.mp4 -vf scale=320:180,pad=320:240:0:30:black -aspect 4:3 -c:v mpeg4 -vtag DIVX -b:v 800k -c:a libmp3lame -b:a 128k $WORK/t.avi"
ENGINE[hd_avi]="$BENCH --set s=320x180 --set padtop=30 --set padbottom=30 --set aspect=4:3 --set vcodec=mpeg4 --set vtag=DIVX --set vb=800000 --set acodec=libmp3lame --set ab=128000 $WORK/e.avi $WORK/hd.mp4"
TOOL[join_copy]="$FF -f concat -safe 0 -i $WORK/list.txt -c copy $WORK/t.mp4"
ENGINE[join_copy]="$BENCH --join --set acodec=copy --set vcodec=copy $WORK/e.mp4 $WORK/hd.mp4 $WORK/hd.mp4 $WORK/hd.mp4"

JOBS="wav_mp3 hd_mp3 hd_avi join_copy"
for job in $JOBS; do
    echo "running $job x$RUNS ..."
    for _ in $(seq "$RUNS"); do
        run "$job.tool" ${TOOL[$job]}
        run "$job.engine" ${ENGINE[$job]}
    done
done
for input in short long; do
    run "mem_$input" "$BENCH" --set acodec=libmp3lame --set ab=128000 "$WORK/m.mp3" "$WORK/$input.wav"
done

echo
echo "medians over $RUNS runs; wall = elapsed seconds, cpu = user+system seconds (the fairer"
echo "yardstick on a busy machine), peak = maximum resident memory"
printf "%-10s %8s %8s %7s %8s %8s %7s %10s %10s\n" job tool_wall eng_wall ratio tool_cpu eng_cpu ratio tool_kB eng_kB
for job in $JOBS; do
    tw=$(median "$WORK/$job.tool.runs" 1); ew=$(median "$WORK/$job.engine.runs" 1)
    tc=$(median "$WORK/$job.tool.runs" 2); ec=$(median "$WORK/$job.engine.runs" 2)
    tm=$(median "$WORK/$job.tool.runs" 3); em=$(median "$WORK/$job.engine.runs" 3)
    printf "%-10s %8s %8s %7s %8s %8s %7s %10s %10s\n" "$job" "$tw" "$ew" "$(ratio "$ew" "$tw")" \
        "$tc" "$ec" "$(ratio "$ec" "$tc")" "$tm" "$em"
done
echo
echo "engine peak memory, wav to mp3: 1 min $(median "$WORK/mem_short.runs" 3) kB," \
     "10 min $(median "$WORK/mem_long.runs" 3) kB"
echo
