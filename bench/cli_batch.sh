#!/usr/bin/env bash
# quillon-cli on a batch of 40 short audio files, with --jobs 1 and --jobs 2, against a
# sequential loop of the ffmpeg command-line tool doing the same conversions (WAV -> MP3 at
# 128 kbit/s).
#   bench/cli_batch.sh [build-folder] [runs]      (defaults: build, 3)
# Prints the median wall time of each side and the ratios cli/tool.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-3}
CLI=$(realpath "$BUILD/Quillon/quillon-cli")
[ -x "$CLI" ] || { echo "build the target quillon-cli in $BUILD first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/tool" "$WORK/cli"

echo "making 40 inputs in $WORK/in ..."
for i in $(seq -w 1 40); do
    ffmpeg -hide_banner -loglevel error -nostdin -y \
        -f lavfi -i "anoisesrc=d=20:c=pink:r=44100:a=0.3" -ac 2 "$WORK/in/track$i.wav"
done
# The MP3 profile by name, so the batch does what the window's default profile does.
PROFILE="MP3 - MPEG Layer-3 Audio"

seconds() { local s e; s=$(date +%s.%N); "$@" > /dev/null 2>&1; e=$(date +%s.%N); echo "$e - $s" | bc; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
tool_loop() {
    for f in "$WORK"/in/*.wav; do
        ffmpeg -hide_banner -loglevel error -nostdin -y -i "$f" -c:a libmp3lame -b:a 128k \
            "$WORK/tool/$(basename "$f" .wav).mp3"
    done
}
cli_run() { rm -f "$WORK"/cli/*; "$CLI" --profile "$PROFILE" --audio-bitrate 128 --jobs "$1" --output "$WORK/cli" "$WORK/in"; }

declare -a T J1 J2
for _ in $(seq "$RUNS"); do
    T+=("$(seconds tool_loop)")
    J1+=("$(seconds cli_run 1)")
    J2+=("$(seconds cli_run 2)")
done
t=$(printf '%s\n' "${T[@]}" | median)
j1=$(printf '%s\n' "${J1[@]}" | median)
j2=$(printf '%s\n' "${J2[@]}" | median)
printf "%-22s %8s s\n" "ffmpeg loop" "$t" "quillon-cli --jobs 1" "$j1" "quillon-cli --jobs 2" "$j2"
printf "ratio jobs1/tool %.3f   jobs2/tool %.3f\n" "$(echo "$j1 / $t" | bc -l)" "$(echo "$j2 / $t" | bc -l)"
