#!/usr/bin/env python3
"""Draws Quillon's pictures as SVG files into resources/pictures/.

One family of shapes and colours for every window: picture buttons are strips of four frames
side by side (normal, highlighted, pressed, disabled), each frame a rounded tile with a glyph;
the larger pictures (splash, about box, empty list, tray) reuse the same palette and the same
feather mark. Run it again after changing a drawing:

    python3 scripts/make_pictures.py

The files it writes are kept in the repository, so building needs no Python for pictures.
"""

import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")

# Palette. The accent and text colours match the ones the profile menu and the about box use.
ACCENT = "#2876d4"        # RGB(40,118,212)
ACCENT_DARK = "#1b4f9c"
ACCENT_LIGHT = "#73a3e8"
LINK = "#7389ca"          # RGB(115,137,202)
INK = "#283d51"           # RGB(40,61,81)
SURFACE = "#f8f8f8"       # RGB(248,248,248)
LIST = "#f2f2f2"          # RGB(242,242,242)
SLATE = "#22303f"
SLATE_LIGHT = "#34485e"
FONT = "DejaVu Sans, Liberation Sans, Arial, sans-serif"

# Four looks of a picture button: tile gradient top/bottom, border, glyph colour.
LOOKS = [
    dict(top="#ffffff", bottom="#e9eef5", border="#c3cedc", glyph=ACCENT),       # normal
    dict(top="#eef5ff", bottom="#d3e4fb", border="#7fa8e6", glyph="#1d63bf"),    # highlighted
    dict(top="#2a78d6", bottom="#1d5aa8", border="#164a8c", glyph="#ffffff"),    # pressed
    dict(top="#f4f5f7", bottom="#eceef1", border="#d9dde3", glyph="#b4bcc7"),    # disabled
]

# Glyphs drawn in a 24x24 box; each is a function of the fill colour.


def g_play(c):
    return f'<path d="M8.5 5.5 L18.5 12 L8.5 18.5 Z" fill="{c}" stroke="{c}" stroke-width="1.5" stroke-linejoin="round"/>'


def g_pause(c):
    return (f'<rect x="6.5" y="5.5" width="4" height="13" rx="1" fill="{c}"/>'
            f'<rect x="13.5" y="5.5" width="4" height="13" rx="1" fill="{c}"/>')


def g_stop(c):
    return f'<rect x="6.5" y="6.5" width="11" height="11" rx="2" fill="{c}"/>'


def g_shot(c):
    return (f'<path d="M4 8.5 Q4 7 5.5 7 L8 7 L9.5 5 L14.5 5 L16 7 L18.5 7 Q20 7 20 8.5 L20 17.5 '
            f'Q20 19 18.5 19 L5.5 19 Q4 19 4 17.5 Z" fill="none" stroke="{c}" stroke-width="1.8" '
            f'stroke-linejoin="round"/>'
            f'<circle cx="12" cy="12.8" r="3.4" fill="none" stroke="{c}" stroke-width="1.8"/>')


def g_folder(c):
    return (f'<path d="M3.5 7 Q3.5 5.5 5 5.5 L9.5 5.5 L11.5 7.5 L19 7.5 Q20.5 7.5 20.5 9 L20.5 17 '
            f'Q20.5 18.5 19 18.5 L5 18.5 Q3.5 18.5 3.5 17 Z" fill="none" stroke="{c}" '
            f'stroke-width="1.8" stroke-linejoin="round"/>')


def g_open_folder(c):
    return (f'<path d="M3.5 17 L3.5 7 Q3.5 5.5 5 5.5 L9 5.5 L11 7.5 L17.5 7.5 Q19 7.5 19 9 L19 10.5" '
            f'fill="none" stroke="{c}" stroke-width="1.8" stroke-linejoin="round" stroke-linecap="round"/>'
            f'<path d="M3.5 18.5 L6.5 11 L21.5 11 L18.5 18.5 Z" fill="{c}" stroke="{c}" '
            f'stroke-width="1.2" stroke-linejoin="round"/>')


