#!/usr/bin/env python3
"""Draws every picture of the sample collection: button glyphs, the program icon, the
annotation cursors, the comment mark, the illustrations of the papers and the splash picture.

Needs ImageMagick 6 (`convert`) and the DejaVu Sans font; the icon and the cursors are packed
by this script itself (stdlib only). Output is deterministic for a given ImageMagick version.

    python3 draw_pictures.py [COLLECTION_DIR]      (default: the folder above this script)
"""
import math
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(HERE)
ARCHIVE = os.path.join(ROOT, 'archive')
DISK = os.path.join(ROOT, 'disk')


def find_font(names):
    for folder in ('/usr/share/fonts/truetype/dejavu', '/usr/share/fonts/dejavu', '/usr/share/fonts/TTF'):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.exists(path):
                return path
    sys.exit('DejaVu Sans not found; install fonts-dejavu-core')


FONT = find_font(['DejaVuSans.ttf'])
FONT_BOLD = find_font(['DejaVuSans-Bold.ttf'])
FONT_SERIF = find_font(['DejaVuSerif.ttf', 'DejaVuSans.ttf'])

# One calm palette for everything.
BROWN = '#4B3A32'
TAUPE = '#6E5A52'
SAND = '#F6E1D5'
PAPER = '#FFFDF8'
BLUE = '#6699CC'
DEEPBLUE = '#3D6E9E'
WATER = '#A9C8E8'
RED = '#B24A3C'
OLIVE = '#6E8C50'
AMBER = '#D6A03C'
GREY = '#9A8F88'
GLYPH_BG = '#ECE9E2'  # also the bottom-left pixel, which the button treats as transparent


def run(args):
    subprocess.run(['convert'] + [str(a) for a in args], check=True)


