#!/usr/bin/env python3
"""quillon-cli as users run it, against the command-line tools doing the same work.

    bench/setup.sh                       # once: the peers (parallel, lame, flac, opusenc, ...)
    bench/speed.py [--build build] [--rounds 5] [--cases batch,long,small,add,probe,video,memory]
                   [--small 200,1000] [--long-seconds 600]

quillon-cli runs as a user types it; the window runs headless through quillon_window_bench
(bench/window_bench.cpp: the real main window on the offscreen platform, files added as a drop
adds them, one profile for all, Run pressed, "Finish" awaited), timed as a whole process.

Every case runs all of its commands once per round, in an order that rotates from round to
round, so a machine that gets busier or quieter during the run weighs on every side alike. For
each command against its peer it prints the median of the per-round ratios (quillon / peer)
with their spread (lowest..highest), the median wall time, CPU use (user+system over wall, in
per cent of one core) and peak resident memory (largest single process of the command).
Medians only mean something over several rounds; on a shared machine figures are indicative.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FF = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"]
MP3 = "MP3 - MPEG Layer-3 Audio"
FLAC = "FLAC - Free Lossless Audio Codec"
OPUS = "OPUS - Opus Audio"
MP4 = "MP4 - MPEG-4 H.264 Video"


class Run:
    """One timed command: wall seconds, CPU seconds, peak RSS (kB), first-start seconds.

    marker: a line on stderr that marks the first start; keyvals: the command prints key=value
    lines on stdout (the window bench), kept in "values", its first_s taken as the first start.
    """

    def __init__(self, argv, shell=False, marker=None, env=None, keyvals=False):
        self.argv, self.shell, self.marker, self.env = argv, shell, marker, env
        self.keyvals = keyvals

    def __call__(self):
        start = time.monotonic()
        proc = subprocess.Popen(self.argv, shell=self.shell,
                                stdout=subprocess.PIPE if self.keyvals else subprocess.DEVNULL,
                                stderr=subprocess.PIPE if self.marker else subprocess.DEVNULL,
                                env=self.env, text=True)
        first = None
        values = {}
        if self.marker:
            for line in proc.stderr:
                if first is None and self.marker in line:
                    first = time.monotonic() - start
            proc.stderr.close()
        if self.keyvals:
            for line in proc.stdout:
                key, _, value = line.strip().partition("=")
                if value:
                    values[key] = float(value)
            proc.stdout.close()
            if values.get("first_s", -1) >= 0:
                first = values["first_s"]
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - start
        if proc.returncode != 0:
            raise SystemExit(f"failed ({proc.returncode}): {self.argv}")
        return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime,
                "rss": usage.ru_maxrss, "first": first, "values": values}


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def run_case(title, commands, pairs, rounds, before=None, key="wall"):
    """commands: {label: Run}; pairs: [(ours, peer)] compared per round by `key` (wall time, or
    "rss" for peak memory)."""
    labels = list(commands)
    results = {label: [] for label in labels}
    print(f"\n== {title} ({rounds} rounds)", flush=True)
    for r in range(rounds):
        order = labels[r % len(labels):] + labels[:r % len(labels)]
        for label in order:
            if before:
                before()
            results[label].append(commands[label]())
    rows = []
    for label in labels:
        rs = results[label]
        wall = median([x["wall"] for x in rs])
        cpu = median([100 * x["cpu"] / x["wall"] for x in rs])
        rss = median([x["rss"] for x in rs]) / 1024
        firsts = [x["first"] for x in rs if x["first"] is not None]
        first = f"{median(firsts):7.2f}" if firsts else "      -"
        rows.append(f"  {label:34s} wall {wall:7.2f} s  cpu {cpu:4.0f} %  rss {rss:6.1f} MB"
                    f"  first start {first} s")
    print("\n".join(rows))
    out = []
    for ours, peer in pairs:
        ratios = [a[key] / b[key] for a, b in zip(results[ours], results[peer])]
        line = (f"  {ours} / {peer}: median {median(ratios):.3f}"
                f"  (spread {min(ratios):.3f}..{max(ratios):.3f})")
        print(line, flush=True)
        out.append((title, ours, peer, median(ratios), min(ratios), max(ratios)))
    return out, results


def make_wavs(folder, count, seconds):
    os.makedirs(folder, exist_ok=True)
    first = os.path.join(folder, "t0000.wav")
    subprocess.run(FF + ["-f", "lavfi", "-i", f"anoisesrc=d={seconds}:c=pink:r=44100:a=0.3",
                         "-ac", "2", first], check=True)
    for i in range(1, count):  # copies: the content does not matter, the count does
        shutil.copyfile(first, os.path.join(folder, f"t{i:04d}.wav"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--cases", default="batch,long,small,add,probe,video,memory")
    ap.add_argument("--small", default="200,1000")
    ap.add_argument("--long-seconds", type=int, default=600)
    ap.add_argument("--long-codecs", default="mp3,flac,opus")
    args = ap.parse_args()
    cli = os.path.realpath(os.path.join(args.build, "Quillon", "quillon-cli"))
    if not os.access(cli, os.X_OK):
        sys.exit(f"no {cli}: build the target quillon-cli first")
    layout = os.path.dirname(cli)
    wbench = os.path.realpath(os.path.join(args.build, "bench", "quillon_window_bench"))
    if not os.access(wbench, os.X_OK):
        sys.exit(f"no {wbench}: build the target quillon_window_bench first")
    for tool in ("ffmpeg", "ffprobe", "parallel", "lame", "flac", "opusenc", "mediainfo"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run bench/setup.sh")
    cores = os.cpu_count() or 1
    cases = args.cases.split(",")
    work = tempfile.mkdtemp(prefix="quillon-bench-")
    out = os.path.join(work, "out")
    os.makedirs(out)
    table = []

    def clean():
        for name in os.listdir(out):
            os.remove(os.path.join(out, name))

    def quillon(profile, inputs, extra=()):
        return Run([cli, "--profile", profile, "--output", out, *extra, *inputs],
                   marker="converting ")

    def window(profile, inputs, extra=()):
        return Run([wbench, "--layout", layout, "--profile", profile, "--output", out, *extra,
                    *inputs], keyvals=True)

    print(f"inputs in {work}; {cores} cores; load average {os.getloadavg()[0]:.2f}")
    try:
        if "batch" in cases:
            src = os.path.join(work, "batch")
            make_wavs(src, 40, 20)
            files = " ".join(f"'{os.path.join(src, f)}'" for f in sorted(os.listdir(src)))
            cmds = {
                "quillon-cli": quillon(MP3, [src], ["--audio-bitrate", "128"]),
                "window": window(MP3, [src], ["--audio-bitrate", "128000"]),
                f"parallel -j{cores} ffmpeg": Run(
                    f"parallel -j{cores} {' '.join(FF)} -i {{}} -c:a libmp3lame -b:a 128k "
                    f"{out}/{{/.}}.mp3 ::: {files}", shell=True),
                f"xargs -P{cores} lame": Run(
                    f"ls {src}/*.wav | xargs -P{cores} -I{{}} sh -c "
                    f"'lame --quiet -b 128 \"$1\" {out}/$(basename \"$1\" .wav).mp3' _ {{}}",
                    shell=True),
            }
            rows, _ = run_case("40 x 20 s WAV -> MP3 128 kbit/s", cmds,
                               [("quillon-cli", f"parallel -j{cores} ffmpeg"),
                                ("quillon-cli", f"xargs -P{cores} lame"),
                                ("window", f"parallel -j{cores} ffmpeg"),
                                ("window", f"xargs -P{cores} lame")], args.rounds, clean)
            table += rows

        if "long" in cases:
            long_wav = os.path.join(work, "long.wav")
            subprocess.run(FF + ["-f", "lavfi", "-i",
                                 f"anoisesrc=d={args.long_seconds}:c=pink:r=44100:a=0.3",
                                 "-ac", "2", long_wav], check=True)
            jobs = {
                "mp3": (MP3, ["--audio-bitrate", "128"],
                        FF + ["-i", long_wav, "-c:a", "libmp3lame", "-b:a", "128k", f"{out}/t.mp3"],
                        ["lame", "--quiet", "-b", "128", long_wav, f"{out}/l.mp3"]),
                "flac": (FLAC, [], FF + ["-i", long_wav, "-c:a", "flac", f"{out}/t.flac"],
                         ["flac", "-s", "-f", "-o", f"{out}/l.flac", long_wav]),
                "opus": (OPUS, ["--audio-bitrate", "128"],
                         # Constrained VBR on every side: a plain rate asks quillon for it.
                         FF + ["-i", long_wav, "-c:a", "libopus", "-b:a", "128k", "-vbr",
                               "constrained", "-ar", "48000", f"{out}/t.opus"],
                         ["opusenc", "--quiet", "--cvbr", "--bitrate", "128", long_wav,
                          f"{out}/l.opus"]),
            }
            for codec in args.long_codecs.split(","):
                profile, extra, tool, own = jobs[codec]
                peer = own[0]
                cmds = {
                    "quillon-cli": quillon(profile, [long_wav], extra),
                    "quillon-cli --no-split": quillon(profile, [long_wav], extra + ["--no-split"]),
                    "ffmpeg": Run(tool),
                    peer: Run(own),
                }
                rows, _ = run_case(f"one {args.long_seconds} s WAV -> {codec}", cmds,
                                   [("quillon-cli", "ffmpeg"), ("quillon-cli", peer),
                                    ("quillon-cli --no-split", "ffmpeg")], args.rounds, clean)
                table += rows

        for count in [int(c) for c in args.small.split(",")] if "small" in cases else []:
            src = os.path.join(work, f"small{count}")
            make_wavs(src, count, 2)
            cmds = {
                "quillon-cli": quillon(MP3, [src], ["--audio-bitrate", "128"]),
                "window": window(MP3, [src], ["--audio-bitrate", "128000"]),
                f"xargs -P{cores} lame": Run(
                    f"ls {src}/*.wav | xargs -P{cores} -I{{}} sh -c "
                    f"'lame --quiet -b 128 \"$1\" {out}/$(basename \"$1\" .wav).mp3' _ {{}}",
                    shell=True),
            }
            rows, _ = run_case(f"{count} x 2 s WAV -> MP3", cmds,
                               [("quillon-cli", f"xargs -P{cores} lame"),
                                ("window", f"xargs -P{cores} lame"),
                                ("window", "quillon-cli")], args.rounds, clean)
            table += rows
            if count == min(int(c) for c in args.small.split(",")):
                one = os.path.join(src, "t0000.wav")
                cmds = {"quillon-cli": quillon(MP3, [one], ["--audio-bitrate", "128"]),
                        "ffmpeg": Run(FF + ["-i", one, "-c:a", "libmp3lame", "-b:a", "128k",
                                            f"{out}/one.mp3"])}
                rows, _ = run_case("one 2 s WAV -> MP3", cmds, [("quillon-cli", "ffmpeg")],
                                   args.rounds, clean)
                table += rows

        if "add" in cases:
            # Adding 1,000 files to the window's list (a drop of the folder): how long until
            # all are listed, and the longest stretch the UI thread did not answer.
            src = os.path.join(work, "small1000")
            if not os.path.isdir(src):
                make_wavs(src, 1000, 2)
            adds = [window(MP3, [src], ["--add-only"])() for _ in range(args.rounds)]
            add_s = [a["values"]["add_s"] for a in adds]
            block = [a["values"]["add_block_ms"] for a in adds]
            print(f"\n== adding 1000 files to the window ({args.rounds} rounds)\n"
                  f"  all listed after: median {median(add_s):.2f} s"
                  f"  (spread {min(add_s):.2f}..{max(add_s):.2f})\n"
                  f"  longest UI stall: median {median(block):.0f} ms  (largest {max(block):.0f})"
                  f"\n  rss {median([a['rss'] for a in adds]) / 1024:.1f} MB", flush=True)

        if "probe" in cases:
            src = os.path.join(work, "probe")
            make_wavs(src, 200, 2)
            files = sorted(os.path.join(src, f) for f in os.listdir(src))
            cmds = {
                "quillon-cli --probe": Run([cli, "--probe", *files]),
                "ffprobe loop": Run(f"for f in {src}/*.wav; do ffprobe -v error -show_format "
                                    f"-show_streams \"$f\"; done", shell=True),
                "mediainfo": Run(["mediainfo", src]),
            }
            rows, _ = run_case("probe a folder of 200 files", cmds,
                               [("quillon-cli --probe", "ffprobe loop"),
                                ("quillon-cli --probe", "mediainfo")], args.rounds)
            table += rows

        if "video" in cases:
            # Moving noise: every frame new, nothing for motion search to reuse.
            noise = os.path.join(work, "noise.mkv")
            subprocess.run(FF + ["-f", "lavfi", "-i",
                                 "nullsrc=s=640x360:r=25:d=10,geq=random(1)*255:128:128",
                                 "-f", "lavfi", "-i", "anoisesrc=d=10:c=pink:r=44100:a=0.3",
                                 "-c:v", "ffv1", "-c:a", "pcm_s16le", "-ac", "2", noise],
                           check=True)
            cmds = {
                "quillon-cli": quillon(MP4, [noise], ["--size", "640x360", "--video-bitrate",
                                                      "1000", "--frame-rate", "25"]),
                "ffmpeg": Run(FF + ["-i", noise, "-s", "640x360", "-r", "25", "-c:v", "libx264",
                                    "-b:v", "1000k", "-c:a", "aac", "-b:a", "128k",
                                    f"{out}/t.mp4"]),
            }
            rows, _ = run_case("10 s 640x360 moving noise -> MP4 H.264", cmds,
                               [("quillon-cli", "ffmpeg")], args.rounds, clean)
            table += rows
        if "memory" in cases:
            # Peak memory with two workers against one (same 40 files), and of one long file
            # against one a tenth as long (split and in one piece): ratios of peak resident size.
            src = os.path.join(work, "batch")
            if not os.path.isdir(src):
                make_wavs(src, 40, 20)
            cmds = {
                "quillon-cli --jobs 1": quillon(MP3, [src], ["--audio-bitrate", "128", "--jobs",
                                                             "1"]),
                "quillon-cli --jobs 2": quillon(MP3, [src], ["--audio-bitrate", "128", "--jobs",
                                                             "2"]),
                "window, 1 at once": window(MP3, [src], ["--audio-bitrate", "128000",
                                                         "--simultaneous", "1"]),
                "window, 2 at once": window(MP3, [src], ["--audio-bitrate", "128000",
                                                         "--simultaneous", "2"]),
            }
            rows, _ = run_case("peak memory, one worker and two", cmds,
                               [("quillon-cli --jobs 2", "quillon-cli --jobs 1"),
                                ("window, 2 at once", "window, 1 at once")], args.rounds, clean,
                               key="rss")
            table += rows
            lengths = {}
            for seconds in (60, 600):
                lengths[seconds] = os.path.join(work, f"long{seconds}.wav")
                subprocess.run(FF + ["-f", "lavfi", "-i",
                                     f"anoisesrc=d={seconds}:c=pink:r=44100:a=0.3", "-ac", "2",
                                     lengths[seconds]], check=True)
            cmds = {}
            for seconds, path in lengths.items():
                cmds[f"MP3 {seconds} s"] = quillon(MP3, [path], ["--audio-bitrate", "128"])
                cmds[f"MP3 {seconds} s --no-split"] = quillon(MP3, [path], ["--audio-bitrate",
                                                                            "128", "--no-split"])
                cmds[f"FLAC {seconds} s"] = quillon(FLAC, [path])
            rows, _ = run_case("peak memory, 600 s against 60 s", cmds,
                               [("MP3 600 s", "MP3 60 s"),
                                ("MP3 600 s --no-split", "MP3 60 s --no-split"),
                                ("FLAC 600 s", "FLAC 60 s")], args.rounds, clean, key="rss")
            table += rows
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"\nsummary (median ratio quillon/peer over {args.rounds} rounds, spread; wall time, "
          f"peak memory for the memory cases)")
    for title, ours, peer, med, lo, hi in table:
        print(f"  {title:38s} {ours:24s} / {peer:26s} {med:6.3f}  ({lo:.3f}..{hi:.3f})")
    print(f"load average at the end {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
