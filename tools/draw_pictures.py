#!/usr/bin/env python3
"""Draws Pelmora's pictures from simple shapes and writes them as PNG files.

Plain python3, no extra modules. Each picture is a list of filled shapes painted in order on a
grid of design units (32 or 16 units across). Two ways of turning them into pixels:

- "crisp": each pixel takes the colour that covers most of it, from the 16 colours of the classic
  VGA palette, written as an indexed PNG (the old 16-colour icon look);
- "smooth": each pixel averages its samples, in full colour with alpha (the large launcher icons
  and the anti-aliased cross).

Usage: tools/draw_pictures.py [output folder]   (default: resources/pictures beside this script)
"""

import math
import os
import struct
import sys
import zlib

# The classic 16-colour palette; crisp pictures may use no other colour.
VGA = {
    "black": (0, 0, 0),
    "maroon": (128, 0, 0),
    "green": (0, 128, 0),
    "olive": (128, 128, 0),
    "navy": (0, 0, 128),
    "purple": (128, 0, 128),
    "teal": (0, 128, 128),
    "silver": (192, 192, 192),
    "grey": (128, 128, 128),
    "red": (255, 0, 0),
    "lime": (0, 255, 0),
    "yellow": (255, 255, 0),
    "blue": (0, 0, 255),
    "fuchsia": (255, 0, 255),
    "aqua": (0, 255, 255),
    "white": (255, 255, 255),
}


# ---------------------------------------------------------------- shapes: a box and a test


class Shape:
    """A filled region: its bounding box in design units and a point test."""

    def __init__(self, box, inside):
        self.box = box
        self.inside = inside


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in edges:
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    return Shape((min(xs), min(ys), max(xs), max(ys)), inside)


