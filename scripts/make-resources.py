#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Regenerate VELM's bitmap and sound resources.

Run from the repository root:  python3 scripts/make-resources.py

Only the Python standard library is used so the script runs on any plain
Debian box.  Output is fully deterministic: running it twice gives the
same bytes, so regenerated files never show up as spurious git changes.
"""

import math
import os
import struct
import wave
import zlib

SS = 4  # supersampling factor per axis for anti-aliased edges


# ---------------------------------------------------------------------------
# Tiny rasterizer: shapes are "inside(x, y)" predicates with a bounding box;
# the canvas composites them with coverage from SS x SS subsamples.
# ---------------------------------------------------------------------------

class Shape:
    def __init__(self, inside, bbox):
        self.inside = inside
        self.bbox = bbox  # (x0, y0, x1, y1) in pixel coordinates


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return Shape(inside, (x0, y0, x1, y1))


def circle(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                 (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    return Shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def capsule(ax, ay, bx, by, w):
    """Thick line segment with round caps."""
    r2 = (w / 2) ** 2
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= r2
    h = w / 2
    return Shape(inside, (min(ax, bx) - h, min(ay, by) - h,
                          max(ax, bx) + h, max(ay, by) + h))


def polygon(pts):
    n = len(pts)

    def inside(x, y):
        c = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)))


class Frame:
    """Rotation + translation, so a motif can be drawn in its own coordinates."""

    def __init__(self, ox, oy, degrees):
        a = math.radians(degrees)
        self.ox, self.oy = ox, oy
        self.c, self.s = math.cos(a), math.sin(a)

    def to_world(self, x, y):
        return (self.ox + x * self.c - y * self.s, self.oy + x * self.s + y * self.c)

    def __call__(self, shape):
        ox, oy, c, s = self.ox, self.oy, self.c, self.s
        inner = shape.inside

        def inside(x, y):
            dx, dy = x - ox, y - oy
            return inner(dx * c + dy * s, -dx * s + dy * c)
        x0, y0, x1, y1 = shape.bbox
        corners = [self.to_world(px, py) for px in (x0, x1) for py in (y0, y1)]
        return Shape(inside, (min(p[0] for p in corners), min(p[1] for p in corners),
                              max(p[0] for p in corners), max(p[1] for p in corners)))


class Canvas:
    """Premultiplied RGBA float canvas."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        r, g, b, a = bg
        a = a / 255 if a > 1 else a
        px = (r / 255 * a, g / 255 * a, b / 255 * a, a)
        self.px = [list(px) for _ in range(w * h)]

    def fill(self, shape, color, alpha=1.0):
        """color: (r, g, b) or a function (x, y) -> (r, g, b)."""
        x0, y0, x1, y1 = shape.bbox
        ix0, iy0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        ix1, iy1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        inside = shape.inside
        offs = [(i + 0.5) / SS for i in range(SS)]
        total = SS * SS
        for py in range(iy0, iy1):
            for px in range(ix0, ix1):
                n = 0
                for oy in offs:
                    for ox in offs:
                        if inside(px + ox, py + oy):
                            n += 1
                if not n:
                    continue
                col = color(px + 0.5, py + 0.5) if callable(color) else color
                a = alpha * n / total
                p = self.px[py * self.w + px]
                k = 1 - a
                p[0] = col[0] / 255 * a + p[0] * k
                p[1] = col[1] / 255 * a + p[1] * k
                p[2] = col[2] / 255 * a + p[2] * k
                p[3] = a + p[3] * k

    def rgba_rows(self):
        rows = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                row += bytes(min(255, max(0, int(round(v * 255)))) for v in (r, g, b, a))
            rows.append(bytes(row))
        return rows

    def rgb_rows(self):
        return [bytes(b for i, b in enumerate(row) if i % 4 != 3)
                for row in self.rgba_rows()]


# ---------------------------------------------------------------------------
# File encoders
# ---------------------------------------------------------------------------

