#!/usr/bin/env python3
"""Draws Tidemark's pictures and writes them as PNG files into resources/.

Only the standard library is used: every shape is a test "is this point inside?", sampled
4 x 4 times per pixel for smooth edges, and the image is written with zlib. The output is
the same on every machine, so the committed PNGs can be remade at will:

    python3 tools/draw_pictures.py            # resources/ and the desktop icon in packaging/
    python3 tools/draw_pictures.py OUTDIR     # only the pictures, into OUTDIR

The build does not run this; it copies the committed PNGs.
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4  # per axis and pixel


# --- canvas -------------------------------------------------------------------------------


class Canvas:
    def __init__(self, width, height, scale=1.0):
        """Shapes are given in units of 1/scale pixel, so one drawing serves several sizes."""
        self.width = width
        self.height = height
        self.scale = scale
        # premultiplied RGBA as floats 0..1
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, inside, colour, bbox=None):
        """Paints colour (r, g, b, a in 0..255, or a function of x, y giving that) where inside(x, y)."""
        k = self.scale
        x0, y0, x1, y1 = (v * k for v in bbox) if bbox else (0, 0, self.width, self.height)
        x0 = max(0, int(math.floor(x0)))
        y0 = max(0, int(math.floor(y0)))
        x1 = min(self.width, int(math.ceil(x1)))
        y1 = min(self.height, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        offsets = [(i + 0.5) * step for i in range(SAMPLES)]
        total = SAMPLES * SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if inside((x + ox) / k, (y + oy) / k):
                            hits += 1
                if not hits:
                    continue
                c = colour((x + 0.5) / k, (y + 0.5) / k) if callable(colour) else colour
                a = c[3] / 255.0 * hits / total
                p = self.px[y * self.width + x]
                keep = 1.0 - a
                p[0] = c[0] / 255.0 * a + p[0] * keep
                p[1] = c[1] / 255.0 * a + p[1] * keep
                p[2] = c[2] / 255.0 * a + p[2] * keep
                p[3] = a + p[3] * keep

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # no filter
            for x in range(self.width):
                r, g, b, a = self.px[y * self.width + x]
                if a <= 0.0:
                    rows += b"\0\0\0\0"
                    continue
                rows += bytes(
                    (
                        min(255, round(r / a * 255)),
                        min(255, round(g / a * 255)),
                        min(255, round(b / a * 255)),
                        min(255, round(a * 255)),
                    )
                )

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b"")
        )


# --- shapes: each returns (inside, bbox) ---------------------------------------------------------


def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r_outer, r_inner):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        return r_inner * r_inner <= d <= r_outer * r_outer

    return inside, (cx - r_outer, cy - r_outer, cx + r_outer, cy + r_outer)


def rect(x0, y0, x1, y1):
    return (lambda x, y: x0 <= x <= x1 and y0 <= y <= y1), (x0, y0, x1, y1)


def round_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

    return inside, (x0, y0, x1, y1)


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def stroke(points, width):
    """A polyline drawn with a round pen of the given width."""
    half2 = (width / 2.0) ** 2
    segments = list(zip(points, points[1:])) or [(points[0], points[0])]

    def inside(x, y):
        for (ax, ay), (bx, by) in segments:
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx - x, ay + t * dy - y
            if px * px + py * py <= half2:
                return True
        return False

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    h = width / 2.0
    return inside, (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h)


def arc_points(cx, cy, r, start_deg, end_deg, steps=None):
    """Points on an arc, angles in degrees, 0 to the right, counted clockwise on screen."""
    steps = steps or max(8, int(abs(end_deg - start_deg) / 6))
    return [
        (
            cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
            cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
        )
        for i in range(steps + 1)
    ]


def both(a, b):
    """The part of shape a that also lies in shape b."""
    return (lambda x, y: a[0](x, y) and b[0](x, y)), a[1]


def either(*shapes):
    xs0, ys0, xs1, ys1 = zip(*(s[1] for s in shapes))
    return (lambda x, y: any(s[0](x, y) for s in shapes)), (min(xs0), min(ys0), max(xs1), max(ys1))


def paint(canvas, shape, colour):
    canvas.fill(shape[0], colour, shape[1])


def vertical_gradient(top, bottom, y0, y1):
    def colour(_x, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))

    return colour


# --- colours ------------------------------------------------------------------------------------

WHITE = (255, 255, 255, 255)
SHADOW = (0, 0, 0, 60)
TEAL_TOP = (44, 138, 168, 255)
TEAL_BOTTOM = (20, 84, 110, 255)
DROP_RED = (206, 32, 55, 255)
DROP_DARK = (150, 18, 36, 255)
RED_TOP = (232, 76, 76, 255)
RED_BOTTOM = (178, 34, 34, 255)
GREEN_TOP = (88, 190, 96, 255)
GREEN_BOTTOM = (34, 130, 54, 255)
BLUE_TOP = (84, 148, 226, 255)
BLUE_BOTTOM = (34, 92, 176, 255)
AMBER_TOP = (250, 190, 70, 255)
AMBER_BOTTOM = (222, 132, 24, 255)


# --- the pictures -------------------------------------------------------------------------------


def drop_shape(cx, top, bottom_cy, r):
    """A drop: a round bottom and a point on top."""
    apex = (cx, top)
    d = bottom_cy - top
    angle = math.acos(r / d)
    # tangent points: rotate the direction from the centre to the apex (straight up) by +-angle
    left = (cx - r * math.sin(angle), bottom_cy - r * math.cos(angle))
    right = (cx + r * math.sin(angle), bottom_cy - r * math.cos(angle))
    return either(circle(cx, bottom_cy, r), polygon([apex, right, (cx, bottom_cy), left]))


def logo(size=100):
    """Tidemark100: a blood drop on a round teal badge, crossed by a tide line."""
    c = Canvas(size, size, size / 100.0)
    paint(c, circle(51, 52, 47), SHADOW)
    paint(c, circle(50, 50, 47), vertical_gradient(TEAL_TOP, TEAL_BOTTOM, 3, 97))
    paint(c, ring(50, 50, 47, 44), (255, 255, 255, 90))
    drop = drop_shape(50, 13, 60, 24)
    paint(c, drop, vertical_gradient(DROP_RED, DROP_DARK, 13, 84))
    # the tide line: a white wave across the lower part of the drop
    wave = [(x / 2.0, 64 + 3.5 * math.sin((x / 2.0 - 24) / 52.0 * 3 * math.pi)) for x in range(40, 161)]
    paint(c, both(stroke(wave, 4.0), drop), WHITE)
    # a highlight on the drop's upper left
    paint(c, stroke(arc_points(50, 60, 16, 200, 245), 3.0), (255, 255, 255, 150))
    return c


# Glyphs for the badge text as pen strokes, in units where the x-height is 1 and y grows up.
# Each entry: (advance width, [polylines]).
def _glyphs():
    def arc(cx, cy, r, a0, a1):
        # counter-clockwise angles in this y-up space
        steps = max(8, int(abs(a1 - a0) / 6))
        return [
            (
                cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)),
            )
            for i in range(steps + 1)
        ]

    return {
        "D": (1.05, [[(0, 0), (0, 1.4)], [(0, 1.4), (0.35, 1.4)] + arc(0.35, 0.7, 0.7, 90, -90) + [(0, 0)]]),
        "o": (1.0, [arc(0.5, 0.5, 0.5, 0, 360)]),
        "n": (0.84, [[(0, 0), (0, 1)], [(0, 0.55)] + arc(0.42, 0.55, 0.42, 180, 0) + [(0.84, 0)]]),
        "a": (0.9, [arc(0.45, 0.5, 0.45, 0, 360), [(0.9, 1), (0.9, 0)]]),
        "t": (0.62, [[(0.22, 1.35), (0.22, 0.25)] + arc(0.47, 0.25, 0.25, 180, 270), [(0, 1), (0.6, 1)]]),
        "e": (1.0, [[(0.02, 0.5), (1.0, 0.5)] + arc(0.5, 0.5, 0.5, 0, 320)]),
    }


def text_strokes(text, left, baseline, x_height, pen):
    glyphs = _glyphs()
    lines = []
    x = left
    for ch in text:
        advance, polylines = glyphs[ch]
        for line in polylines:
            lines.append([(x + px * x_height, baseline - py * x_height) for px, py in line])
        x += (advance + 0.32) * x_height + pen * 0.4
    return lines, x - left


def donate():
    """DonatePayPal: our own rounded "Donate" badge with a small heart."""
    c = Canvas(190, 105)
    paint(c, round_rect(6, 10, 186, 99, 22), SHADOW)
    paint(c, round_rect(4, 6, 184, 95, 22), vertical_gradient(AMBER_TOP, AMBER_BOTTOM, 6, 95))
    paint(c, round_rect(8, 10, 180, 48, 18), (255, 255, 255, 55))
    # heart
    heart = either(
        circle(23, 46, 6.5),
        circle(34, 46, 6.5),
        polygon([(16.9, 48.5), (28.5, 62), (40.1, 48.5), (28.5, 46)]),
    )
    paint(c, heart, DROP_RED)
    x_height, pen = 16, 4.4
    lines, width = text_strokes("Donate", 0, 0, x_height, pen)
    width -= 0.32 * x_height + pen * 0.4  # no spacing after the last letter
    left = 46 + (130 - width) / 2.0
    lines, _ = text_strokes("Donate", left, 61, x_height, pen)
    for line in lines:
        paint(c, stroke([(x + 1, y + 1.5) for x, y in line], pen), (120, 60, 0, 110))
    for line in lines:
        paint(c, stroke(line, pen), WHITE)
    return c


ICON = 32


def icon_disc(top, bottom):
    c = Canvas(ICON, ICON)
    paint(c, circle(16.5, 17, 14.5), SHADOW)
    paint(c, circle(16, 16, 14.5), vertical_gradient(top, bottom, 1.5, 30.5))
    paint(c, ring(16, 16, 14.5, 13.3), (255, 255, 255, 70))
    return c


def minus_icon():
    c = icon_disc(RED_TOP, RED_BOTTOM)
    paint(c, round_rect(7.5, 14, 24.5, 18, 1.5), WHITE)
    return c


def plus_icon():
    c = icon_disc(GREEN_TOP, GREEN_BOTTOM)
    paint(c, round_rect(7.5, 14, 24.5, 18, 1.5), WHITE)
    paint(c, round_rect(14, 7.5, 18, 24.5, 1.5), WHITE)
    return c


def undo_icon():
    c = icon_disc(AMBER_TOP, AMBER_BOTTOM)
    # an arc turning back to the left, with its head on the left end
    paint(c, stroke(arc_points(17, 18, 7, 180, 380), 3.4), WHITE)
    paint(c, polygon([(4.5, 17), (10, 11), (15.5, 17)]), WHITE)
    return c


def back_icon():
    c = icon_disc(BLUE_TOP, BLUE_BOTTOM)
    paint(c, polygon([(6.5, 16), (15, 8), (15, 13), (25, 13), (25, 19), (15, 19), (15, 24)]), WHITE)
    return c


def done_icon():
    c = icon_disc(GREEN_TOP, GREEN_BOTTOM)
    paint(c, stroke([(8.5, 16.5), (13.5, 21.5), (23.5, 10.5)], 3.6), WHITE)
    return c


def edit_icon():
    """A pencil lying from lower left to upper right."""
    c = Canvas(ICON, ICON)

    def along(t, s):
        # t runs from the tip (0) to the end (1) along the pencil, s across it
        ax, ay, bx, by = 5.0, 27.0, 27.0, 5.0
        ux, uy = (bx - ax), (by - ay)
        length = math.hypot(ux, uy)
        nx, ny = -uy / length, ux / length
        return (ax + ux * t + nx * s, ay + uy * t + ny * s)

    w = 4.2
    body = polygon([along(0.22, -w), along(0.86, -w), along(0.86, w), along(0.22, w)])
    paint(c, polygon([along(0.22, -w + 1), along(0.86, -w + 1), along(0.86, w + 1), along(0.22, w + 1)]), SHADOW)
    paint(c, body, (246, 190, 48, 255))
    paint(c, polygon([along(0.22, 0), along(0.86, 0), along(0.86, w), along(0.22, w)]), (222, 150, 20, 255))
    paint(c, polygon([along(0.86, -w), along(0.97, -w), along(0.97, w), along(0.86, w)]), (232, 120, 140, 255))
    paint(c, polygon([along(0.80, -w), along(0.86, -w), along(0.86, w), along(0.80, w)]), (160, 160, 170, 255))
    paint(c, polygon([along(0.0, 0), along(0.22, -w), along(0.22, w)]), (238, 206, 160, 255))
    paint(c, polygon([along(0.0, 0), along(0.08, -w * 0.36), along(0.08, w * 0.36)]), (50, 50, 60, 255))
    return c


ICON_SIZES = (16, 32, 48, 256)

PICTURES = {
    "Tidemark100.png": logo,
    "DonatePayPal.png": donate,
    "minusicon.png": minus_icon,
    "undoicon.png": undo_icon,
    "plusicon.png": plus_icon,
    "editicon.png": edit_icon,
    "doneicon.png": done_icon,
    "backicon.png": back_icon,
}


def write(path, canvas):
    with open(path, "wb") as f:
        f.write(canvas.png())
    print("wrote", path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) > 1:
        out, desktop_icon = sys.argv[1], None
    else:
        out = os.path.join(here, "..", "resources")
        desktop_icon = os.path.join(here, "..", "packaging", "icons")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES.items():
        write(os.path.join(out, name), draw())
    if desktop_icon:
        # the program's icon (window and desktop entry): the logo drawn at each icon size
        os.makedirs(desktop_icon, exist_ok=True)
        for size in ICON_SIZES:
            write(os.path.join(desktop_icon, "tidemark-%d.png" % size), logo(size))


if __name__ == "__main__":
    main()