def g_browse(c):
    return (g_folder(c) +
            f'<circle cx="8.5" cy="13.2" r="1.3" fill="{c}"/><circle cx="12" cy="13.2" r="1.3" fill="{c}"/>'
            f'<circle cx="15.5" cy="13.2" r="1.3" fill="{c}"/>')


def g_note(c):
    return (f'<path d="M10 16.5 L10 6 L18.5 4.5 L18.5 14.5" fill="none" stroke="{c}" stroke-width="1.8" '
            f'stroke-linejoin="round"/>'
            f'<ellipse cx="7.8" cy="16.8" rx="2.6" ry="2.1" fill="{c}"/>'
            f'<ellipse cx="16.3" cy="15" rx="2.6" ry="2.1" fill="{c}"/>')


def g_plus(c):
    return f'<path d="M12 5 L12 19 M5 12 L19 12" stroke="{c}" stroke-width="2.6" stroke-linecap="round"/>'


def g_add_files(c):
    return (f'<path d="M6 3.5 L13.5 3.5 L18 8 L18 12" fill="none" stroke="{c}" stroke-width="1.7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>'
            f'<path d="M6 3.5 L6 20.5 L12 20.5" fill="none" stroke="{c}" stroke-width="1.7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>'
            f'<path d="M13.5 3.5 L13.5 8 L18 8" fill="none" stroke="{c}" stroke-width="1.5" stroke-linejoin="round"/>'
            f'<path d="M17.5 14 L17.5 22 M13.5 18 L21.5 18" stroke="{c}" stroke-width="2.2" stroke-linecap="round"/>')


def g_remove(c):
    return (f'<path d="M5 7 L19 7 M10 7 L10 5 L14 5 L14 7" fill="none" stroke="{c}" stroke-width="1.7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>'
            f'<path d="M6.5 7 L7.5 19.5 L16.5 19.5 L17.5 7" fill="none" stroke="{c}" stroke-width="1.7" '
            f'stroke-linejoin="round"/>'
            f'<path d="M10.3 10.5 L10.5 16.5 M13.7 10.5 L13.5 16.5" stroke="{c}" stroke-width="1.4" '
            f'stroke-linecap="round"/>')


def g_play_range(c):
    return (f'<path d="M4.5 5 L3 5 L3 19 L4.5 19 M19.5 5 L21 5 L21 19 L19.5 19" fill="none" stroke="{c}" '
            f'stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M9 7.5 L16.5 12 L9 16.5 Z" fill="{c}" stroke="{c}" stroke-width="1.3" stroke-linejoin="round"/>')


