#!/usr/bin/env python3
"""Draws the profile menu's pictures as SVG into resources/profiles/.

* one 32x32 icon per profile icon name used by resources/format.dat: a rounded tile in the
  format's colour with a glyph (a note for audio, a film frame for video) and a short label;
* root_0..root_2: the 16x16 icons of the menu's groups Recent, Common Audio, User Defined;
* category_1, category_2: the 16x16 icons drawn on the profile bar for categories 1 and 2.

Run: python3 scripts/make_profile_icons.py
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "profiles")

# name -> (label, kind, colour)
ICONS = {
    "ICONMP3": ("MP3", "audio", "#2f7fd1"),
    "ICONM4A": ("M4A", "audio", "#8a4fd1"),
    "ICONAAC": ("AAC", "audio", "#6b5bd6"),
    "ICONAC3": ("AC3", "audio", "#2b9c8f"),
    "ICONAIFF": ("AIFF", "audio", "#5e7388"),
    "ICONWAV": ("WAV", "audio", "#3c8d4f"),
    "ICONFLAC": ("FLAC", "audio", "#c9762b"),
    "ICONMKA": ("MKA", "audio", "#a6493f"),
    "ICONAV": ("MP2", "audio", "#3d6fa8"),
    "ICONOGG": ("OGG", "audio", "#c2553a"),
    "ICONWMA": ("WMA", "audio", "#2c64a8"),
    "ICONMP4": ("MP4", "video", "#1f6fbf"),
    "ICONAVI": ("AVI", "video", "#3f5f8f"),
    "ICONWMV": ("WMV", "video", "#2a5fa0"),
    "ICONFLV": ("FLV", "video", "#c23b3b"),
    "ICON3GP": ("3GP", "video", "#4d9a3a"),
    "ICONMPEG1": ("MPG1", "video", "#6a6f7a"),
    "ICONMPEG2": ("MPG2", "video", "#4f5661"),
    "ICONMKV": ("MKV", "video", "#9b3f63"),
    "ICONMOV": ("MOV", "video", "#5b6fb8"),
}


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>\n')


def write(name, text):
    with open(os.path.join(OUT, f"{name.lower()}.svg"), "w", encoding="utf-8") as f:
        f.write(text)


def note(x, y, colour):
    return (f'<ellipse cx="{x + 3}" cy="{y + 9}" rx="3" ry="2.3" fill="{colour}"/>'
            f'<rect x="{x + 5.2}" y="{y}" width="1.5" height="9.5" fill="{colour}"/>'
            f'<path d="M{x + 6.7} {y} q4 1.5 3.5 5 q-0.8 -2.4 -3.5 -2.6 z" fill="{colour}"/>')


def film(x, y, colour):
    holes = "".join(f'<rect x="{x + 1 + i * 3.4}" y="{y + 0.8}" width="1.8" height="1.4" '
                    f'fill="#ffffff" fill-opacity="0.9"/>'
                    f'<rect x="{x + 1 + i * 3.4}" y="{y + 8.8}" width="1.8" height="1.4" '
                    f'fill="#ffffff" fill-opacity="0.9"/>' for i in range(4))
    return (f'<rect x="{x}" y="{y}" width="14" height="11" rx="1.2" fill="{colour}"/>{holes}'
            f'<path d="M{x + 5.5} {y + 3.2} L{x + 9.5} {y + 5.5} L{x + 5.5} {y + 7.8} z" '
            f'fill="#ffffff"/>')


def profile_icon(name, label, kind, colour):
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="0.85"/>'
            f'<stop offset="1" stop-color="{colour}"/></linearGradient>')
    glyph = note(10, 3, "#ffffff") if kind == "audio" else film(9, 3, "#ffffff")
    size = 9 if len(label) <= 3 else 7.5
    body = (f'<rect x="1" y="1" width="30" height="30" rx="5" fill="url(#g)"/>'
            f'<rect x="1.5" y="1.5" width="29" height="29" rx="4.5" fill="none" '
            f'stroke="#ffffff" stroke-opacity="0.35"/>'
            f'{glyph}'
            f'<rect x="3" y="18" width="26" height="11" rx="2" fill="#ffffff" fill-opacity="0.92"/>'
            f'<text x="16" y="26.6" font-family="DejaVu Sans, Tahoma, sans-serif" '
            f'font-weight="bold" font-size="{size}" text-anchor="middle" '
            f'fill="{colour}">{label}</text>')
    write(name, svg(32, 32, body, defs))


def small_icons():
    ink = "#283d51"
    blue = "#2876d4"
    # Recent: a clock.
    write("root_0", svg(16, 16,
          f'<circle cx="8" cy="8" r="6.5" fill="#ffffff" stroke="{blue}" stroke-width="1.5"/>'
          f'<path d="M8 4 V8 L11 10" fill="none" stroke="{ink}" stroke-width="1.5" '
          f'stroke-linecap="round"/>'))
    # Common Audio: a note.
    audio = (f'<rect x="1" y="1" width="14" height="14" rx="3" fill="{blue}"/>'
             + note(4, 3, "#ffffff"))
    write("root_1", svg(16, 16, audio))
    write("category_1", svg(16, 16, audio))
    # User Defined: a person with a star.
    user = (f'<circle cx="7" cy="5" r="3" fill="#e39a2d"/>'
            f'<path d="M1.5 15 q0.5 -6 5.5 -6 q5 0 5.5 6 z" fill="#e39a2d"/>'
            f'<path d="M12.5 1 l0.9 1.9 2 0.2 -1.5 1.4 0.4 2 -1.8 -1 -1.8 1 0.4 -2 -1.5 -1.4 '
            f'2 -0.2 z" fill="{blue}"/>')
    write("root_2", svg(16, 16, user))
    write("category_2", svg(16, 16, user))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (label, kind, colour) in ICONS.items():
        profile_icon(name, label, kind, colour)
    small_icons()
    print(f"wrote {len(ICONS) + 5} pictures to {OUT}")


if __name__ == "__main__":
    main()