def write_png(path, w, h, rows, alpha):
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0)
    raw = b"".join(b"\x00" + r for r in rows)  # filter type 0 on every row
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    save(path, data)


def write_bmp(path, w, h, rgb_rows):
    stride = (w * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rgb_rows):  # BMP stores rows bottom-up, as BGR
        line = bytearray()
        for x in range(w):
            r, g, b = row[3 * x:3 * x + 3]
            line += bytes((b, g, r))
        pixels += line + b"\x00" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels),
                       2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0,
                       14 + len(info))
    save(path, head + info + bytes(pixels))


def write_wav(path, samples, rate=22050):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
                      for s in samples)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(frames)


def save(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------

INK = (38, 48, 86)
WHITE = (255, 255, 255)
YELLOW = (255, 206, 40)
YELLOW_EDGE = (196, 132, 0)
NAVY_TOP = (36, 62, 128)
NAVY_BOTTOM = (20, 36, 84)


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def draw_emblem(c, x, y, u, shadow):
    """The VELM page: text lines and one yellow gap box.

    Laid out on an 18 x 22 grid of u-pixel cells so the small logo (u=1)
    stays crisp and the 64 px icon (u=2) is the exact same drawing.
    """
    def R(x0, y0, x1, y1):
        return rect(x + x0 * u, y + y0 * u, x + x1 * u, y + y1 * u)
    w, h, fold = 18, 22, 4
    outline = [(0, 0), (w - fold, 0), (w, fold), (w, h), (0, h)]
    c.fill(polygon([(x + (px + 1) * u, y + (py + 1) * u) for px, py in outline]),
           shadow[0], shadow[1])
    c.fill(polygon([(x + px * u, y + py * u) for px, py in outline]), WHITE)
    # dog-ear
    c.fill(polygon([(x + (w - fold) * u, y), (x + (w - fold) * u, y + fold * u),
                    (x + w * u, y + fold * u)]), (196, 204, 222))
    # text lines, the middle one interrupted by the gap box
    for ly, lx1 in ((5, 15), (8, 12), (16, 14), (19, 10)):
        c.fill(R(3, ly, lx1, ly + 1), INK)
    c.fill(R(3, 12, 5, 13), INK)
    c.fill(R(14, 12, 15, 13), INK)
    c.fill(R(6, 10, 13, 15), YELLOW_EDGE)
    c.fill(R(7, 11, 12, 14), YELLOW)


def make_logo(path):
    # Narrow enough to sit left of the title, which starts 20 px further right.
    c = Canvas(20, 41, (128, 128, 128, 255))  # same grey as the title panel
    draw_emblem(c, 0, 9, 1, ((72, 72, 72), 0.8))
    write_bmp(path, c.w, c.h, c.rgb_rows())


def make_icon(path):
    c = Canvas(64, 64)
    c.fill(rounded_rect(2, 2, 62, 62, 12),
           lambda x, y: mix(NAVY_TOP, NAVY_BOTTOM, (y - 2) / 60))
    draw_emblem(c, 14, 10, 2, ((8, 16, 44), 0.55))
    write_png(path, c.w, c.h, c.rgba_rows(), alpha=True)


def make_splash(path):
    W, H = 200, 107
    c = Canvas(W, H, (0, 0, 0, 255))
    sky_top, sky_bottom = (92, 170, 228), (186, 226, 248)
    c.fill(rect(0, 0, W, H), lambda x, y: mix(sky_top, sky_bottom, y / H))
    # sun and clouds
    c.fill(circle(182, 16, 15), (255, 255, 236), 0.4)
    c.fill(circle(182, 16, 10), (255, 222, 96))
    for cx, cy, s in ((22, 20, 1.0), (150, 22, 0.7), (30, 88, 0.7)):
        for dx, dy, r in ((-9, 2, 6), (0, -2, 8), (9, 2, 6), (0, 4, 6)):
            c.fill(circle(cx + dx * s, cy + dy * s, r * s), WHITE, 0.9)
    # gentle green hills at the bottom
    c.fill(ellipse(40, 122, 90, 24), (132, 196, 112))
    c.fill(ellipse(175, 126, 80, 26), (112, 182, 96))

    # the exercise sheet, slightly turned
    sheet = Frame(86, 54, -4)
    sw, sh = 80, 92
    shadow = Frame(89, 57, -4)
    c.fill(shadow(rounded_rect(-sw / 2, -sh / 2, sw / 2, sh / 2, 3)), (30, 60, 110), 0.28)
    c.fill(sheet(rounded_rect(-sw / 2, -sh / 2, sw / 2, sh / 2, 3)), WHITE)
    left = -sw / 2 + 9
    c.fill(sheet(rounded_rect(left, -36, left + 36, -31, 2.5)), (52, 70, 128))
    line_col = (150, 162, 190)
    boxes = {
        1: (20, 40, (255, 206, 40), (214, 150, 0)),
        3: (6, 24, (120, 204, 128), (56, 150, 72)),
        5: (30, 52, (244, 128, 150), (200, 72, 100)),
    }
    for i in range(7):
        ly = -22 + i * 10.5
        right = sw / 2 - 9 - (14 if i in (2, 6) else 0)
        if i in boxes:
            b0, b1, fill, edge = boxes[i]
            c.fill(sheet(capsule(left, ly, left + b0 - 3, ly, 2.6)), line_col)
            if left + b1 + 3 < right:
                c.fill(sheet(capsule(left + b1 + 3, ly, right, ly, 2.6)), line_col)
            c.fill(sheet(rounded_rect(left + b0, ly - 4.5, left + b1, ly + 4.5, 2)), edge)
            c.fill(sheet(rounded_rect(left + b0 + 1.2, ly - 3.3, left + b1 - 1.2,
                                      ly + 3.3, 1.2)), fill)
        else:
            c.fill(sheet(capsule(left, ly, right, ly, 2.6)), line_col)

    # a pencil whose tip rests on the pink gap box
    tip = sheet.to_world(left + 46, -22 + 5 * 10.5 + 2)
    ang = -36.0  # direction from tip towards the eraser
    p = Frame(tip[0], tip[1], ang)
    c.fill(Frame(tip[0] + 3, tip[1] + 3, ang)(
        polygon([(0, 0), (14, -5), (74, -5), (74, 5), (14, 5)])), (30, 60, 110), 0.22)
    c.fill(p(polygon([(0, 0), (14, -5), (14, 5)])), (238, 200, 150))  # bare wood
    c.fill(p(polygon([(0, 0), (4.5, -1.6), (4.5, 1.6)])), (60, 60, 70))  # lead
    c.fill(p(rect(14, -5, 62, 5)), (250, 196, 40))
    c.fill(p(rect(14, -5, 62, -1.6)), (255, 220, 100))
    c.fill(p(rect(14, 1.6, 62, 5)), (226, 164, 20))
    c.fill(p(rect(62, -5, 69, 5)), (176, 184, 196))
    for sx in (64, 66.5):
        c.fill(p(rect(sx, -5, sx + 0.8, 5)), (128, 136, 150))
    c.fill(p(rounded_rect(68, -5, 76, 5, 2.5)), (240, 128, 140))
    c.fill(p(rect(68, -5, 70, 5)), (240, 128, 140))
    write_png(path, W, H, c.rgb_rows(), alpha=False)


def make_cursor(path):
    """32 x 32 pointing hand; returns the hot spot (fingertip)."""
    N = 32
    parts = [
        capsule(12.0, 5.0, 12.0, 18.0, 6.0),    # index finger
        capsule(17.2, 13.5, 17.2, 19.0, 4.4),   # folded middle finger
        capsule(21.4, 14.5, 21.4, 20.0, 4.4),   # folded ring finger
        capsule(25.2, 16.0, 25.2, 21.0, 3.8),   # folded little finger
        rounded_rect(9.0, 17.0, 27.0, 30.0, 4.0),  # palm
        capsule(4.6, 16.6, 10.0, 23.5, 5.0),    # thumb
    ]
    offs = [(i + 0.5) / SS for i in range(SS)]
    # hard-edged mask: a cursor reads best without semi-transparent fringes
    mask = [[False] * N for _ in range(N)]
    for y in range(N):
        for x in range(N):
            n = sum(1 for oy in offs for ox in offs
                    if any(p.inside(x + ox, y + oy) for p in parts))
            mask[y][x] = n * 2 >= SS * SS
    img = [[0] * N for _ in range(N)]  # 0 clear, 1 black, 2 white
    for y in range(N):
        for x in range(N):
            if mask[y][x]:
                img[y][x] = 2
            elif any(0 <= x + dx < N and 0 <= y + dy < N and mask[y + dy][x + dx]
                     for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                img[y][x] = 1
    # creases between the folded fingers and along the index finger
    for x, y0, y1 in ((15, 14, 18), (19, 15, 19), (23, 16, 20)):
        for y in range(y0, y1):
            if img[y][x] == 2:
                img[y][x] = 1
    colours = {0: (0, 0, 0, 0), 1: (0, 0, 0, 255), 2: (255, 255, 255, 255)}
    rows = [b"".join(bytes(colours[v]) for v in row) for row in img]
    write_png(path, N, N, rows, alpha=True)
    top = min(y for y in range(N) for x in range(N) if img[y][x])
    xs = [x for x in range(N) if img[top][x]]
    return (xs[len(xs) // 2], top)


# ---------------------------------------------------------------------------
# Sounds
# ---------------------------------------------------------------------------

RATE = 22050


def envelope(i, n, fade_in, fade_out):
    g = 1.0
    if i < fade_in:
        g = i / fade_in
    if n - i <= fade_out:
        g = min(g, (n - i) / fade_out)
    return g


def make_bravo(path):
    out = []
    # two quick rising notes, the second one left to ring a little longer
    for freq, dur in ((880.0, 0.10), (1320.0, 0.15)):
        n = int(RATE * dur)
        for i in range(n):
            t = i / RATE
            s = math.sin(2 * math.pi * freq * t) + 0.15 * math.sin(4 * math.pi * freq * t)
            decay = math.exp(-t * 6.0)
            out.append(s * decay * envelope(i, n, int(RATE * 0.004), int(RATE * 0.02)))
    peak = max(abs(s) for s in out)
    write_wav(path, [s / peak * 0.5 for s in out])


def make_erreur(path):
    n = int(RATE * 0.30)
    phase = 0.0
    raw = []
    for i in range(n):
        f = 220.0 - 40.0 * i / n  # slide down from 220 Hz to 180 Hz
        phase += 2 * math.pi * f / RATE
        # a few odd harmonics give a soft square-ish buzz
        s = (math.sin(phase) + math.sin(3 * phase) / 3 * 0.7
             + math.sin(5 * phase) / 5 * 0.5)
        raw.append(s * envelope(i, n, int(RATE * 0.008), int(RATE * 0.06)))
    peak = max(abs(s) for s in raw)
    write_wav(path, [s / peak * 0.5 for s in raw])


def make_index(path):
    html = (
        "<!DOCTYPE html>\n"
        "<html lang=\"fr\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        "<title>VELM</title>\n"
        "</head>\n"
        "<body>\n"
        "<p>Découvrez les exerciseurs VELM sur "
        "<a href=\"https://www.velm-exerciseurs.fr/\">www.velm-exerciseurs.fr</a>.</p>\n"
        "</body>\n"
        "</html>\n"
    )
    save(path, html.encode("utf-8"))


def main():
    make_logo("data/ressourc/LOGODRN.BMP")
    make_splash("src/resources/splash.png")
    hot = make_cursor("src/resources/curseur_doigt.png")
    make_icon("src/resources/velm.png")
    make_bravo("data/ressourc/BRAVO.WAV")
    make_erreur("data/ressourc/ERREUR.WAV")
    make_index("data/ressourc/index.htm")
    print("cursor hot spot: %d,%d" % hot)


if __name__ == "__main__":
    main()