def g_set_start(c):
    return (f'<path d="M9 4 L6 4 L6 20 L9 20" fill="none" stroke="{c}" stroke-width="2" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M19 12 L11 12 M14 8.5 L10.5 12 L14 15.5" fill="none" stroke="{c}" stroke-width="1.8" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def g_set_end(c):
    return (f'<path d="M15 4 L18 4 L18 20 L15 20" fill="none" stroke="{c}" stroke-width="2" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M5 12 L13 12 M10 8.5 L13.5 12 L10 15.5" fill="none" stroke="{c}" stroke-width="1.8" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def g_arrow_right(c):
    return (f'<path d="M4 12 L18 12 M13 7 L18.5 12 L13 17" fill="none" stroke="{c}" stroke-width="2.2" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def g_arrow_left(c):
    return (f'<path d="M20 12 L6 12 M11 7 L5.5 12 L11 17" fill="none" stroke="{c}" stroke-width="2.2" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def g_convert(c):
    # Two arcs chasing each other around a play mark: "convert".
    return (f'<path d="M5.2 10 A7.2 7.2 0 0 1 17.6 7.4" fill="none" stroke="{c}" stroke-width="1.7" stroke-linecap="round"/>'
            f'<path d="M18.6 4.4 L18.1 8.3 L14.3 7.6" fill="none" stroke="{c}" stroke-width="1.7" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M18.8 14 A7.2 7.2 0 0 1 6.4 16.6" fill="none" stroke="{c}" stroke-width="1.7" stroke-linecap="round"/>'
            f'<path d="M5.4 19.6 L5.9 15.7 L9.7 16.4" fill="none" stroke="{c}" stroke-width="1.7" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M10 8.8 L15 12 L10 15.2 Z" fill="{c}" stroke="{c}" stroke-width="1" stroke-linejoin="round"/>')


def feather(c, vein):
    """The program's mark, a quill feather, in a 64x64 box."""
    return (f'<path d="M50 8 C36 10 22 20 17 38 C15.5 43.5 15.5 48 16.5 51 C20 50 25 48.5 29 45 '
            f'C27 44.5 25 44.5 23 45 C28 42 32 40 35.5 36.5 C33 36 30.5 36 28.5 36.3 '
            f'C34 33.5 38.5 30 41.5 26 C39.5 25.6 37 25.8 35 26.2 C41 22 46.5 15.5 50 8 Z" fill="{c}"/>'
            f'<path d="M46 12.5 C35 22 24 36 12 56" fill="none" stroke="{vein}" stroke-width="2.2" '
            f'stroke-linecap="round"/>')


def svg(width, height, body, defs=""):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def tile_strip(name, fw, fh, glyph, glyph_size=None, radius=None):
    """Four frames of fw x fh, each a rounded tile with the glyph centred."""
    gs = glyph_size or min(fw, fh) * 0.8
    r = radius if radius is not None else min(fw, fh) * 0.22
    defs, body = [], []
    for i, look in enumerate(LOOKS):
        gid = f"t{i}"
        defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0" stop-color="{look["top"]}"/>'
                    f'<stop offset="1" stop-color="{look["bottom"]}"/></linearGradient>')
        x0 = i * fw
        body.append(f'<rect x="{x0 + 0.5}" y="0.5" width="{fw - 1}" height="{fh - 1}" rx="{r}" '
                    f'fill="url(#{gid})" stroke="{look["border"]}" stroke-width="1"/>')
        s = gs / 24.0
        gx = x0 + (fw - gs) / 2
        gy = (fh - gs) / 2 + (0.6 if i == 2 else 0)
        body.append(f'<g transform="translate({gx:.2f},{gy:.2f}) scale({s:.4f})">{glyph(look["glyph"])}</g>')
    write(name, svg(4 * fw, fh, "\n".join(body), "".join(defs)))


def round_strip(name, size, glyph):
    """The Run button: four round frames with a soft ring."""
    looks = [
        dict(top="#3a8ae6", bottom="#1d5fb4", ring="#d6e5f9", glyph="#ffffff"),
        dict(top="#5aa2f2", bottom="#2a72cc", ring="#b9d4f7", glyph="#ffffff"),
        dict(top="#1c58a6", bottom="#154584", ring="#c9dbf3", glyph="#e6efff"),
        dict(top="#d7dce3", bottom="#c3cad4", ring="#eceff3", glyph="#f7f8fa"),
    ]
    defs, body = [], []
    c = size / 2
    for i, look in enumerate(looks):
        gid = f"r{i}"
        defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0" stop-color="{look["top"]}"/>'
                    f'<stop offset="1" stop-color="{look["bottom"]}"/></linearGradient>')
        x0 = i * size
        body.append(f'<circle cx="{x0 + c}" cy="{c}" r="{c - 1}" fill="{look["ring"]}"/>')
        body.append(f'<circle cx="{x0 + c}" cy="{c + 0.8}" r="{c - 6}" fill="#000000" fill-opacity="0.12"/>')
        body.append(f'<circle cx="{x0 + c}" cy="{c}" r="{c - 6}" fill="url(#{gid})"/>')
        body.append(f'<path d="M{x0 + 14} {c - 6} A{c - 14} {c - 14} 0 0 1 {x0 + size - 14} {c - 6}" '
                    f'fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="2" stroke-linecap="round"/>')
        gs = size * 0.5
        s = gs / 24.0
        body.append(f'<g transform="translate({x0 + (size - gs) / 2:.2f},{(size - gs) / 2:.2f}) scale({s:.4f})">'
                    f'{glyph(look["glyph"])}</g>')
    write(name, svg(4 * size, size, "\n".join(body), "".join(defs)))


def marker_strip(name, pointing_right):
    """Range markers: 9x13 pennants under the clip position slider."""
    fw, fh = 9, 13
    colours = [ACCENT, "#4b95f0", ACCENT_DARK, "#b4bcc7"]
    body = []
    for i, col in enumerate(colours):
        x0 = i * fw
        if pointing_right:
            d = f"M{x0 + 0.5} 0.5 L{x0 + 2.5} 0.5 L{x0 + 8.5} 5 L{x0 + 2.5} 9.5 L{x0 + 2.5} 12.5 L{x0 + 0.5} 12.5 Z"
        else:
            d = f"M{x0 + 8.5} 0.5 L{x0 + 6.5} 0.5 L{x0 + 0.5} 5 L{x0 + 6.5} 9.5 L{x0 + 6.5} 12.5 L{x0 + 8.5} 12.5 Z"
        body.append(f'<path d="{d}" fill="{col}" stroke="#ffffff" stroke-width="0.8" stroke-linejoin="round"/>')
    write(name, svg(4 * fw, fh, "\n".join(body)))


def app_icon_body(size, x=0, y=0):
    s = size / 64.0
    return (f'<g transform="translate({x},{y}) scale({s:.4f})">'
            f'<rect x="2" y="2" width="60" height="60" rx="14" fill="url(#appbg)"/>'
            f'<rect x="2" y="2" width="60" height="30" rx="14" fill="#ffffff" fill-opacity="0.08"/>'
            f'<path d="M10 50 C16 46 20 54 26 50 C32 46 36 54 42 50 C48 46 52 54 56 50" fill="none" '
            f'stroke="#9cc3f5" stroke-width="2.4" stroke-linecap="round"/>'
            f'{feather("#ffffff", "#2b6fc6")}</g>')


APP_DEFS = (f'<linearGradient id="appbg" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="#3c8ff0"/><stop offset="1" stop-color="{ACCENT_DARK}"/></linearGradient>')


def app_icon():
    write("app_icon", svg(64, 64, app_icon_body(64), APP_DEFS))


def tray_icons():
    """Tray pictures 0..10: the mark with a progress ring of 0 %, 10 % ... 100 %."""
    for n in range(11):
        body = [f'<rect x="1" y="1" width="30" height="30" rx="7" fill="{SLATE}"/>',
                f'<circle cx="16" cy="16" r="11" fill="none" stroke="#46596e" stroke-width="3"/>']
        if n == 10:
            body.append(f'<circle cx="16" cy="16" r="11" fill="none" stroke="#4ea1ff" stroke-width="3"/>')
        elif n > 0:
            a = 2 * math.pi * n / 10
            ex, ey = 16 + 11 * math.sin(a), 16 - 11 * math.cos(a)
            large = 1 if n > 5 else 0
            body.append(f'<path d="M16 5 A11 11 0 {large} 1 {ex:.3f} {ey:.3f}" fill="none" '
                        f'stroke="#4ea1ff" stroke-width="3" stroke-linecap="round"/>')
        body.append(f'<g transform="translate(7.5,7.5) scale(0.27)">{feather("#ffffff", SLATE)}</g>')
        write(f"tray_{n}", svg(32, 32, "\n".join(body)))


def sound_icons():
    speaker = (f'<path d="M2.5 7 L6 7 L10.5 3 L10.5 15 L6 11 L2.5 11 Z" fill="{INK}" '
               f'stroke="{INK}" stroke-width="1" stroke-linejoin="round"/>')
    on = speaker + (f'<path d="M13 6.3 Q15 9 13 11.7" fill="none" stroke="{ACCENT}" stroke-width="1.5" stroke-linecap="round"/>'
                    f'<path d="M15.2 4.2 Q18.8 9 15.2 13.8" fill="none" stroke="{ACCENT}" stroke-width="1.5" stroke-linecap="round"/>')
    off = speaker + (f'<path d="M13 6.5 L18 11.5 M18 6.5 L13 11.5" stroke="#c8463d" stroke-width="1.7" '
                     f'stroke-linecap="round"/>')
    write("sound_on", svg(20, 18, on))
    write("sound_off", svg(20, 18, off))


def to_tray():
    body = (f'<path d="M8 2 L8 9.5 M4.8 6.5 L8 9.7 L11.2 6.5" fill="none" stroke="{INK}" stroke-width="1.6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M2 10.5 L2 13.5 L14 13.5 L14 10.5" fill="none" stroke="{INK}" stroke-width="1.6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')
    write("to_tray", svg(16, 16, body))


def splash():
    w, h = 450, 227
    defs = (APP_DEFS +
            f'<linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="#1a2633"/><stop offset="1" stop-color="#2d4258"/></linearGradient>'
            f'<linearGradient id="wave" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="#4ea1ff" stop-opacity="0"/>'
            f'<stop offset="0.5" stop-color="#4ea1ff" stop-opacity="0.55"/>'
            f'<stop offset="1" stop-color="#4ea1ff" stop-opacity="0"/></linearGradient>')
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#bg)"/>']
    # A band of sound-wave lines across the lower part.
    for k in range(5):
        amp = 10 + 4 * k
        yb = 178 + 3 * k
        pts = " ".join(f"{x},{yb - amp * math.sin(x / 38.0 + k * 0.7) * math.exp(-((x - 225) / 170.0) ** 2):.1f}"
                       for x in range(0, w + 1, 6))
        body.append(f'<polyline points="{pts}" fill="none" stroke="url(#wave)" stroke-width="{1.6 - 0.2 * k:.1f}"/>')
    body.append(app_icon_body(88, 44, 46))
    body.append(f'<text x="154" y="104" font-family="{FONT}" font-size="50" font-weight="bold" '
                f'fill="#ffffff">Quillon</text>')
    body.append(f'<text x="157" y="130" font-family="{FONT}" font-size="15" fill="#a9c7ee">'
                f'Batch video and audio converter</text>')
    body.append(f'<rect x="0" y="{h - 3}" width="{w}" height="3" fill="{ACCENT}"/>')
    body.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="#0f1720" stroke-width="1"/>')
    write("splash", svg(w, h, "\n".join(body), defs))


def about_bg():
    w, h = 375, 240
    defs = (APP_DEFS +
            f'<linearGradient id="side" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#1f2d3c"/><stop offset="1" stop-color="#2f465e"/></linearGradient>'
            f'<linearGradient id="page" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#eef2f7"/></linearGradient>')
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#page)"/>',
            f'<rect x="0" y="0" width="132" height="{h}" fill="url(#side)"/>',
            f'<rect x="132" y="0" width="2" height="{h}" fill="{ACCENT}"/>',
            app_icon_body(72, 30, 40)]
    for k in range(3):
        pts = " ".join(f"{x},{168 + 6 * k - (8 + 3 * k) * math.sin(x / 14.0 + k):.1f}" for x in range(10, 124, 4))
        body.append(f'<polyline points="{pts}" fill="none" stroke="#4ea1ff" stroke-opacity="{0.55 - 0.15 * k:.2f}" '
                    f'stroke-width="1.4"/>')
    body.append(f'<text x="150" y="62" font-family="{FONT}" font-size="30" font-weight="bold" fill="{INK}">Quillon</text>')
    body.append(f'<text x="151" y="84" font-family="{FONT}" font-size="12" fill="#5d7187">'
                f'Batch video and audio converter</text>')
    body.append(f'<rect x="150" y="94" width="205" height="1" fill="#d3dbe5"/>')
    write("about_bg", svg(w, h, "\n".join(body), defs))


def main_logo():
    """The empty-list picture: an invitation to add files, the add button sits below the art."""
    w, h = 518, 368
    defs = (f'<linearGradient id="card" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="{LIST}"/></linearGradient>')
    body = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#card)"/>',
            f'<rect x="12.5" y="12.5" width="{w - 25}" height="{h - 25}" rx="14" fill="none" '
            f'stroke="#c3cedc" stroke-width="1.5" stroke-dasharray="7 6"/>']
    # Three media sheets fanned out above the button.
    sheets = [(-16, "#dfe8f5", "#9fb6d6"), (0, "#ffffff", "#8fb1e2"), (16, "#eaf2fd", "#9fbde8")]
    for angle, fill, stroke in sheets:
        body.append(f'<g transform="translate(259,98) rotate({angle}) translate(-30,-40)">'
                    f'<rect x="0" y="0" width="60" height="78" rx="7" fill="{fill}" stroke="{stroke}" stroke-width="1.5"/>'
                    f'</g>')
    body.append(f'<g transform="translate(243,82) scale(1.35)">{g_note(ACCENT)}</g>')
    # Its two lines of text are the list panel's labels over the picture, so they are translated.
    write("main_logo", svg(w, h, "\n".join(body), defs))