def _segment_distance(x, y, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
    return math.hypot(x - x0 - t * dx, y - y0 - t * dy)


def inset_polygon(points, width):
    """The polygon less a band of the given width along its edges (paint it over the polygon
    itself in another colour to get an outline)."""
    outer = polygon(points)
    edges = [(a[0], a[1], b[0], b[1]) for a, b in zip(points, points[1:] + points[:1])]

    def inside(x, y):
        return outer.inside(x, y) and all(_segment_distance(x, y, *e) > width for e in edges)

    return Shape(outer.box, inside)


def rect(x0, y0, x1, y1):
    return Shape((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1)


def ellipse(cx, cy, rx, ry):
    return Shape(
        (cx - rx, cy - ry, cx + rx, cy + ry),
        lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
    )


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def capsule(x0, y0, x1, y1, width):
    """A stroke of the given width from one point to another, with round ends."""
    half = width / 2
    box = (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)
    return Shape(box, lambda x, y: _segment_distance(x, y, x0, y0, x1, y1) <= half)


def arc(cx, cy, r_in, r_out, a0, a1):
    """A ring sector between two angles in degrees, counted anticlockwise from 3 o'clock."""

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r_in <= d <= r_out:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return a0 <= a <= a1

    return Shape((cx - r_out, cy - r_out, cx + r_out, cy + r_out), inside)


# ---------------------------------------------------------------- paints


class Paint:
    """A colour for each way of drawing: a VGA name for crisp, RGBA (or a function of the point
    giving RGBA) for smooth."""

    def __init__(self, vga, rich):
        self.vga = vga
        self.rich = rich

    def colour(self, crisp, x, y):
        if crisp:
            return VGA[self.vga] + (255,)
        c = self.rich(x, y) if callable(self.rich) else self.rich
        return c if len(c) == 4 else tuple(c) + (255,)


def vertical(top, bottom, y0, y1):
    """A smooth top-to-bottom blend between two RGB colours over design rows y0..y1."""

    def at(_x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)

    return at


# ---------------------------------------------------------------- rendering


def render(layers, units, size, crisp):
    """Paints (shape, paint) layers onto a size x size picture; returns rows of RGBA tuples."""
    ss = 5 if crisp else (4 if size <= 64 else 3)
    n = size * ss
    per_unit = n / units
    samples = [[None] * n for _ in range(n)]
    for shape, paint in layers:
        x0, y0, x1, y1 = shape.box
        i0, i1 = max(0, int(x0 * per_unit) - 1), min(n, int(math.ceil(x1 * per_unit)) + 1)
        j0, j1 = max(0, int(y0 * per_unit) - 1), min(n, int(math.ceil(y1 * per_unit)) + 1)
        for j in range(j0, j1):
            y = (j + 0.5) / per_unit
            row = samples[j]
            for i in range(i0, i1):
                x = (i + 0.5) / per_unit
                if shape.inside(x, y):
                    row[i] = _over(paint.colour(crisp, x, y), row[i])
    return [[_pixel(samples, i, j, ss, crisp) for i in range(size)] for j in range(size)]


def _over(src, dst):
    if dst is None or src[3] == 255:
        return src
    a = src[3] / 255
    out_a = a + dst[3] / 255 * (1 - a)
    mix = [(s * a + d * dst[3] / 255 * (1 - a)) / out_a for s, d in zip(src[:3], dst[:3])]
    return tuple(round(v) for v in mix) + (round(out_a * 255),)


def _pixel(samples, i, j, ss, crisp):
    cell = [samples[j * ss + b][i * ss + a] for b in range(ss) for a in range(ss)]
    if crisp:
        # The colour covering most of the pixel wins; the centre sample breaks ties.
        votes = {}
        for c in cell:
            votes[c] = votes.get(c, 0) + 1
        centre = cell[len(cell) // 2]
        votes[centre] += 0.5
        best = max(votes, key=votes.get)
        return best if best is not None else (0, 0, 0, 0)
    alpha = sum(c[3] for c in cell if c is not None)
    if alpha == 0:
        return (0, 0, 0, 0)
    rgb = [round(sum(c[k] * c[3] for c in cell if c is not None) / alpha) for k in range(3)]
    return tuple(rgb) + (round(alpha / len(cell)),)


# ---------------------------------------------------------------- PNG output


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixels, indexed):
    height, width = len(pixels), len(pixels[0])
    if indexed:
        colours = []
        for row in pixels:
            for p in row:
                key = p if p[3] else (0, 0, 0, 0)
                if key not in colours:
                    colours.append(key)
        # Transparent first, so one tRNS entry covers it.
        colours.sort(key=lambda c: c[3] != 0)
        opaque = [c for c in colours if c[3]]
        assert len(opaque) <= 16, f"{path}: {len(opaque)} colours"
        assert all(c[:3] in VGA.values() for c in opaque), f"{path}: a colour outside the palette"
        depth = 4 if len(colours) <= 16 else 8
        per_byte = 8 // depth
        raw = bytearray()
        for row in pixels:
            raw.append(0)
            idx = [colours.index(p if p[3] else (0, 0, 0, 0)) for p in row]
            idx += [0] * (-len(idx) % per_byte)
            for k in range(0, len(idx), per_byte):
                byte = 0
                for v in idx[k : k + per_byte]:
                    byte = (byte << depth) | v
                raw.append(byte)
        header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)
        extra = _chunk(b"PLTE", bytes(v for c in colours for v in c[:3]))
        if colours[0][3] == 0:
            extra += _chunk(b"tRNS", bytes([0]))
    else:
        raw = bytearray()
        for row in pixels:
            raw.append(0)
            for p in row:
                raw.extend(p)
        header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
        extra = b""
    data = (
        b"\x89PNG\r\n\x1a\n"
        + _chunk(b"IHDR", header)
        + extra
        + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + _chunk(b"IEND", b"")
    )
    with open(path, "wb") as out:
        out.write(data)


# ---------------------------------------------------------------- the pictures (32-unit grid)

SHADOW = Paint("grey", (0, 0, 0, 70))
PAPER_EDGE = Paint("olive", (176, 140, 30))
PAPER = Paint("yellow", vertical((255, 243, 140), (252, 222, 70), 4, 30))
PAPER_FOLD = Paint("silver", (236, 198, 62))
INK = Paint("olive", (190, 155, 50))


def note_sheet(x0, y0, x1, y1, fold, edge, lines):
    """A square sheet with its bottom-right corner folded over, and a few ruled lines."""
    outline = [(x0, y0), (x1, y0), (x1, y1 - fold), (x1 - fold, y1), (x0, y1)]
    shadow = [(x + 1, y + 1) for x, y in outline]
    flap = [(x1 - fold, y1), (x1 - fold, y1 - fold), (x1, y1 - fold)]
    layers = [
        (polygon(shadow), SHADOW),
        (polygon(outline), PAPER_EDGE),
        (inset_polygon(outline, edge), PAPER),
    ]
    for y, right in lines:
        layers.append((rect(x0 + 3, y, right, y + 1), INK))
    layers += [(polygon(flap), PAPER_EDGE), (inset_polygon(flap, edge), PAPER_FOLD)]
    return layers


def main_icon(crisp):
    """A yellow note sheet held by a red push-pin."""
    edge = 1.0 if crisp else 0.6
    layers = note_sheet(5, 7, 28, 29, 6, edge, [(15, 25), (18, 25), (21, 25), (24, 21)])
    pin_dark = Paint("maroon", (128, 12, 16))
    pin_red = Paint("red", vertical((240, 70, 60), (196, 18, 24), 3, 12))
    layers += [
        (ellipse(18.4, 11.8, 3.6, 1.8), SHADOW),
        (capsule(16.2, 12.5, 17.2, 15.4, 1.1), Paint("grey", (110, 110, 118))),
        (ellipse(16, 12.2, 2.9, 1.4), pin_dark),
        (circle(16.5, 8.3, 4.6), pin_dark),
        (circle(16, 7.8, 4.4 if crisp else 4.3), pin_red),
        (rect(14, 5, 16, 7) if crisp else circle(14.5, 6.3, 1.1), Paint("white", (255, 220, 215))),
    ]
    return layers


def spectacles_sheet():
    """A yellow sheet with a pair of spectacles."""
    layers = note_sheet(6, 3, 27, 28, 5, 1.0, [(8, 24), (11, 24), (14, 20)])
    frame = Paint("black", (20, 20, 30))
    for cx in (10.5, 21.5):
        layers += [
            (circle(cx, 20.5, 5.4), frame),
            (circle(cx, 20.5, 4.1), Paint("white", (235, 245, 255))),
            (capsule(cx - 2.1, 19.9, cx - 0.4, 18.0, 1.1), Paint("aqua", (120, 200, 255))),
        ]
    layers += [
        (arc(16, 20.5, 1.6, 2.9, 25, 155), frame),
        (capsule(5.3, 19.0, 2.2, 13.5, 1.4), frame),
        (capsule(26.7, 19.0, 29.8, 13.5, 1.4), frame),
    ]
    return layers


def bag():
    """A grey bag with a handle."""
    body = [(8, 13), (24, 13), (28.5, 29), (3.5, 29)]
    flap = [(8, 13), (24, 13), (25.2, 17.5), (6.8, 17.5)]
    outline = Paint("black", (0, 0, 0))
    return [
        (polygon([(x + 1, y + 1) for x, y in body]), Paint("silver", (0, 0, 0, 60))),
        (arc(16, 13.5, 4.2, 8.2, 0, 180), outline),
        (arc(16, 13.5, 5.2, 7.2, 0, 180), Paint("grey", (128, 128, 128))),
        (polygon(body), outline),
        (inset_polygon(body, 1.0), Paint("silver", (192, 192, 192))),
        (polygon([(21, 18), (24.5, 18), (26.8, 28), (22.5, 28)]), Paint("grey", (128, 128, 128))),
        (capsule(8.2, 20, 7, 26, 1), Paint("white", (255, 255, 255))),
        (inset_polygon(flap, 1.0), Paint("grey", (128, 128, 128))),
        (rect(7, 17, 25, 18), outline),
        (rect(14, 16, 18, 21), outline),
        (rect(15, 17, 17, 20), Paint("white", (255, 255, 255))),
    ]


# ---------------------------------------------------------------- 16-unit grid


def cross():
    """A grey diagonal cross."""
    return [
        (capsule(3.5, 3.5, 12.5, 12.5, 3.4), Paint("grey", (88, 88, 92))),
        (capsule(12.5, 3.5, 3.5, 12.5, 3.4), Paint("grey", (88, 88, 92))),
        (capsule(3.5, 3.5, 12.5, 12.5, 1.8), Paint("silver", (150, 150, 156))),
        (capsule(12.5, 3.5, 3.5, 12.5, 1.8), Paint("silver", (150, 150, 156))),
    ]


def diskette():
    """A diskette: dark body, metal shutter, white label."""
    body = [(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)]
    return [
        (polygon(body), Paint("black", (0, 0, 0))),
        (inset_polygon(body, 1.0), Paint("navy", (0, 0, 128))),
        (rect(4, 2, 12, 6), Paint("silver", (192, 192, 192))),
        (rect(9, 2, 11, 5), Paint("navy", (0, 0, 128))),
        (rect(3, 8, 13, 14), Paint("white", (255, 255, 255))),
        (rect(4, 10, 12, 11), Paint("grey", (128, 128, 128))),
        (rect(4, 12, 12, 13), Paint("grey", (128, 128, 128))),
    ]


def ok_tick():
    """The stock OK picture: a green tick."""
    dark = Paint("green", (0, 110, 0))
    light = Paint("lime", (40, 190, 40))
    return [
        (capsule(2.5, 8.5, 6.2, 12.2, 3.2), dark),
        (capsule(6.2, 12.2, 13.5, 3.5, 3.2), dark),
        (capsule(2.5, 8.5, 6.2, 12.2, 1.6), light),
        (capsule(6.2, 12.2, 13.5, 3.5, 1.6), light),
    ]


def abort_cross():
    """The stock abort picture: a red diagonal cross."""
    dark = Paint("maroon", (150, 0, 0))
    light = Paint("red", (230, 30, 30))
    return [
        (capsule(3.5, 3.5, 12.5, 12.5, 3.4), dark),
        (capsule(12.5, 3.5, 3.5, 12.5, 3.4), dark),
        (capsule(3.5, 3.5, 12.5, 12.5, 1.8), light),
        (capsule(12.5, 3.5, 3.5, 12.5, 1.8), light),
    ]


def folder():
    """The stock folder picture of the place field's button: a yellow folder."""
    back = [(1, 3), (6, 3), (7, 5), (15, 5), (15, 14), (1, 14)]
    front = [(1, 7), (15, 7), (15, 14), (1, 14)]
    return [
        (polygon(back), Paint("olive", (150, 120, 20))),
        (inset_polygon(back, 1.0), Paint("yellow", (235, 200, 70))),
        (polygon(front), Paint("olive", (150, 120, 20))),
        (inset_polygon(front, 1.0), Paint("yellow", (250, 220, 100))),
    ]


def tick():
    """A white tick for the checked boxes of the visual style."""
    white = Paint("white", (255, 255, 255))
    return [(capsule(2.2, 6.4, 4.8, 9.2, 2.0), white), (capsule(4.8, 9.2, 9.8, 2.8, 2.0), white)]


def chevron():
    """A light chevron pointing down, for the drop-down button of the visual style."""
    light = Paint("white", (235, 242, 250))
    return [(capsule(2.5, 4.5, 6, 8, 1.6), light), (capsule(6, 8, 9.5, 4.5, 1.6), light)]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    jobs = [
        ("mainicon.png", main_icon(True), 32, 32, True),
        ("image1.png", spectacles_sheet(), 32, 32, True),
        ("trayicon.png", bag(), 32, 32, True),
        ("cross16.png", cross(), 16, 16, False),
        ("diskette16.png", diskette(), 16, 16, True),
        ("ok16.png", ok_tick(), 16, 16, False),
        ("abort16.png", abort_cross(), 16, 16, False),
        ("folder16.png", folder(), 16, 16, False),
        ("check12.png", tick(), 12, 12, False),
        ("arrow12.png", chevron(), 12, 12, False),
    ]
    for size in (48, 64, 128, 256):
        jobs.append((f"mainicon-{size}.png", main_icon(False), 32, size, False))
    for name, layers, units, size, crisp in jobs:
        write_png(os.path.join(out, name), render(layers, units, size, crisp), crisp)
        print(name)


if __name__ == "__main__":
    main(sys.argv)
