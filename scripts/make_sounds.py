#!/usr/bin/env python3
"""Synthesises Quillon's sound files into a layout folder.

    python3 scripts/make_sounds.py <layout folder>

writes
  Complete.wav      the chime played when a conversion has finished: three bell-like notes
                    rising through a major chord, 16-bit PCM mono at 44100 Hz;
  data/oldfilm.dat  the projector rattle of the old-film effect: a second of soft hiss with
                    the clicks of a film gate, a plain 16-bit PCM WAV file that the media
                    probe opens like any other wave file.

The output is the same on every run (a fixed seed), so rebuilding changes no file.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100


def write_wav(path, samples):
    """samples: floats in -1..1, written as 16-bit signed mono."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak if peak > 0.89 else 1.0
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767)))
                      for s in samples)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    os.replace(tmp, path)


def bell(freq, start, length, total, gain):
    """A bell-like note: a few inharmonic partials with their own decays, soft attack."""
    partials = [(1.0, 1.0, 2.2), (2.0, 0.42, 3.4), (2.76, 0.22, 5.0), (5.4, 0.08, 8.0)]
    out = [0.0] * total
    first = int(start * RATE)
    count = min(int(length * RATE), total - first)
    attack = int(0.004 * RATE)
    for i in range(count):
        t = i / RATE
        env = min(1.0, i / attack) if attack else 1.0
        v = 0.0
        for ratio, amp, decay in partials:
            v += amp * math.exp(-decay * t) * math.sin(2 * math.pi * freq * ratio * t)
        out[first + i] = gain * env * v
    return out


def chime():
    total = int(1.6 * RATE)
    notes = [(1046.50, 0.00, 0.9), (1318.51, 0.12, 0.8), (1567.98, 0.24, 0.85)]  # C6 E6 G6
    mix = [0.0] * total
    for freq, start, gain in notes:
        for i, v in enumerate(bell(freq, start, 1.6 - start, total, gain)):
            mix[i] += v
    # Fade the tail to silence so the file ends without a click.
    tail = int(0.15 * RATE)
    for i in range(tail):
        mix[total - tail + i] *= 1.0 - i / tail
    return mix


def projector():
    rng = random.Random(1895)
    total = RATE
    out = [0.0] * total
    # Soft hiss, low-passed.
    low = 0.0
    for i in range(total):
        low += 0.08 * (rng.uniform(-1, 1) - low)
        out[i] = 0.12 * low
    # The gate: a short click 24 times a second, and now and then a dust crackle.
    frame = RATE // 24
    for k in range(24):
        at = k * frame
        for j in range(int(0.003 * RATE)):
            if at + j < total:
                out[at + j] += 0.35 * math.exp(-j / 25.0) * math.sin(2 * math.pi * 900 * j / RATE)
    for _ in range(18):
        at = rng.randrange(total - 200)
        amp = rng.uniform(0.2, 0.6)
        for j in range(60):
            out[at + j] += amp * math.exp(-j / 8.0) * rng.choice((-1, 1))
    return out


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    layout = argv[1]
    write_wav(os.path.join(layout, "Complete.wav"), chime())
    write_wav(os.path.join(layout, "data", "oldfilm.dat"), projector())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