def out_path(*parts):
    path = os.path.join(*parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


# --- drawing operations -> convert arguments -------------------------------------------------

def stroke_args(fill, stroke, width):
    return ['-fill', fill or 'none', '-stroke', stroke or 'none', '-strokewidth', width]


def ops_to_args(ops, width, height):
    args = []
    for op in ops:
        kind = op[0]
        if kind == 'rect':
            _, x0, y0, x1, y1, fill, stroke, sw = op
            args += stroke_args(fill, stroke, sw) + ['-draw', f'rectangle {x0},{y0} {x1},{y1}']
        elif kind == 'rrect':
            _, x0, y0, x1, y1, r, fill, stroke, sw = op
            args += stroke_args(fill, stroke, sw) + ['-draw', f'roundrectangle {x0},{y0} {x1},{y1} {r},{r}']
        elif kind == 'circle':
            _, cx, cy, r, fill, stroke, sw = op
            args += stroke_args(fill, stroke, sw) + ['-draw', f'circle {cx},{cy} {cx + r},{cy}']
        elif kind == 'ellipse':
            _, cx, cy, rx, ry, fill, stroke, sw = op
            args += stroke_args(fill, stroke, sw) + ['-draw', f'ellipse {cx},{cy} {rx},{ry} 0,360']
        elif kind == 'arc':
            _, cx, cy, rx, ry, a0, a1, stroke, sw = op
            args += stroke_args(None, stroke, sw) + ['-draw', f'ellipse {cx},{cy} {rx},{ry} {a0},{a1}']
        elif kind == 'pie':
            _, cx, cy, r, a0, a1, fill, stroke, sw = op
            pts = [(cx, cy)] + [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
                                for a in frange(a0, a1, 2)]
            args += stroke_args(fill, stroke, sw) + ['-draw', 'polygon ' + ' '.join(f'{x:.1f},{y:.1f}' for x, y in pts)]
        elif kind == 'line':
            _, x0, y0, x1, y1, stroke, sw = op
            args += stroke_args(None, stroke, sw) + ['-draw', f'line {x0},{y0} {x1},{y1}']
        elif kind == 'dash':
            _, x0, y0, x1, y1, stroke, sw = op
            args += stroke_args(None, stroke, sw) + ['-draw', f'stroke-dasharray 5 4 line {x0},{y0} {x1},{y1}']
        elif kind == 'poly':
            _, pts, fill, stroke, sw = op
            args += stroke_args(fill, stroke, sw) + ['-draw', 'polygon ' + ' '.join(f'{x:.1f},{y:.1f}' for x, y in pts)]
        elif kind == 'path':
            _, pts, stroke, sw = op
            # An open SVG path: ImageMagick's polyline closes itself.
            d = 'M ' + ' L '.join(f'{x:.1f},{y:.1f}' for x, y in pts)
            args += stroke_args(None, stroke, sw) + ['-draw', f"stroke-linejoin round stroke-linecap round path '{d}'"]
        elif kind == 'arrow':
            _, x0, y0, x1, y1, color, sw = op
            ang = math.atan2(y1 - y0, x1 - x0)
            head = 4 + sw * 2.5
            bx, by = x1 - head * math.cos(ang), y1 - head * math.sin(ang)
            left = (bx + head * 0.5 * math.sin(ang), by - head * 0.5 * math.cos(ang))
            right = (bx - head * 0.5 * math.sin(ang), by + head * 0.5 * math.cos(ang))
            args += stroke_args(None, color, sw) + ['-draw', f'line {x0},{y0} {bx:.1f},{by:.1f}']
            args += stroke_args(color, color, 1) + ['-draw', f'polygon {x1},{y1} {left[0]:.1f},{left[1]:.1f} {right[0]:.1f},{right[1]:.1f}']
        elif kind == 'text':
            # ('text', x, y, text, size, color, style, anchor) ; anchor 'nw' or 'c'
            _, x, y, text, size, color, style, anchor = op
            font = {'bold': FONT_BOLD, 'serif': FONT_SERIF}.get(style, FONT)
            args += ['-stroke', 'none', '-fill', color, '-font', font, '-pointsize', size]
            if anchor == 'c':
                args += ['-gravity', 'Center', '-annotate', f'{x - width / 2:+.0f}{y - height / 2:+.0f}', text]
            else:
                args += ['-gravity', 'NorthWest', '-annotate', f'+{x:.0f}+{y:.0f}', text]
            args += ['-gravity', 'NorthWest']
        else:
            raise ValueError(kind)
    return args


def frange(a, b, step):
    a = float(a)
    while a < b:
        yield a
        a += step
    yield float(b)


def render(ops, width, height, target, background='white', extra=()):
    run(['-size', f'{width}x{height}', f'xc:{background}'] + ops_to_args(ops, width, height) + list(extra) + [target])


# --- button glyphs ---------------------------------------------------------------------------
# Drawn on a 128 x 128 canvas and scaled down, so that the small glyphs keep smooth edges.

def star(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear(cx, cy, r_out, r_in, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def page(x0, y0, x1, y1, lines=True):
    fold = 22
    ops = [('poly', [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], PAPER, BROWN, 6),
           ('poly', [(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], SAND, BROWN, 4)]
    if lines:
        for y in range(y0 + 34, y1 - 12, 16):
            ops.append(('line', x0 + 14, y, x1 - 16, y, GREY, 5))
    return ops


GLYPHS = {
    'showtext': [
        ('poly', [(10, 30), (62, 40), (62, 112), (10, 102)], PAPER, BROWN, 6),
        ('poly', [(118, 30), (66, 40), (66, 112), (118, 102)], SAND, BROWN, 6),
        ('line', 20, 52, 52, 58, GREY, 5), ('line', 20, 68, 52, 74, GREY, 5), ('line', 20, 84, 52, 90, GREY, 5),
        ('line', 76, 58, 108, 52, TAUPE, 5), ('line', 76, 74, 108, 68, TAUPE, 5), ('line', 76, 90, 108, 84, TAUPE, 5),
        ('line', 64, 38, 64, 114, BROWN, 6)],
    'showfind': [
        ('line', 78, 78, 114, 114, BROWN, 18),
        ('circle', 52, 52, 34, WATER, DEEPBLUE, 12),
        ('arc', 52, 52, 20, 20, 200, 260, PAPER, 6)],
    'showfavorite': [('poly', star(64, 68, 56, 23), AMBER, BROWN, 6)],
    'showhistory': [
        ('circle', 64, 64, 52, PAPER, BROWN, 8),
        ('line', 64, 64, 64, 28, BROWN, 9), ('line', 64, 64, 92, 78, RED, 8),
        ('circle', 64, 64, 6, BROWN, None, 0)],
    'showoptions': [
        ('poly', gear(64, 64, 56, 42), GREY, BROWN, 6),
        ('circle', 64, 64, 18, GLYPH_BG, BROWN, 6)],
    'showinfo': [
        ('circle', 64, 64, 54, BLUE, DEEPBLUE, 6),
        ('circle', 64, 36, 9, PAPER, None, 0),
        ('rrect', 55, 54, 73, 100, 4, PAPER, None, 0)],
    'backtext': [('poly', [(12, 64), (60, 18), (60, 44), (116, 44), (116, 84), (60, 84), (60, 110)], BLUE, DEEPBLUE, 6)],
    'forwardtext': [('poly', [(116, 64), (68, 18), (68, 44), (12, 44), (12, 84), (68, 84), (68, 110)], BLUE, DEEPBLUE, 6)],
    'prevchapter': [
        ('rect', 20, 16, 108, 26, BROWN, None, 0),
        ('poly', [(64, 34), (112, 80), (84, 80), (84, 114), (44, 114), (44, 80), (16, 80)], OLIVE, BROWN, 6)],
    'nextchapter': [
        ('rect', 20, 102, 108, 112, BROWN, None, 0),
        ('poly', [(64, 94), (112, 48), (84, 48), (84, 14), (44, 14), (44, 48), (16, 48)], OLIVE, BROWN, 6)],
    'printtext': [
        ('rect', 34, 12, 94, 52, PAPER, BROWN, 6),
        ('rrect', 10, 46, 118, 96, 10, GREY, BROWN, 6),
        ('rect', 30, 78, 98, 118, PAPER, BROWN, 6),
        ('line', 40, 92, 88, 92, GREY, 5), ('line', 40, 104, 80, 104, GREY, 5),
        ('circle', 102, 60, 5, OLIVE, None, 0)],
    'previewtext': page(14, 8, 86, 112) + [
        ('line', 86, 86, 116, 116, BROWN, 14),
        ('circle', 72, 72, 24, WATER, DEEPBLUE, 9)],
    'exporttext': page(10, 8, 82, 112) + [
        ('poly', [(122, 76), (92, 48), (92, 64), (56, 64), (56, 88), (92, 88), (92, 104)], OLIVE, BROWN, 5)],
    'appendtofavorite': [
        ('poly', star(56, 62, 50, 20), AMBER, BROWN, 6),
        ('circle', 96, 96, 26, OLIVE, BROWN, 4),
        ('rect', 82, 92, 110, 100, PAPER, None, 0), ('rect', 92, 82, 100, 110, PAPER, None, 0)],
    'deletefromfavorite': [
        ('poly', star(56, 62, 50, 20), AMBER, BROWN, 6),
        ('circle', 96, 96, 26, RED, BROWN, 4),
        ('rect', 82, 92, 110, 100, PAPER, None, 0)],
    'insertcomment': [
        ('poly', [(10, 16), (118, 16), (118, 86), (56, 86), (28, 114), (34, 86), (10, 86)], SAND, BROWN, 6),
        ('line', 26, 38, 102, 38, TAUPE, 6), ('line', 26, 54, 102, 54, TAUPE, 6), ('line', 26, 70, 78, 70, TAUPE, 6)],
    'setcolortext': [
        ('text', 64, 52, 'A', 92, BROWN, 'bold', 'c'),
        ('rect', 14, 100, 114, 120, RED, BROWN, 4)],
    'setcolorfon': [
        ('rect', 12, 12, 62, 62, SAND, BROWN, 4), ('rect', 66, 12, 116, 62, BLUE, BROWN, 4),
        ('rect', 12, 66, 62, 116, OLIVE, BROWN, 4), ('rect', 66, 66, 116, 116, AMBER, BROWN, 4)],
    'titulwizard': page(18, 6, 102, 120, lines=False) + [
        ('rect', 32, 30, 86, 40, BROWN, None, 0), ('rect', 40, 48, 78, 54, TAUPE, None, 0),
        ('line', 54, 94, 88, 94, GREY, 5), ('line', 54, 104, 88, 104, GREY, 5),
        ('poly', star(100, 100, 24, 9, 4, -90), AMBER, BROWN, 3)],
    'showfonttreetext': [
        ('text', 42, 66, 'А', 84, BROWN, 'serif', 'c'),
        ('text', 94, 78, 'а', 64, DEEPBLUE, 'serif', 'c'),
        ('line', 10, 118, 118, 118, TAUPE, 6)],
    'treeexpand': [
        ('rect', 14, 14, 114, 114, PAPER, BROWN, 8),
        ('rect', 34, 58, 94, 70, OLIVE, None, 0), ('rect', 58, 34, 70, 94, OLIVE, None, 0)],
    'treecollaps': [
        ('rect', 14, 14, 114, 114, PAPER, BROWN, 8),
        ('rect', 34, 58, 94, 70, RED, None, 0)],
}

LARGE_GLYPHS = {'showtext', 'showfind', 'showfavorite', 'showhistory', 'showoptions', 'showinfo'}


def grey_of(color):
    if not (isinstance(color, str) and color.startswith('#')) or color == GLYPH_BG:
        return color
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    lum = 0.3 * r + 0.59 * g + 0.11 * b
    v = int(lum * 0.55 + 200 * 0.45)
    return f'#{v:02X}{v:02X}{v:02X}'


def greyed(ops):
    return [tuple(grey_of(x) for x in op) for op in ops]


def draw_glyph(ops, size, target):
    render(ops, 128, 128, target, GLYPH_BG,
           ['-resize', f'{size}x{size}', '-background', GLYPH_BG, '-alpha', 'remove', '-type', 'TrueColor'])


def glyphs():
    for name, ops in GLYPHS.items():
        size = 32 if name in LARGE_GLYPHS else 24
        draw_glyph(ops, size, 'BMP3:' + out_path(ARCHIVE, 'Glyphs', f'{name}.bmp'))
        draw_glyph(greyed(ops), size, 'BMP3:' + out_path(ARCHIVE, 'Glyphs', f'{name}_g.bmp'))
    # Pictures of the start button (two states).
    book = GLYPHS['showtext']
    draw_glyph(book, 64, 'BMP3:' + out_path(ARCHIVE, 'Glyphs', 'start1.bmp'))
    draw_glyph(book + [('poly', [(82, 6), (100, 6), (100, 44), (91, 36), (82, 44)], RED, BROWN, 4)], 64,
               'BMP3:' + out_path(ARCHIVE, 'Glyphs', 'start2.bmp'))
    # Glyphs of the comment window's two buttons.
    check = [('path', [(22, 66), (52, 96), (108, 30)], OLIVE, 22)]
    cross = [('line', 28, 28, 100, 100, RED, 22), ('line', 100, 28, 28, 100, RED, 22)]
    draw_glyph(check, 20, 'BMP3:' + out_path(ARCHIVE, 'Cursors', 'accept_win.bmp'))
    draw_glyph(cross, 20, 'BMP3:' + out_path(ARCHIVE, 'Cursors', 'decline_win.bmp'))


# --- icon and cursors: RGBA from ImageMagick, packed here ------------------------------------

def rgba(ops, size):
    """Straight RGBA bytes of ops drawn on the 128 x 128 canvas and scaled to size."""
    args = ['-size', '128x128', 'xc:none'] + ops_to_args(ops, 128, 128) + ['-resize', f'{size}x{size}', '-depth', '8', 'rgba:-']
    data = subprocess.run(['convert'] + [str(a) for a in args],
                          check=True, capture_output=True).stdout
    assert len(data) == size * size * 4
    return data


def dib(size, pixels):
    """BITMAPINFOHEADER + 32-bit BGRA rows bottom-up + 1-bit AND mask (1 = transparent)."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    mask_rows = []
    stride = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        row = bytearray()
        mask = bytearray(stride)
        for x in range(size):
            r, g, b, a = pixels[(y * size + x) * 4:(y * size + x) * 4 + 4]
            row += bytes((b, g, r, a))
            if a < 128:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    return header + b''.join(rows) + b''.join(mask_rows)


def icon_file(images, kind, hotspot=(0, 0)):
    """ICO (kind 1) or CUR (kind 2) holding one DIB per (size, pixels)."""
    head = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    blobs = b''
    for size, pixels in images:
        blob = dib(size, pixels)
        planes, bits = (1, 32) if kind == 1 else hotspot
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, planes, bits, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return head + entries + blobs


def riff_chunk(tag, data):
    pad = b'\0' if len(data) % 2 else b''
    return tag + struct.pack('<I', len(data)) + data + pad


def ani_file(title, frames, jiffies):
    """RIFF ACON: anih header, INFO list, and one 'icon' chunk (a whole .cur file) per frame."""
    anih = struct.pack('<9I', 36, len(frames), len(frames), 0, 0, 0, 0, jiffies, 1)
    info = b'INFO' + riff_chunk(b'INAM', title.encode('ascii') + b'\0') + riff_chunk(b'IART', b'Quillmark\0')
    fram = b'fram' + b''.join(riff_chunk(b'icon', f) for f in frames)
    body = b'ACON' + riff_chunk(b'LIST', info) + riff_chunk(b'anih', anih) + riff_chunk(b'LIST', fram)
    return b'RIFF' + struct.pack('<I', len(body)) + body


ARROW = [('poly', [(4, 4), (4, 92), (26, 72), (42, 108), (56, 102), (40, 66), (70, 66)], '#FFFFFF', '#000000', 5)]


def cursor_frames(badges):
    frames = []
    for badge in badges:
        pixels = rgba(ARROW + badge, 32)
        frames.append(icon_file([(32, pixels)], 2, hotspot=(0, 0)))
    return frames


def cursors():
    bubble = [('poly', [(60, 60), (124, 60), (124, 102), (92, 102), (74, 122), (78, 102), (60, 102)], SAND, BROWN, 5),
              ('line', 70, 74, 114, 74, TAUPE, 5), ('line', 70, 88, 104, 88, TAUPE, 5)]
    bubble_dim = [('poly', [(60, 60), (124, 60), (124, 102), (92, 102), (74, 122), (78, 102), (60, 102)], PAPER, BROWN, 5)]
    marker_a = [('poly', [(70, 120), (78, 96), (114, 60), (126, 72), (90, 108)], AMBER, BROWN, 5)]
    marker_b = marker_a + [('line', 58, 124, 96, 124, '#F0D060', 8)]
    decor_a = [('poly', star(96, 94, 28, 11, 4), AMBER, BROWN, 4)]
    decor_b = [('poly', star(96, 94, 28, 11, 4, -45), BLUE, DEEPBLUE, 4)]
    clear_a = [('poly', [(62, 108), (96, 66), (124, 88), (92, 124), (72, 124)], SAND, BROWN, 5)]
    clear_b = clear_a + [('circle', 66, 84, 4, GREY, None, 0), ('circle', 78, 74, 3, GREY, None, 0)]
    sets = {'decor': [decor_a, decor_b], 'marker': [marker_a, marker_b],
            'comment': [bubble, bubble_dim], 'clear': [clear_a, clear_b]}
    for name, badges in sets.items():
        data = ani_file(name, cursor_frames(badges), 20)
        with open(out_path(ARCHIVE, 'Cursors', f'{name}.ani'), 'wb') as f:
            f.write(data)


def main_icon():
    ops = [('rrect', 8, 8, 120, 120, 22, DEEPBLUE, BROWN, 4)] + [
        ('poly', [(20, 40), (62, 48), (62, 104), (20, 96)], PAPER, BROWN, 5),
        ('poly', [(108, 40), (66, 48), (66, 104), (108, 96)], SAND, BROWN, 5),
        ('line', 64, 46, 64, 106, BROWN, 5),
        ('poly', [(62, 104), (74, 72), (94, 36), (116, 10), (106, 42), (84, 76)], AMBER, BROWN, 4)]
    images = [(size, rgba(ops, size)) for size in (16, 32, 48)]
    with open(out_path(ARCHIVE, 'MAINICON.ico'), 'wb') as f:
        f.write(icon_file(images, 1))


def comment_mark():
    ops = [('poly', [(1, 1), (14, 1), (14, 10), (8, 10), (4, 14), (5, 10), (1, 10)], '#F0D060', BROWN, 1),
           ('line', 4, 4, 11, 4, TAUPE, 1), ('line', 4, 7, 9, 7, TAUPE, 1)]
    render(ops, 16, 16, out_path(ARCHIVE, 'Works', 'comment.gif'), 'none',
           ['-channel', 'A', '-threshold', '50%', '+channel'])


# --- illustrations ---------------------------------------------------------------------------

def label(x, y, text, size=12, color=BROWN, style=None):
    return ('text', x, y, text, size, color, style, 'c')


def box(x0, y0, x1, y1, text, fill=SAND, size=12):
    return [('rrect', x0, y0, x1, y1, 6, fill, BROWN, 2), label((x0 + x1) / 2, (y0 + y1) / 2, text, size)]


def veche():
    ops = box(150, 14, 270, 52, 'Вече', '#F0D8C8', 15)
    ops += box(20, 104, 130, 142, 'Посадник') + box(155, 104, 265, 142, 'Тысяцкий')
    ops += box(290, 104, 400, 142, 'Князь') + box(290, 190, 400, 228, 'Архиепископ')
    ops += box(20, 190, 265, 228, 'Совет господ (бояре)', '#E6EEF6')
    ops += [('arrow', 190, 52, 80, 102, TAUPE, 2), ('arrow', 210, 52, 210, 102, TAUPE, 2),
            ('arrow', 230, 52, 340, 102, TAUPE, 2),
            ('dash', 75, 142, 75, 190, GREY, 2), ('dash', 210, 142, 210, 190, GREY, 2),
            ('dash', 345, 142, 345, 190, GREY, 2), ('dash', 265, 209, 290, 209, GREY, 2)]
    ops += [label(100, 72, 'избирает', 11, TAUPE), label(326, 72, 'приглашает', 11, TAUPE),
            label(210, 248, 'Пунктир: совместные решения и суд', 10, GREY)]
    render(ops, 420, 260, out_path(ARCHIVE, 'Works', 'img', 'hist03_veche.gif'), PAPER, ['-colors', '32'])


def inflation():
    w, h = 440, 280
    x0, y0, x1, y1 = 60, 62, 420, 236
    low = [1000, 952, 907, 864, 823, 784]
    high = [1000, 833, 694, 579, 482, 402]
    ops = [('line', x0, y1, x1, y1, BROWN, 2), ('line', x0, y0, x0, y1, BROWN, 2)]
    for v in range(0, 1001, 250):
        y = y1 - (y1 - y0) * v / 1000
        ops += [('line', x0 - 4, y, x1, y, '#E4D8D0', 1), ('text', 8, y - 8, f'{v:>5}', 11, TAUPE, None, 'nw')]
    step = (x1 - x0) / 6
    for i, (a, b) in enumerate(zip(low, high)):
        cx = x0 + step * (i + 0.5)
        ya = y1 - (y1 - y0) * a / 1000
        yb = y1 - (y1 - y0) * b / 1000
        ops += [('rect', cx - 20, ya, cx - 2, y1 - 1, BLUE, DEEPBLUE, 1),
                ('rect', cx + 2, yb, cx + 20, y1 - 1, RED, BROWN, 1),
                label(cx, y1 + 14, f'{i}', 11), label(cx - 11, ya - 9, str(a), 9, DEEPBLUE),
                label(cx + 11, yb - 9, str(b), 9, RED)]
    ops += [label(240, 266, 'Годы', 12), label(220, 14, 'Покупательная способность 1000 руб.', 13, BROWN, 'bold'),
            ('rect', 130, 32, 142, 44, BLUE, DEEPBLUE, 1), ('text', 148, 30, '5% в год', 11, BROWN, None, 'nw'),
            ('rect', 250, 32, 262, 44, RED, BROWN, 1), ('text', 268, 30, '20% в год', 11, BROWN, None, 'nw')]
    render(ops, w, h, out_path(ARCHIVE, 'Works', 'img', 'eco01_infl.gif'), PAPER, ['-colors', '48'])


def supply_demand():
    w, h = 400, 300
    ox, oy = 60, 250
    sx, sy = 300 / 600, 200 / 70   # Q 0..600 kg, P 0..70 rub

    def pt(q, p):
        return ox + q * sx, oy - p * sy
    d0 = pt(600, 10)
    s1 = pt(500, 60)
    e = pt(300, 40)
    ops = [('arrow', ox, oy, ox + 320, oy, BROWN, 2), ('arrow', ox, oy, ox, oy - 225, BROWN, 2),
           ('line', *pt(650, 5), *pt(50, 65), DEEPBLUE, 3), ('line', *pt(50, 15), *pt(550, 65), RED, 3),
           ('dash', ox, e[1], e[0], e[1], GREY, 1), ('dash', e[0], e[1], e[0], oy, GREY, 1),
           ('circle', e[0], e[1], 5, BROWN, None, 0),
           label(e[0] + 16, e[1] - 14, 'E', 14, BROWN, 'bold'),
           label(d0[0] + 22, d0[1] + 4, 'D', 14, DEEPBLUE, 'bold'), label(s1[0] + 36, s1[1] - 4, 'S', 14, RED, 'bold'),
           label(ox - 22, e[1], '40', 11), label(e[0], oy + 14, '300', 11),
           label(ox + 330, oy + 2, 'Q', 13, BROWN, 'bold'), label(ox - 14, oy - 232, 'P', 13, BROWN, 'bold'),
           label(210, 284, 'Количество, кг', 11, TAUPE), label(260, 20, 'Цена, руб. за кг', 11, TAUPE)]
    render(ops, w, h, out_path(ARCHIVE, 'Works', 'img', 'eco03_graph.gif'), PAPER, ['-colors', '32'])


def reading_pie():
    parts = [(30, 'Современная проза', BLUE), (25, 'Фантастика и фэнтези', OLIVE), (20, 'Классика', AMBER),
             (15, 'Научно-популярные', RED), (10, 'Другое', GREY)]
    ops = []
    a = -90.0
    for share, name, color in parts:
        b = a + share * 3.6
        ops.append(('pie', 125, 145, 108, a, b, color, PAPER, 2))
        mid = math.radians((a + b) / 2)
        ops.append(label(125 + 70 * math.cos(mid), 145 + 70 * math.sin(mid), f'{share}%', 13, PAPER, 'bold'))
        a = b
    for i, (share, name, color) in enumerate(parts):
        y = 70 + i * 32
        ops += [('rect', 256, y, 274, y + 18, color, BROWN, 1), ('text', 282, y, name, 12, BROWN, None, 'nw')]
    ops.append(('text', 256, 34, 'Жанр последней книги', 12, BROWN, 'bold', 'nw'))
    render(ops, 440, 280, out_path(ARCHIVE, 'Works', 'img', 'soc01_pie.jpg'), PAPER,
           ['-strip', '-quality', '86', '-sampling-factor', '2x2'])


def pendulum():
    w, h = 320, 256
    px, py, length = 160, 24, 160
    ops = [('rect', 100, 12, 220, 24, TAUPE, BROWN, 1),
           ('arc', px, py, length, length, 55, 125, GREY, 1)]
    for ang, fill in ((55, WATER), (90, AMBER), (125, WATER)):
        bx = px + length * math.cos(math.radians(ang))
        by = py + length * math.sin(math.radians(ang))
        ops += [('line', px, py, bx, by, BROWN, 2), ('circle', bx, by, 13, fill, BROWN, 2)]
    lx = px + length * math.cos(math.radians(125))
    ly = py + length * math.sin(math.radians(125))
    rx = px + length * math.cos(math.radians(55))
    ops += [label(lx - 4, ly + 30, 'Eп max, Eк = 0', 11), label(rx + 4, ly + 30, 'Eп max, Eк = 0', 11),
            label(px, py + length + 32, 'Eк max, Eп min', 11, RED), label(px, h - 12, 'E = Eк + Eп = const', 12, BROWN, 'bold')]
    render(ops, w, h, 'BMP3:' + out_path(ARCHIVE, 'Works', 'img', 'phys01_pend.bmp'), PAPER,
           ['+dither', '-colors', '16', '-type', 'Palette'])


def photosynthesis():
    w, h = 440, 260
    ops = [('circle', 44, 48, 26, '#F0D060', AMBER, 3)]
    for k in range(8):
        a = math.radians(k * 45)
        ops.append(('line', 44 + 32 * math.cos(a), 48 + 32 * math.sin(a), 44 + 42 * math.cos(a), 48 + 42 * math.sin(a), AMBER, 3))
    ops += [('ellipse', 250, 140, 170, 92, '#E2EED6', OLIVE, 3),
            ('rrect', 96, 90, 208, 190, 12, '#B8D49C', OLIVE, 2), ('rrect', 292, 90, 404, 190, 12, '#F4F0D8', OLIVE, 2),
            label(152, 108, 'Световая фаза', 12, BROWN, 'bold'), label(152, 128, 'тилакоиды', 11, TAUPE),
            label(348, 108, 'Темновая фаза', 12, BROWN, 'bold'), label(348, 128, 'строма', 11, TAUPE),
            ('arrow', 212, 150, 288, 150, RED, 2), label(250, 136, 'АТФ', 10, RED),
            label(250, 164, 'НАДФ·H', 10, RED),
            ('arrow', 76, 70, 120, 100, AMBER, 3), label(100, 230, 'H₂O', 13),
            ('arrow', 110, 222, 130, 192, DEEPBLUE, 2), ('arrow', 180, 192, 200, 236, DEEPBLUE, 2), label(216, 244, 'O₂', 13),
            ('arrow', 390, 26, 366, 88, DEEPBLUE, 2), label(404, 18, 'CO₂', 13),
            ('arrow', 356, 192, 376, 230, OLIVE, 2), label(396, 244, 'C₆H₁₂O₆', 12, OLIVE, 'bold'),
            label(300, 18, 'Хлоропласт', 13, BROWN, 'bold')]
    render(ops, w, h, out_path(ARCHIVE, 'Works', 'img', 'bio01_photo.jpg'), PAPER,
           ['-strip', '-quality', '86', '-sampling-factor', '2x2'])


def cell():
    w, h = 400, 270
    ops = [('rrect', 20, 20, 260, 250, 30, '#D8E8C0', OLIVE, 6),
           ('rrect', 28, 28, 252, 242, 24, '#F2F6E4', OLIVE, 2),
           ('ellipse', 150, 155, 70, 55, '#DCEAF6', DEEPBLUE, 2),
           ('circle', 70, 70, 24, '#E8D0C4', BROWN, 2), ('circle', 66, 68, 8, TAUPE, None, 0)]
    for cx, cy in ((220, 55), (238, 110), (60, 200), (232, 218)):
        ops.append(('ellipse', cx, cy, 16, 9, '#7FAE5A', OLIVE, 2))
    for cx, cy in ((140, 228), (46, 130)):
        ops.append(('ellipse', cx, cy, 10, 6, '#E0A070', BROWN, 1))
    labels = [((236, 55), 'Хлоропласт', 40), ((94, 70), 'Ядро', 80), ((220, 155), 'Вакуоль', 132),
              ((150, 228), 'Митохондрия', 180), ((258, 240), 'Клеточная стенка', 226)]
    for (x, y), text, ty in labels:
        ops += [('line', x, y, 272, ty, GREY, 1), ('text', 276, ty - 8, text, 11, BROWN, None, 'nw')]
    render(ops, w, h, 'BMP3:' + out_path(ARCHIVE, 'Works', 'img', 'bio02_cell.bmp'), PAPER,
           ['+dither', '-colors', '16', '-type', 'Palette'])


def food_chain():
    names = ['Водоросли', 'Дафния', 'Малёк', 'Окунь', 'Щука']
    fills = ['#B8D49C', '#DCEAF6', '#F4F0D8', '#F0D8C8', '#E6D0E0']
    ops = []
    for i, (name, fill) in enumerate(zip(names, fills)):
        x = 10 + i * 94
        ops += box(x, 60, x + 80, 110, name, fill, 11)
        ops.append(label(x + 40, 128, f'{10 ** (4 - i):,}'.replace(',', ' '), 11, TAUPE))
        if i < 4:
            ops.append(('arrow', x + 81, 85, x + 93, 85, BROWN, 2))
    ops += [label(240, 26, 'Пищевая цепь пруда', 14, BROWN, 'bold'),
            label(240, 160, 'Числа под звеньями: энергия в условных единицах', 10, GREY)]
    render(ops, 480, 180, out_path(ARCHIVE, 'Works', 'img', 'bio03_chain.gif'), PAPER, ['-colors', '32'])


def rivers():
    w, h = 400, 320
    sea = '#CFE0F0'
    ops = [('poly', [(250, 0), (400, 0), (400, 22), (330, 24), (270, 16)], sea, None, 0),           # Баренцево
           ('poly', [(160, 0), (245, 0), (250, 25), (205, 45), (175, 35)], sea, None, 0),          # Белое
           ('poly', [(0, 70), (45, 66), (62, 105), (40, 150), (0, 160)], sea, None, 0),            # Балтийское
           ('poly', [(40, 272), (150, 262), (200, 286), (160, 320), (50, 320)], sea, None, 0),     # Чёрное
           ('poly', [(165, 250), (200, 244), (206, 264), (172, 270)], sea, None, 0),               # Азовское
           ('poly', [(312, 232), (352, 222), (374, 262), (362, 320), (314, 320), (322, 272)], sea, None, 0),  # Каспийское
           ('ellipse', 110, 120, 26, 14, '#E8D8C0', TAUPE, 1)]
    river = DEEPBLUE
    ops += [('path', [(112, 118), (150, 108), (190, 100), (225, 112), (262, 118), (272, 150), (258, 185),
                      (238, 205), (262, 232), (300, 256), (322, 262)], river, 3),                # Волга
            ('path', [(104, 126), (100, 160), (108, 195), (125, 225), (110, 250), (96, 272)], river, 3),  # Днепр
            ('path', [(180, 150), (200, 180), (222, 200), (205, 230), (186, 248)], river, 3),   # Дон
            ('path', [(108, 116), (80, 112), (50, 100)], river, 2),                             # Западная Двина
            ('path', [(232, 72), (215, 50), (206, 34)], river, 2),                              # Северная Двина
            ('path', [(350, 95), (352, 60), (330, 36), (312, 18)], river, 2)]                   # Печора
    ops += [label(110, 142, 'Валдайская возв.', 9, TAUPE),
            label(200, 88, 'Волга', 12, DEEPBLUE, 'bold'), label(74, 200, 'Днепр', 12, DEEPBLUE, 'bold'),
            label(178, 200, 'Дон', 12, DEEPBLUE, 'bold'), label(262, 60, 'Сев. Двина', 10, DEEPBLUE),
            label(372, 70, 'Печора', 10, DEEPBLUE), label(86, 96, 'Зап. Двина', 9, DEEPBLUE),
            label(335, 10, 'Баренцево м.', 9, TAUPE), label(205, 12, 'Белое м.', 9, TAUPE),
            label(22, 110, 'Балт.', 9, TAUPE), label(110, 296, 'Чёрное море', 10, TAUPE),
            label(186, 276, 'Азовское', 9, TAUPE), label(346, 296, 'Каспий', 10, TAUPE)]
    render(ops, w, h, out_path(ARCHIVE, 'Works', 'img', 'карта_рек.gif'), PAPER, ['-colors', '32'])


def splash():
    w, h = 392, 306
    ops = [('rect', 0, 0, w, 70, DEEPBLUE, None, 0),
           ('text', w / 2, 30, 'Студенческие работы', 24, PAPER, 'bold', 'c'),
           ('text', w / 2, 56, 'рефераты · доклады · курсовые', 14, SAND, None, 'c')]
    # A stack of books.
    books = [(100, 250, 292, 276, BLUE), (110, 224, 282, 250, OLIVE), (92, 198, 272, 224, RED), (120, 172, 286, 198, AMBER)]
    for x0, y0, x1, y1, color in books:
        ops += [('rrect', x0, y0, x1, y1, 4, color, BROWN, 2), ('line', x0 + 10, y0 + 8, x1 - 10, y0 + 8, PAPER, 2)]
    ops += [('poly', [(124, 164), (194, 150), (194, 172), (124, 178)], PAPER, BROWN, 2),
            ('poly', [(268, 164), (198, 150), (198, 172), (268, 178)], SAND, BROWN, 2),
            ('line', 136, 164, 184, 156, GREY, 2), ('line', 208, 156, 256, 164, GREY, 2),
            ('text', w / 2, 100, 'Электронная коллекция', 13, BROWN, None, 'c'),
            ('text', w / 2, 292, 'Quillmark', 11, TAUPE, None, 'c')]
    render(ops, w, h, out_path(DISK, 'htmlstart', 'About', 'about.jpg'), '#FBF4EE',
           ['-strip', '-quality', '88', '-sampling-factor', '2x2'])


def main():
    glyphs()
    main_icon()
    cursors()
    comment_mark()
    veche()
    inflation()
    supply_demand()
    reading_pie()
    pendulum()
    photosynthesis()
    cell()
    food_chain()
    rivers()
    splash()


if __name__ == '__main__':
    main()
