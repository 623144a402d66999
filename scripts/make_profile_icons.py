#!/usr/bin/env python3
"""Draws the profile menu's pictures as SVG into resources/profiles/.

* one 32x32 icon per profile icon name used by resources/format.dat: a rounded tile in the
  format's colour with a glyph (a note for audio, a film frame for video, the device for
  device profiles, a play button for the web, a microphone for speech) and a short label;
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
    "ICONWEBM": ("WEBM", "video", "#3b8f6a"),
    "ICONGIF": ("GIF", "video", "#b5467d"),
    "ICONHDMP4": ("HEVC", "video", "#16589c"),
    "ICONHDMOV": ("EDIT", "video", "#3e4f8f"),
    # Devices and the web
    "ICONIPHONE": ("PHONE", "phone", "#2f6e8f"),
    "ICONIPAD": ("TABLET", "tablet", "#4b6a9b"),
    "ICONXBOX": ("GAME", "console", "#3a7d3a"),
    "ICONWALKMAN": ("PLAYER", "player", "#8a5a2b"),
    "ICONYTB": ("WEB", "web", "#c4302b"),
    "ICONPODCAST": ("TALK", "mic", "#7a3fa0"),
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


def phone(x, y, colour):
    return (f'<rect x="{x + 3}" y="{y}" width="8" height="13" rx="1.6" fill="{colour}"/>'
            f'<rect x="{x + 4}" y="{y + 1.5}" width="6" height="9" fill="#000000" '
            f'fill-opacity="0.25"/><circle cx="{x + 7}" cy="{y + 11.8}" r="0.6" fill="#000000" '
            f'fill-opacity="0.4"/>')


def tablet(x, y, colour):
    return (f'<rect x="{x}" y="{y}" width="14" height="12" rx="1.6" fill="{colour}"/>'
            f'<rect x="{x + 1.3}" y="{y + 1.3}" width="11.4" height="9.4" fill="#000000" '
            f'fill-opacity="0.25"/>')


def console(x, y, colour):
    return (f'<path d="M{x + 2} {y + 3} h10 q3 0 3.5 4 l0.5 3 q0.3 2.5 -1.8 2.5 '
            f'q-1.2 0 -2.2 -2 h-7 q-1 2 -2.2 2 q-2.1 0 -1.8 -2.5 l0.5 -3 q0.5 -4 3.5 -4 z" '
            f'fill="{colour}"/><rect x="{x + 3}" y="{y + 5.4}" width="3.4" height="1" '
            f'fill="#000000" fill-opacity="0.4"/><rect x="{x + 4.2}" y="{y + 4.2}" width="1" '
            f'height="3.4" fill="#000000" fill-opacity="0.4"/><circle cx="{x + 11}" '
            f'cy="{y + 5.9}" r="0.9" fill="#000000" fill-opacity="0.4"/>')


def player(x, y, colour):
    return (f'<rect x="{x + 3}" y="{y}" width="9" height="13" rx="1.8" fill="{colour}"/>'
            f'<rect x="{x + 4.2}" y="{y + 1.3}" width="6.6" height="4.6" fill="#000000" '
            f'fill-opacity="0.25"/><circle cx="{x + 7.5}" cy="{y + 9.3}" r="2.4" fill="none" '
            f'stroke="#000000" stroke-opacity="0.35" stroke-width="1"/>')


def web(x, y, colour):
    return (f'<rect x="{x}" y="{y + 1}" width="15" height="11" rx="3" fill="{colour}"/>'
            f'<path d="M{x + 6} {y + 4} L{x + 10.5} {y + 6.5} L{x + 6} {y + 9} z" '
            f'fill="#000000" fill-opacity="0.35"/>')


def mic(x, y, colour):
    return (f'<rect x="{x + 4.5}" y="{y}" width="5" height="8" rx="2.5" fill="{colour}"/>'
            f'<path d="M{x + 2.5} {y + 6} q0 4 4.5 4 q4.5 0 4.5 -4" fill="none" '
            f'stroke="{colour}" stroke-width="1.2"/><rect x="{x + 6.4}" y="{y + 10}" width="1.2" '
            f'height="2.5" fill="{colour}"/><rect x="{x + 4}" y="{y + 12.2}" width="6" '
            f'height="1.1" fill="{colour}"/>')


GLYPHS = {"phone": phone, "tablet": tablet, "console": console, "player": player, "web": web,
          "mic": mic}


def profile_icon(name, label, kind, colour):
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="0.85"/>'
            f'<stop offset="1" stop-color="{colour}"/></linearGradient>')
    if kind == "audio":
        glyph = note(10, 3, "#ffffff")
    elif kind == "video":
        glyph = film(9, 3, "#ffffff")
    else:
        glyph = GLYPHS[kind](8.5, 3, "#ffffff")
    size = 9 if len(label) <= 3 else 7.5 if len(label) <= 4 else 5.6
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