def profile_bak():
    """Profile bar: three 489x21 bands, normal, hover and pressed, one under the other."""
    w = 489
    bands = [("#2d3e51", "#223140"), ("#37506a", "#2a3f55"), ("#1d2a37", "#18232e")]
    defs, body = [], []
    for i, (top, bottom) in enumerate(bands):
        defs.append(f'<linearGradient id="b{i}" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
        y = 21 * i
        body.append(f'<rect x="0" y="{y}" width="{w}" height="21" fill="url(#b{i})"/>')
        body.append(f'<rect x="0" y="{y}" width="{w}" height="1" fill="#ffffff" fill-opacity="0.08"/>')
        body.append(f'<path d="M{w - 17} {y + 8} L{w - 12} {y + 13} L{w - 7} {y + 8}" fill="none" '
                    f'stroke="#cfe0f5" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>')
    write("profile_bak", svg(w, 63, "\n".join(body), "".join(defs)))


def arrows():
    """The combo boxes' drop-down chevron, enabled and disabled."""
    for name, colour in (("arrow_down", INK), ("arrow_down_disabled", "#b4bcc7")):
        write(name, svg(10, 6, f'<path d="M1 1 L5 5 L9 1" fill="none" stroke="{colour}" '
                               f'stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>'))


def indicators():
    """Check box tick and radio dot, drawn over the skin's indicator boxes."""
    # White on the blue box; blue on the white box a selected list row shows.
    for name, colour in (("check", "#ffffff"), ("check_on_light", "#1d5aa8")):
        write(name, svg(14, 14, f'<path d="M3.2 7.3 L6 10 L10.8 4.2" fill="none" stroke="{colour}" '
                                f'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>'))
    write("radio_dot", svg(14, 14, '<circle cx="7" cy="7" r="3" fill="#ffffff"/>'))


def main():
    os.makedirs(OUT, exist_ok=True)
    # Main window.
    round_strip("run", 78, g_convert)
    tile_strip("add_big", 72, 72, g_add_files, glyph_size=40, radius=16)
    tile_strip("add", 34, 28, g_add_files, glyph_size=20)
    tile_strip("remove", 34, 28, g_remove, glyph_size=20)
    tile_strip("browse", 32, 24, g_browse, glyph_size=20)
    tile_strip("play", 28, 20, g_play, glyph_size=16)
    tile_strip("pause", 28, 20, g_pause, glyph_size=16)
    tile_strip("stop", 28, 20, g_stop, glyph_size=16)
    tile_strip("shot", 28, 20, g_shot, glyph_size=17)
    tile_strip("open_folder", 28, 20, g_open_folder, glyph_size=17)
    # Clip dialog (it shares play, pause and stop with the main window).
    tile_strip("play_range", 28, 20, g_play_range, glyph_size=17)
    tile_strip("set_start", 28, 20, g_set_start, glyph_size=17)
    tile_strip("set_end", 28, 20, g_set_end, glyph_size=17)
    marker_strip("marker_start", True)
    marker_strip("marker_end", False)
    # Merge dialog.
    tile_strip("merge_add", 32, 28, g_arrow_right, glyph_size=20)
    tile_strip("merge_remove", 32, 28, g_arrow_left, glyph_size=20)
    # Preferences.
    tile_strip("browse_folder_small", 26, 22, g_browse, glyph_size=18)
    tile_strip("browse_sound_small", 26, 22, g_note, glyph_size=16)
    # Pictures.
    app_icon()
    tray_icons()
    sound_icons()
    to_tray()
    splash()
    about_bg()
    main_logo()
    profile_bak()
    arrows()
    indicators()
    return 0


if __name__ == "__main__":
    sys.exit(main())
