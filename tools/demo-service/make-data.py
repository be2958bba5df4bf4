#!/usr/bin/env python3
"""Writes the demo service's sample data into tools/demo-service/data/.

Standard library only. The output is committed, so run this again only after changing it:
    python3 tools/demo-service/make-data.py
The output is deterministic (fixed seed), so a re-run without changes leaves git clean.
Addresses of served files start with "{base}", which the service replaces with its own
address at request time; dates that must stay current are written as offsets ("minutes_ago")
and turned into dates at request time.
"""
import json
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
IMAGES = os.path.join(DATA, "images")
BOOKS = os.path.join(DATA, "books")
CLIP_SECONDS = 20  # length of every clip made by make-media

rng = random.Random(20250314)


# ---------------------------------------------------------------- pictures

class Canvas:
    """RGB canvas drawn at twice the size and halved on save, for smooth edges."""

    def __init__(self, w, h, scale=2):
        self.s = scale
        self.w, self.h = w * scale, h * scale
        self.px = bytearray(self.w * self.h * 3)

    def _span(self, y, x0, x1, c):
        x0 = max(0, int(math.ceil(x0)))
        x1 = min(self.w, int(math.floor(x1)) + 1)
        if y < 0 or y >= self.h or x1 <= x0:
            return
        i = (y * self.w + x0) * 3
        self.px[i:i + (x1 - x0) * 3] = bytes(c) * (x1 - x0)

    def fill(self, c):
        self.px[:] = bytes(c) * (self.w * self.h)

    def vgradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            self._span(y, 0, self.w - 1, c)

    def rect(self, x0, y0, x1, y1, c):
        s = self.s
        for y in range(int(y0 * s), int(y1 * s)):
            self._span(y, x0 * s, x1 * s - 1, c)

    def ellipse(self, cx, cy, rx, ry, c):
        s = self.s
        cx, cy, rx, ry = cx * s, cy * s, rx * s, ry * s
        for y in range(int(cy - ry), int(cy + ry) + 1):
            dy = (y + 0.5 - cy) / ry
            if abs(dy) > 1:
                continue
            dx = rx * math.sqrt(1 - dy * dy)
            self._span(y, cx - dx, cx + dx, c)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def ring(self, cx, cy, r, width, c, inner):
        self.circle(cx, cy, r, c)
        self.circle(cx, cy, r - width, inner)

    def polygon(self, pts, c):
        s = self.s
        pts = [(x * s, y * s) for x, y in pts]
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self._span(y, a, b, c)

    def star(self, cx, cy, r, c, points=5, inner=0.45, rot=-math.pi / 2):
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = rot + i * math.pi / points
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.polygon(pts, c)

    def rounded(self, x0, y0, x1, y1, r, c):
        self.rect(x0 + r, y0, x1 - r, y1, c)
        self.rect(x0, y0 + r, x1, y1 - r, c)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            self.circle(cx, cy, r, c)

    def save(self, path):
        s = self.s
        w, h = self.w // s, self.h // s
        rows = []
        stride = self.w * 3
        for y in range(h):
            r0 = self.px[(2 * y) * stride:(2 * y + 1) * stride]
            r1 = self.px[(2 * y + 1) * stride:(2 * y + 2) * stride]
            out = bytearray(w * 3)
            for ch in range(3):
                a, b, c, d = r0[ch::6], r0[ch + 3::6], r1[ch::6], r1[ch + 3::6]
                out[ch::3] = bytes((p + q + r + t + 2) >> 2 for p, q, r, t in zip(a, b, c, d))
            rows.append(b"\x00" + bytes(out))
        raw = zlib.compress(b"".join(rows), 9)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
            + chunk(b"IDAT", raw) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


PALETTES = [
    ((255, 183, 77), (244, 81, 30)), ((129, 212, 250), (2, 119, 189)), ((165, 214, 167), (46, 125, 50)),
    ((206, 147, 216), (106, 27, 154)), ((255, 241, 118), (249, 168, 37)), ((239, 154, 154), (198, 40, 40)),
    ((128, 222, 234), (0, 131, 143)), ((255, 204, 188), (216, 67, 21)), ((179, 157, 219), (69, 39, 160)),
    ((197, 225, 165), (85, 139, 47)), ((144, 202, 249), (21, 101, 192)), ((248, 187, 208), (173, 20, 87)),
]
WHITE, BLACK, SKIN, DARK = (255, 255, 255), (40, 40, 48), (255, 214, 170), (60, 40, 30)


def img(name):
    return os.path.join(IMAGES, name)


def draw_critter(cv, cx, cy, r, body, seed):
    """A round friendly character: the recurring hero of the posters."""
    cv.ellipse(cx, cy, r, r * 0.9, body)
    cv.circle(cx - r * 0.35, cy - r * 0.15, r * 0.22, WHITE)
    cv.circle(cx + r * 0.35, cy - r * 0.15, r * 0.22, WHITE)
    cv.circle(cx - r * 0.32, cy - r * 0.12, r * 0.1, BLACK)
    cv.circle(cx + r * 0.38, cy - r * 0.12, r * 0.1, BLACK)
    cv.ellipse(cx, cy + r * 0.35, r * 0.3, r * 0.14, BLACK)
    cv.ellipse(cx, cy + r * 0.3, r * 0.3, r * 0.1, body)
    if seed % 2:
        cv.polygon([(cx - r * 0.7, cy - r * 0.6), (cx - r * 0.45, cy - r * 1.25), (cx - r * 0.15, cy - r * 0.8)], body)
        cv.polygon([(cx + r * 0.7, cy - r * 0.6), (cx + r * 0.45, cy - r * 1.25), (cx + r * 0.15, cy - r * 0.8)], body)
    else:
        cv.circle(cx - r * 0.7, cy - r * 0.7, r * 0.3, body)
        cv.circle(cx + r * 0.7, cy - r * 0.7, r * 0.3, body)


def scene(cv, w, h, seed):
    top, bottom = PALETTES[seed % len(PALETTES)]
    cv.vgradient(top, bottom)
    r = random.Random(seed)
    for _ in range(6):
        cv.star(r.uniform(0, w), r.uniform(0, h * 0.45), r.uniform(3, 7), (255, 255, 230))
    cv.circle(w * r.uniform(0.6, 0.85), h * 0.2, min(w, h) * 0.1, (255, 245, 200))
    hill = PALETTES[(seed + 5) % len(PALETTES)][1]
    cv.polygon([(0, h * 0.72), (w * 0.3, h * 0.6), (w * 0.65, h * 0.7), (w, h * 0.58), (w, h), (0, h)], hill)


def poster(name, seed, w=200, h=300):
    cv = Canvas(w, h)
    scene(cv, w, h, seed)
    body = PALETTES[(seed + 3) % len(PALETTES)][0]
    draw_critter(cv, w * 0.5, h * 0.6, w * 0.26, body, seed)
    cv.rect(0, h * 0.88, w, h, (30, 30, 40))
    cv.save(img(name))


def wide(name, seed, w, h, play=False):
    cv = Canvas(w, h)
    scene(cv, w, h, seed)
    r = random.Random(seed * 7)
    for _ in range(3):
        x, y = r.uniform(0.1, 0.9) * w, r.uniform(0.15, 0.4) * h
        for dx in (-18, 0, 18):
            cv.circle(x + dx * w / 480, y + (6 if dx else 0) * h / 270, 16 * w / 480, WHITE)
    draw_critter(cv, w * r.uniform(0.25, 0.75), h * 0.68, h * 0.16, PALETTES[(seed + 2) % len(PALETTES)][0], seed)
    if play:
        cv.circle(w / 2, h / 2, h * 0.16, (220, 30, 40))
        cv.polygon([(w / 2 - h * 0.05, h / 2 - h * 0.08), (w / 2 - h * 0.05, h / 2 + h * 0.08), (w / 2 + h * 0.08, h / 2)], WHITE)
    cv.save(img(name))


def logo(name, seed):
    cv = Canvas(96, 96)
    bg, fg = PALETTES[seed % len(PALETTES)]
    cv.fill(fg)
    cv.circle(48, 48, 40, bg)
    kind = seed % 4
    if kind == 0:
        cv.star(48, 50, 28, WHITE)
    elif kind == 1:
        cv.polygon([(30, 26), (30, 70), (72, 48)], WHITE)
    elif kind == 2:
        cv.rounded(26, 30, 70, 66, 8, WHITE)
        cv.rect(40, 66, 56, 72, WHITE)
    else:
        draw_critter(cv, 48, 54, 22, WHITE, seed)
    cv.save(img(name))


def avatar_child(name, bg, hair, girl):
    cv = Canvas(128, 128)
    cv.fill(bg)
    if girl:
        cv.ellipse(64, 76, 46, 46, hair)
    cv.ellipse(64, 70, 36, 40, SKIN)
    cv.ellipse(64, 36, 38, 18, hair)
    if girl:
        cv.rect(26, 36, 102, 46, hair)
    else:
        cv.rect(30, 36, 98, 42, hair)
    cv.circle(50, 68, 5, BLACK)
    cv.circle(78, 68, 5, BLACK)
    cv.circle(42, 82, 6, (255, 170, 160))
    cv.circle(86, 82, 6, (255, 170, 160))
    cv.ellipse(64, 88, 13, 8, (190, 60, 60))
    cv.ellipse(64, 84, 14, 6, SKIN)
    if girl:
        cv.polygon([(84, 22), (104, 12), (104, 34)], (233, 30, 99))
        cv.polygon([(84, 22), (64, 12), (64, 34)], (233, 30, 99))
        cv.circle(84, 23, 5, (194, 24, 91))
    cv.ellipse(64, 132, 46, 20, PALETTES[3 if girl else 1][1])
    cv.save(img(name))


def device_tv(name):
    cv = Canvas(128, 128)
    cv.fill((236, 239, 241))
    cv.polygon([(44, 20), (62, 40), (58, 42), (40, 22)], BLACK)
    cv.polygon([(84, 20), (66, 40), (70, 42), (88, 22)], BLACK)
    cv.rounded(14, 38, 114, 104, 10, (55, 71, 79))
    cv.rounded(22, 46, 106, 96, 6, (79, 195, 247))
    draw_critter(cv, 64, 74, 14, (255, 213, 79), 1)
    cv.rect(40, 104, 88, 112, (55, 71, 79))
    cv.save(img(name))


def person(name, seed):
    cv = Canvas(96, 96)
    bg = PALETTES[seed % len(PALETTES)][0]
    cv.fill(bg)
    shirt = PALETTES[(seed + 4) % len(PALETTES)][1]
    cv.ellipse(48, 100, 38, 30, shirt)
    cv.circle(48, 42, 20, SKIN if seed % 3 else (198, 134, 66))
    cv.ellipse(48, 26, 20, 9, DARK if seed % 2 else (120, 85, 60))
    cv.save(img(name))


def match_picture(name, kind):
    cv = Canvas(160, 160)
    cv.fill((255, 253, 231))
    if kind == "apple":
        cv.circle(62, 92, 40, (229, 57, 53))
        cv.circle(98, 92, 40, (229, 57, 53))
        cv.rect(77, 32, 83, 58, DARK)
        cv.ellipse(98, 42, 18, 9, (67, 160, 71))
    elif kind == "star":
        cv.star(80, 84, 62, (255, 193, 7))
    elif kind == "heart":
        cv.circle(56, 66, 30, (236, 64, 122))
        cv.circle(104, 66, 30, (236, 64, 122))
        cv.polygon([(27, 74), (133, 74), (80, 134)], (236, 64, 122))
    elif kind == "moon":
        cv.circle(80, 80, 54, (255, 213, 79))
        cv.circle(104, 64, 48, (255, 253, 231))
    elif kind == "sun":
        for i in range(10):
            a = i * math.pi / 5
            cv.polygon([(80 + 40 * math.cos(a - 0.2), 80 + 40 * math.sin(a - 0.2)),
                        (80 + 72 * math.cos(a), 80 + 72 * math.sin(a)),
                        (80 + 40 * math.cos(a + 0.2), 80 + 40 * math.sin(a + 0.2))], (255, 152, 0))
        cv.circle(80, 80, 42, (255, 193, 7))
    elif kind == "fish":
        cv.polygon([(100, 80), (146, 50), (146, 110)], (3, 155, 229))
        cv.ellipse(72, 80, 52, 34, (41, 182, 246))
        cv.circle(46, 72, 7, BLACK)
    elif kind == "flower":
        for i in range(6):
            a = i * math.pi / 3
            cv.circle(80 + 34 * math.cos(a), 70 + 34 * math.sin(a), 22, (171, 71, 188))
        cv.circle(80, 70, 20, (255, 235, 59))
        cv.rect(76, 100, 84, 150, (67, 160, 71))
    elif kind == "house":
        cv.rect(36, 76, 124, 140, (255, 138, 101))
        cv.polygon([(24, 80), (80, 26), (136, 80)], (141, 110, 99))
        cv.rect(68, 100, 92, 140, (121, 85, 72))
        cv.rect(44, 88, 62, 104, (129, 212, 250))
    cv.save(img(name))


def card_back(name):
    cv = Canvas(160, 160)
    cv.fill((216, 31, 38))
    for y in range(0, 180, 40):
        for x in range(0, 180, 40):
            cv.polygon([(x, y - 14), (x + 14, y), (x, y + 14), (x - 14, y)], (236, 80, 80))
    cv.circle(80, 80, 34, WHITE)
    cv.star(80, 80, 24, (216, 31, 38))
    cv.save(img(name))


def game_icon(name, letters):
    cv = Canvas(128, 128)
    if letters:
        cv.fill((38, 166, 154))
        cv.rounded(20, 20, 60, 60, 8, WHITE)
        cv.rounded(68, 68, 108, 108, 8, WHITE)
        cv.polygon([(40, 28), (52, 54), (28, 54)], (38, 166, 154))
        cv.circle(88, 88, 12, (38, 166, 154))
    else:
        cv.fill((255, 159, 67))
        for i, (x, y) in enumerate(((18, 18), (68, 18), (18, 68), (68, 68))):
            cv.rounded(x, y, x + 42, y + 42, 8, PALETTES[i * 3][1] if i % 3 else WHITE)
        cv.star(39, 39, 14, (255, 159, 67))
    cv.save(img(name))


def gift(name, color):
    cv = Canvas(96, 96)
    cv.fill((255, 248, 225))
    cv.rect(18, 40, 78, 84, color)
    cv.rect(14, 30, 82, 44, color)
    cv.rect(44, 30, 52, 84, (255, 235, 59))
    cv.circle(40, 26, 9, (255, 235, 59))
    cv.circle(56, 26, 9, (255, 235, 59))
    cv.save(img(name))


def bike(name):
    cv = Canvas(96, 96)
    cv.fill((227, 242, 253))
    cv.ring(26, 62, 18, 4, BLACK, (227, 242, 253))
    cv.ring(70, 62, 18, 4, BLACK, (227, 242, 253))
    cv.polygon([(26, 62), (44, 36), (48, 38), (30, 64)], (229, 57, 53))
    cv.polygon([(44, 36), (66, 36), (70, 62), (66, 62), (63, 40), (46, 40)], (229, 57, 53))
    cv.polygon([(44, 38), (48, 62), (44, 62), (40, 40)], (229, 57, 53))
    cv.rect(38, 30, 52, 34, BLACK)
    cv.save(img(name))


def auth_background(name):
    w, h = 640, 360
    cv = Canvas(w, h)
    cv.vgradient((26, 35, 126), (74, 20, 140))
    r = random.Random(7)
    for _ in range(40):
        cv.star(r.uniform(0, w), r.uniform(0, h * 0.6), r.uniform(2, 5), (255, 250, 220))
    cv.circle(520, 80, 36, (255, 241, 200))
    cv.circle(536, 70, 32, (35, 32, 129))
    cv.polygon([(0, 280), (160, 230), (330, 270), (480, 220), (640, 260), (640, 360), (0, 360)], (49, 27, 146))
    cv.polygon([(0, 320), (200, 290), (420, 320), (640, 300), (640, 360), (0, 360)], (33, 20, 100))
    cv.save(img(name))


def story_cover(name, seed):
    cv = Canvas(200, 200)
    scene(cv, 200, 200, seed)
    cv.rounded(56, 70, 144, 160, 6, WHITE)
    cv.rect(98, 70, 102, 160, (200, 200, 210))
    cv.star(78, 110, 12, PALETTES[seed % len(PALETTES)][1])
    cv.circle(122, 110, 12, PALETTES[(seed + 1) % len(PALETTES)][1])
    cv.save(img(name))


# ---------------------------------------------------------------- storybook PDFs

def pdf_story(path, title, pages):
    """A small landscape PDF: one coloured scene and one English line per page."""
    objs = []

    def add(body):
        objs.append(body)
        return len(objs)

    font = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>")
    page_ids = []
    pages_id_placeholder = len(objs) + 1 + 2 * len(pages)
    for i, text in enumerate(pages):
        top, bottom = PALETTES[(i * 2 + len(title)) % len(PALETTES)]
        ops = []
        ops.append("%.3f %.3f %.3f rg 0 0 480 320 re f" % tuple(c / 255 for c in top))
        ops.append("%.3f %.3f %.3f rg 0 0 480 110 re f" % tuple(c / 255 for c in bottom))
        cx, cy, r = 240 + (i - 1) * 60, 180, 46
        k = 0.5523 * r
        ops.append("1 0.85 0.3 rg %.1f %.1f m %.1f %.1f %.1f %.1f %.1f %.1f c %.1f %.1f %.1f %.1f %.1f %.1f c "
                   "%.1f %.1f %.1f %.1f %.1f %.1f c %.1f %.1f %.1f %.1f %.1f %.1f c f" % (
                       cx + r, cy, cx + r, cy + k, cx + k, cy + r, cx, cy + r, cx - k, cy + r, cx - r, cy + k, cx - r, cy,
                       cx - r, cy - k, cx - k, cy - r, cx, cy - r, cx + k, cy - r, cx + r, cy - k, cx + r, cy))
        ops.append("1 1 1 rg BT /F1 20 Tf 30 50 Td (%s) Tj ET" % text.replace("(", "").replace(")", ""))
        ops.append("1 1 1 rg BT /F1 12 Tf 420 20 Td (%d / %d) Tj ET" % (i + 1, len(pages)))
        stream = "\n".join(ops).encode("latin-1")
        content = add(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        page_ids.append(add(("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 480 320] /Contents %d 0 R "
                             "/Resources << /Font << /F1 %d 0 R >> >> >>" % (pages_id_placeholder, content, font)).encode()))
    kids = " ".join("%d 0 R" % p for p in page_ids)
    pages_id = add(("<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, len(page_ids))).encode())
    assert pages_id == pages_id_placeholder
    info = add(("<< /Title (%s) /Producer (ZELKA demo service) >>" % title).encode("latin-1"))
    catalog = add(("<< /Type /Catalog /Pages %d 0 R >>" % pages_id).encode())
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for n, body in enumerate(objs, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, catalog, info, xref)
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- helpers

def base(path):
    return "{base}/assets/" + path


def yt_id():
    alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
    return "".join(rng.choice(alphabet) for _ in range(11))


def write_json(name, value):
    with open(os.path.join(DATA, name), "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


# Unix time stamps of the catalogue's "added" fields: fixed, spread over 2024-2025.
EPOCH_ADDED = 1704067200  # 2024-01-01 00:00:00 UTC


def added_stamp():
    return str(EPOCH_ADDED + rng.randrange(0, 500 * 86400))


# ---------------------------------------------------------------- live channels

LIVE_CATEGORIES = [
    ("1", "كرتون عربي", "ar"),
    ("2", "Cartoons", "en"),
    ("3", "قنوات تعليمية", "ar"),
    ("4", "Learning & Science", "en"),
    ("5", "أناشيد وأغاني", "ar"),
    ("6", "Nursery Rhymes", "en"),
    ("7", "قرآن وقصص للأطفال", "ar"),
    ("8", "Nature & Animals", "en"),
]

AR_PREFIX = ["قناة", "تلفزيون", "شاشة", "عالم", "بيت", "نادي"]
AR_WORDS = {
    "1": ["الكرتون", "المغامرات", "الأبطال", "الضحك", "الأصدقاء", "الرسوم", "الحكايات", "المرح", "النجوم", "الفرسان"],
    "3": ["العلوم", "الحروف", "الأرقام", "المعرفة", "الاكتشاف", "المدرسة", "الفضاء", "التجارب", "اللغة", "الذكاء"],
    "5": ["الأناشيد", "الطيور", "الفرح", "الأغاني", "البراعم", "الإيقاع", "الطفولة", "الألحان", "قوس قزح", "الأطفال"],
    "7": ["القرآن", "الأنبياء", "الهدى", "السيرة", "النور", "الأخلاق", "الإيمان", "الحكمة", "البركة", "السلام"],
}
EN_FIRST = {
    "2": ["Toon", "Giggle", "Bubble", "Cosmic", "Happy", "Silly", "Super", "Pixel", "Rocket", "Wonder"],
    "4": ["Brainy", "Lab", "Curious", "Little Minds", "Smart", "Discover", "Math", "Planet", "Clever", "Explorer"],
    "6": ["Lullaby", "Rhyme", "Tiny Tunes", "Sing-Along", "Cuddly", "Melody", "Jingle", "Sunny", "Twinkle", "Humming"],
    "8": ["Wild", "Jungle", "Ocean", "Safari", "Animal", "Forest", "Polar", "Birdie", "Reef", "Meadow"],
}
EN_SECOND = ["TV", "Channel", "Kids", "Junior", "World", "Box", "Club", "Zone", "Land", "Time"]
SUFFIXES = ["", "", "", " HD", " 2", " +1", " FHD"]

EPG_POOLS = {
    "1": [("مغامرات سندباد الصغير", "يبحر سندباد مع أصدقائه بحثاً عن جزيرة الكنوز."),
          ("رحلة النحلة نور", "نور تتعلم أن العمل مع الفريق أجمل من العمل وحدها."),
          ("أبطال الحي", "أطفال الحي ينظفون الحديقة ويكتشفون سراً قديماً."),
          ("القط مشمش", "مشمش يحاول اصطياد ظله في يوم مشمس."),
          ("حكايات جدتي", "الجدة تحكي حكاية الأمير الصغير والوردة."),
          ("فارس الصحراء", "فارس يساعد قافلة ضائعة على العودة إلى الواحة.")],
    "2": [("The Brave Little Kite", "A paper kite dreams of touching the clouds."),
          ("Robo and Pip", "Two robot friends fix the town's broken clock tower."),
          ("Dino Detectives", "The dinosaur team solves the case of the missing egg."),
          ("Pirate Pals", "Captain Lulu searches for the treasure of kindness."),
          ("Space Kittens", "Three kittens fly their rocket to the moon and back."),
          ("Muddy Puddles", "A rainy day becomes the best day ever.")],
    "3": [("أحرف وكلمات", "نتعلم حرف الباء وكلمات تبدأ به."),
          ("عالم الأرقام", "نعد من واحد إلى عشرة مع الفراشات الملونة."),
          ("تجربة اليوم", "كيف يطفو المركب؟ تجربة بسيطة في البيت."),
          ("كوكبنا الجميل", "رحلة إلى الغابات المطيرة وحيواناتها."),
          ("جسمي الرائع", "لماذا نحتاج إلى النوم والماء؟"),
          ("الفضاء الواسع", "نتعرف على الكواكب وترتيبها حول الشمس.")],
    "4": [("Counting with Coco", "Coco the parrot counts fruit at the market."),
          ("Why Is the Sky Blue?", "A simple look at light and colour."),
          ("Shapes Everywhere", "Circles, squares and triangles hiding at home."),
          ("Little Engineers", "Building a bridge from paper and tape."),
          ("The Water Cycle", "Follow a raindrop from the sea to the clouds."),
          ("Alphabet Adventure", "Letters A to F come alive.")],
    "5": [("أنشودة الصباح", "أنشودة جميلة لبداية يوم سعيد."),
          ("ماما يا ماما", "أغنية عن حب الأم وشكرها."),
          ("الحروف الهجائية", "نغني الحروف من الألف إلى الياء."),
          ("أنشودة الألوان", "الأحمر والأصفر والأزرق في أنشودة مرحة."),
          ("طيري يا عصفورة", "أنشودة عن العصافير والطبيعة."),
          ("أيام الأسبوع", "نحفظ أيام الأسبوع بالغناء.")],
    "6": [("Twinkle Time", "Classic rhymes for bedtime."),
          ("Wheels on the Bus", "Sing along as the bus goes round the town."),
          ("Old MacDonald's Farm", "Meet the animals and their sounds."),
          ("Five Little Ducks", "Counting song with the duck family."),
          ("Rain, Rain", "Songs for a rainy afternoon."),
          ("Head and Shoulders", "A song to move and dance.")],
    "7": [("قصص الأنبياء للأطفال", "قصة نبي الله يونس عليه السلام."),
          ("تلاوة وتعليم", "حفظ سورة الفاتحة مع التكرار."),
          ("أخلاق المسلم الصغير", "الصدق والأمانة في حياتنا اليومية."),
          ("من السيرة النبوية", "قصة الهجرة بأسلوب مبسط."),
          ("جزء عمّ المرتل", "تلاوة قصار السور للأطفال."),
          ("آداب الطعام", "نتعلم آداب الطعام بطريقة ممتعة.")],
    "8": [("Baby Animals", "Lion cubs learn to play in the savanna."),
          ("Under the Sea", "Colourful fish of the coral reef."),
          ("Birds of the World", "From tiny hummingbirds to huge eagles."),
          ("Polar Friends", "Penguins and seals on the ice."),
          ("Busy Bees", "How bees make honey."),
          ("Jungle Night", "Who wakes up when the sun goes down?")],
}


def make_live():
    categories = [{"category_id": cid, "category_name": name, "parent_id": 0} for cid, name, _ in LIVE_CATEGORIES]
    streams = []
    num = 0
    stream_id = 1000
    logo_count = 24
    for cid, _, lang in LIVE_CATEGORIES:
        names = set()
        while len(names) < 40:
            if lang == "ar":
                n = rng.choice(AR_PREFIX) + " " + rng.choice(AR_WORDS[cid]) + rng.choice(SUFFIXES)
            else:
                n = rng.choice(EN_FIRST[cid]) + " " + rng.choice(EN_SECOND) + rng.choice(SUFFIXES)
            names.add(n)
        for n in sorted(names):
            num += 1
            stream_id += rng.randrange(1, 4)
            has_logo = rng.random() > 0.1
            has_epg = rng.random() > 0.12
            streams.append({
                "num": num,
                "name": n,
                "stream_type": "live",
                "stream_id": stream_id,
                "stream_icon": base("logo-%02d.png" % (stream_id % logo_count + 1)) if has_logo else "",
                "epg_channel_id": ("ch%d.%s" % (stream_id, lang)) if has_epg else None,
                "added": added_stamp(),
                "is_adult": "0",
                "category_id": cid,
                "category_ids": [int(cid)],
                "custom_sid": "",
                "tv_archive": 0,
                "direct_source": "",
                "tv_archive_duration": 0,
            })
    rng.shuffle(streams)  # servers list channels in no particular order
    pools = {cid: [{"title": t, "description": d} for t, d in EPG_POOLS[cid]] for cid, _, _ in LIVE_CATEGORIES}
    langs = {cid: lang for cid, _, lang in LIVE_CATEGORIES}
    write_json("live.json", {"categories": categories, "streams": streams})
    write_json("epg.json", {"slot_minutes": 30, "category_language": langs, "pools": pools})
    return streams


# ---------------------------------------------------------------- movies and series

MOVIE_CATEGORIES = [("11", "أفلام كرتون مدبلجة"), ("12", "Animated Movies"), ("13", "أفلام عائلية"), ("14", "Family Adventures")]
SERIES_CATEGORIES = [("21", "مسلسلات كرتون"), ("22", "Animated Series"), ("23", "برامج تعليمية")]

AR_MOVIES = [
    ("رحلة إلى القمر", "مغامرة", "طفلان يبنيان صاروخاً من الكرتون ويحلمان بالوصول إلى القمر."),
    ("الفانوس السحري", "خيال", "فانوس قديم يحقق أمنيات الأطفال الطيبين فقط."),
    ("مملكة النمل", "مغامرة", "نملة صغيرة تنقذ مملكتها من الفيضان بفكرة ذكية."),
    ("سر الغابة الخضراء", "غموض", "أصدقاء الغابة يبحثون عن سبب اختفاء النهر."),
    ("الجمل الطائر", "كوميديا", "جمل يحلم بالطيران فيتعلم أن لكل كائن موهبته."),
    ("أميرة البحر", "خيال", "أميرة صغيرة تحمي الشعاب المرجانية من التلوث."),
    ("النسر الذهبي", "مغامرة", "صقر صغير يتعلم الطيران فوق جبال الحجاز."),
    ("مدينة الحلوى", "كوميديا", "مدينة كلها حلوى تواجه مشكلة الأسنان."),
    ("الروبوت الصغير", "خيال علمي", "روبوت يتعلم معنى الصداقة من طفلة في الحي."),
    ("كنز الجزيرة", "مغامرة", "خريطة قديمة تقود ثلاثة إخوة إلى كنز غير متوقع."),
    ("بطل الحي", "عائلي", "فتى يساعد جيرانه فيصبح بطل الحي الحقيقي."),
    ("العصفور والشتاء", "دراما", "عصفور يبحث عن بيت دافئ قبل قدوم الشتاء."),
    ("قطار الأحلام", "خيال", "قطار ليلي يأخذ الأطفال إلى أحلامهم الجميلة."),
    ("الأرنب الشجاع", "مغامرة", "أرنب خجول يواجه الثعلب لحماية أصدقائه."),
    ("سفينة الصحراء", "مغامرة", "رحلة قافلة عبر الصحراء على ظهور الجمال."),
    ("عائلة الدببة", "عائلي", "عائلة من الدببة تنتقل إلى بيت جديد في المدينة."),
    ("نجمة الليل", "خيال", "نجمة تسقط من السماء وتحتاج مساعدة للعودة."),
    ("مخترع صغير", "خيال علمي", "طفلة تخترع آلة لتنظيف الشاطئ."),
    ("حديقة الحيوان", "كوميديا", "ليلة مرحة تهرب فيها الحيوانات من أقفاصها."),
    ("الفارس والتنين", "مغامرة", "فارس صغير يكتشف أن التنين يحتاج صديقاً."),
]
EXTRA_MOVIE = "مُغَامَرَاتُ الفَضَاءِ"
EXTRA_PLOT = "رواد فضاء صغار يزورون الكواكب ويتعلمون أسماءها."
EN_MOVIES = [
    ("The Little Lantern", "Adventure", "A tiny lantern lights the way home for a lost fox."),
    ("Cloud Castle", "Fantasy", "Two sisters climb a beanstalk to a castle made of clouds."),
    ("Robo Buddies", "Science Fiction", "A boy and his homemade robot enter the school science fair."),
    ("Penguin Parade", "Comedy", "A penguin who cannot swim finds another way to shine."),
    ("The Paper Boat", "Adventure", "A paper boat sails through the city after the rain."),
    ("Starlight Train", "Fantasy", "A midnight train collects the dreams of sleeping children."),
    ("Jungle Jam", "Musical", "The animals of the jungle start a band."),
    ("Captain Crumbs", "Comedy", "A pirate mouse hunts for the legendary cheese island."),
    ("The Kind Giant", "Family", "A giant who is afraid of mice befriends a village."),
    ("Ocean Heart", "Adventure", "A young turtle swims across the ocean to find her family."),
    ("Snow Day", "Family", "Friends build the biggest snowman the town has ever seen."),
    ("The Lost Balloon", "Drama", "A red balloon floats across the world looking for its girl."),
    ("Moon Bunny", "Fantasy", "A bunny on the moon makes rice cakes for the stars."),
    ("Tiny Heroes", "Action", "Ants, bees and ladybugs team up to save the garden."),
    ("The Magic Paintbrush", "Fantasy", "Everything a boy paints comes to life."),
    ("Desert Stars", "Adventure", "A camel and a fennec fox cross the desert by starlight."),
    ("Sir Woofington", "Comedy", "A clumsy dog dreams of becoming a royal knight."),
    ("The Clockmaker's Gift", "Family", "An old clockmaker builds a clock that can stop time."),
    ("Rainbow Choir", "Musical", "Colours go missing and a choir of kids sings them back."),
    ("Owl School", "Comedy", "A young owl who loves the daytime starts night school."),
]
AR_SERIES = [
    ("مغامرات سلمى وسليم", "مغامرة", "أخوان يكتشفان كل يوم مغامرة جديدة في حيّهما."),
    ("حكايات كليلة ودمنة", "حكايات", "حكايات الحيوانات الحكيمة بأسلوب مبسط للأطفال."),
    ("عالم الحروف", "تعليمي", "الحروف العربية تتحول إلى شخصيات مرحة."),
    ("الكابتن نبيل", "رياضة", "فريق كرة قدم صغير يتعلم الروح الرياضية."),
    ("بيت الجدة", "عائلي", "أحفاد يقضون الصيف عند جدتهم في القرية."),
    ("أصدقاء البحر", "مغامرة", "سمكة صغيرة وأصدقاؤها يستكشفون أعماق البحر."),
    ("مختبر العلوم", "تعليمي", "تجارب علمية بسيطة يمكن تطبيقها في البيت."),
    ("قصص الأنبياء", "ديني", "قصص الأنبياء مروية للأطفال بالرسوم المتحركة."),
]
EN_SERIES = [
    ("Pip and the Pixels", "Adventure", "Pip jumps into a video game world each episode."),
    ("Bedtime Bears", "Family", "Three bears and their calm bedtime routines."),
    ("Super Veggies", "Comedy", "Vegetables with super powers fight the Sugar Gang."),
    ("Tiny Builders", "Learning", "Little diggers and cranes build something new every day."),
    ("The Moon Club", "Fantasy", "A club of kids who meet on the moon at night."),
    ("Ocean Rangers", "Adventure", "Young rangers protect sea creatures around the world."),
    ("Number Town", "Learning", "Every house in Number Town has a counting puzzle."),
]

DIRECTORS = ["سامي الحربي", "Laura Bennett", "منى الخطيب", "Kenji Ito", "عمر القحطاني", "Nadia Rossi", "خالد السعدي", "Peter Lund"]
CAST_NAMES = ["ليلى حسن", "يوسف المصري", "Emma Clarke", "Noah Patel", "سارة العتيبي", "Liam Brooks", "هدى سالم", "Oliver Hale",
              "ريم عبدالله", "Mia Chen", "فيصل الزهراني", "Ava Moreno", "جود الشمري", "Lucas Weber", "نورة القاسم", "Zoe Park"]
CHARACTERS_AR = ["البطل", "الصديق الوفي", "الجدة", "القط", "القائد", "الساحر", "الأميرة", "الروبوت"]
CHARACTERS_EN = ["Hero", "Best Friend", "Grandma", "The Cat", "Captain", "Wizard", "Princess", "Robot"]


def duration_text(secs):
    return "%02d:%02d:%02d" % (secs // 3600, secs // 60 % 60, secs % 60)


def video_probe(ext):
    return {
        "index": 0, "codec_name": "h264", "codec_long_name": "H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10",
        "profile": "High", "codec_type": "video", "codec_time_base": "1/50", "codec_tag_string": "avc1" if ext == "mp4" else "[0][0][0][0]",
        "codec_tag": "0x31637661" if ext == "mp4" else "0x0000", "width": 320, "height": 180, "coded_width": 320,
        "coded_height": 180, "has_b_frames": 2, "sample_aspect_ratio": "1:1", "display_aspect_ratio": "16:9",
        "pix_fmt": "yuv420p", "level": 12, "color_range": "tv", "color_space": "bt709", "color_transfer": "bt709",
        "color_primaries": "bt709", "chroma_location": "left", "refs": 1, "is_avc": "true", "nal_length_size": "4",
        "r_frame_rate": "25/1", "avg_frame_rate": "25/1", "time_base": "1/12800", "start_pts": 0, "start_time": "0.000000",
        "duration_ts": CLIP_SECONDS * 12800, "duration": "%d.000000" % CLIP_SECONDS, "bit_rate": "180000",
        "bits_per_raw_sample": "8", "nb_frames": str(CLIP_SECONDS * 25),
        "tags": {"language": "und", "handler_name": "VideoHandler"},
    }


def make_cast(is_ar):
    people = rng.sample(range(len(CAST_NAMES)), rng.randrange(3, 7))
    cast = []
    for k, p in enumerate(people):
        cast.append({
            "name": CAST_NAMES[p],
            "character_ar": CHARACTERS_AR[k % len(CHARACTERS_AR)],
            "character_en": CHARACTERS_EN[k % len(CHARACTERS_EN)],
            "photo_url": base("cast-%02d.png" % (p % 10 + 1)) if rng.random() > 0.15 else None,
        })
    return cast


def make_movies(credits):
    categories = [{"category_id": cid, "category_name": n, "parent_id": 0} for cid, n in MOVIE_CATEGORIES]
    streams, info = [], {}
    entries = [(t, g, p, True) for t, g, p in AR_MOVIES] + [(t, g, p, False) for t, g, p in EN_MOVIES]
    rng.shuffle(entries)
    for k, (title, genre, plot, is_ar) in enumerate(entries):
        sid = 20001 + k * 3
        cid = rng.choice(["11", "13"] if is_ar else ["12", "14"])
        year = rng.randrange(2012, 2026)
        ext = "mkv" if k % 5 == 4 else "mp4"
        rating = round(rng.uniform(5.5, 9.3), 1)
        trailer = yt_id()
        stamp = added_stamp()
        poster_name = "poster-m%02d.png" % (k + 1)
        backdrops = [base("backdrop-%02d.png" % ((k + j) % 8 + 1)) for j in range(2)]
        streams.append({
            "num": k + 1, "name": title, "title": title, "stream_type": "movie", "stream_id": sid,
            "stream_icon": base(poster_name) if k != 7 else None,  # one movie without a poster
            "rating": str(rating), "rating_5based": round(rating / 2, 1), "added": stamp, "is_adult": 0,
            "category_id": cid, "category_ids": [int(cid)], "container_extension": ext,
            "custom_sid": None, "direct_source": "",
        })
        cast = make_cast(is_ar)
        info[str(sid)] = {
            "info": {
                "kinopoisk_url": "", "tmdb_id": str(100000 + k * 17), "name": title, "o_name": title,
                "cover_big": base(poster_name), "movie_image": base(poster_name),
                "releasedate": "%d-%02d-%02d" % (year, rng.randrange(1, 13), rng.randrange(1, 28)),
                "episode_run_time": 0, "youtube_trailer": trailer, "director": rng.choice(DIRECTORS),
                "actors": ", ".join(c["name"] for c in cast), "cast": ", ".join(c["name"] for c in cast),
                "description": plot, "plot": plot, "age": "", "mpaa_rating": "G", "rating_count_kinopoisk": 0,
                "country": "السعودية" if is_ar else "United Kingdom", "genre": genre,
                "backdrop_path": backdrops, "duration_secs": CLIP_SECONDS, "duration": duration_text(CLIP_SECONDS),
                "video": video_probe(ext) if k % 6 else [],  # some servers send an empty probe list
                "audio": {"index": 1, "codec_name": "aac", "channels": 1, "tags": {"language": "ara"}},
                "bitrate": 276, "rating": str(rating),
            },
            "movie_data": {
                "stream_id": sid, "name": title, "added": stamp, "category_id": cid, "category_ids": [int(cid)],
                "container_extension": ext, "custom_sid": None, "direct_source": "",
            },
        }
        if k % 9 != 8:  # a few titles the cast lookup does not know
            credits.append(credit_entry("movie", title, plot, genre, rating, cast, is_ar))
    # One more, after the rest so that nothing above changes: an Arabic title written with its
    # vowel marks, which a search typed without them finds.
    extra_id = 20001 + len(entries) * 3
    extra = dict(streams[0], num=len(entries) + 1, name=EXTRA_MOVIE, title=EXTRA_MOVIE, stream_id=extra_id,
                 stream_icon=base("poster-m03.png"), added=str(EPOCH_ADDED), category_id="11", category_ids=[11],
                 container_extension="mp4")
    extra_info = json.loads(json.dumps(info[str(streams[0]["stream_id"])]))
    extra_info["info"].update({"name": EXTRA_MOVIE, "o_name": EXTRA_MOVIE, "description": EXTRA_PLOT, "plot": EXTRA_PLOT,
                               "cover_big": base("poster-m03.png"), "movie_image": base("poster-m03.png"),
                               "genre": "مغامرة", "country": "السعودية"})
    extra_info["movie_data"].update({"stream_id": extra_id, "name": EXTRA_MOVIE, "added": str(EPOCH_ADDED),
                                     "category_id": "11", "category_ids": [11], "container_extension": "mp4"})
    write_json("vod.json", {"categories": categories, "streams": streams + [extra],
                            "details": dict(info, **{str(extra_id): extra_info})})
    return streams


EPISODE_WORDS_AR = ["البداية", "الصديق الجديد", "يوم ممطر", "الرحلة", "السر", "المفاجأة", "المسابقة", "العودة"]
EPISODE_WORDS_EN = ["The Beginning", "A New Friend", "Rainy Day", "The Trip", "The Secret", "The Surprise", "The Contest", "Home Again"]


def make_series(credits):
    categories = [{"category_id": cid, "category_name": n, "parent_id": 0} for cid, n in SERIES_CATEGORIES]
    listing, details = [], {}
    entries = [(t, g, p, True) for t, g, p in AR_SERIES] + [(t, g, p, False) for t, g, p in EN_SERIES]
    rng.shuffle(entries)
    episode_id = 40001
    for k, (title, genre, plot, is_ar) in enumerate(entries):
        series_id = 301 + k * 2
        cid = "23" if genre in ("تعليمي", "Learning") else ("21" if is_ar else "22")
        year = rng.randrange(2014, 2026)
        rating = round(rng.uniform(6.0, 9.5), 1)
        cover = base("poster-s%02d.png" % (k + 1))
        backdrops = [base("backdrop-%02d.png" % ((k * 3) % 8 + 1))]
        trailer = yt_id() if k % 4 else None
        release = "%d-%02d-%02d" % (year, rng.randrange(1, 13), rng.randrange(1, 28))
        director = rng.choice(DIRECTORS)
        cast = make_cast(is_ar)
        cast_text = ", ".join(c["name"] for c in cast)
        last_modified = added_stamp()
        listing.append({
            "num": k + 1, "name": title, "title": title, "year": str(year), "stream_type": "series",
            "series_id": series_id, "cover": cover if k != 5 else "",  # one series without a cover
            "plot": plot, "cast": cast_text, "director": director, "genre": genre, "release_date": release,
            "releaseDate": release, "last_modified": last_modified, "rating": str(rating),
            "rating_5based": round(rating / 2, 1), "backdrop_path": backdrops, "youtube_trailer": trailer or "",
            "tmdb": str(200000 + k * 11), "episode_run_time": "1", "category_id": cid, "category_ids": [int(cid)],
        })
        season_count = 1 + k % 3
        seasons, episodes = [], {}
        words = EPISODE_WORDS_AR if is_ar else EPISODE_WORDS_EN
        for s in range(1, season_count + 1):
            count = rng.randrange(3, 7)
            season_name = ("الموسم %d" if is_ar else "Season %d") % s
            seasons.append({
                "air_date": "%d-%02d-01" % (year + s - 1, rng.randrange(1, 13)), "episode_count": count,
                "id": series_id * 10 + s, "name": season_name, "overview": "",
                "season_number": s,
                "cover": base("backdrop-%02d.png" % ((k + s) % 8 + 1)) if s == 2 else None,
                "cover_big": None,
            })
            eps = []
            for e in range(1, count + 1):
                word = words[(e - 1) % len(words)]
                ext = "mkv" if (k + e) % 7 == 0 else "mp4"
                eps.append({
                    "id": str(episode_id), "episode_num": e,
                    "title": "%s - S%02dE%02d - %s" % (title, s, e, word), "container_extension": ext,
                    "info": {
                        "tmdb_id": 0, "releasedate": "%d-%02d-%02d" % (year + s - 1, (e % 12) + 1, 10),
                        "plot": (plot if e == 1 else None), "duration_secs": CLIP_SECONDS,
                        "duration": duration_text(CLIP_SECONDS),
                        "movie_image": base("backdrop-%02d.png" % ((k + e) % 8 + 1)) if e % 3 else "",
                        "video": [], "audio": [], "bitrate": 276, "rating": str(rating), "name": word,
                        "season": str(s),
                    } if e != 2 else [],  # some servers send an empty info list
                    "custom_sid": "", "added": added_stamp(), "season": s, "direct_source": "",
                })
                episode_id += 1
            episodes[str(s)] = eps
        if k % 4 == 3:
            seasons = []  # servers often leave the season list empty
        details[str(series_id)] = {
            "seasons": seasons,
            "info": {
                "name": title, "cover": cover, "plot": plot, "cast": cast_text, "director": director, "genre": genre,
                "releaseDate": release, "last_modified": last_modified, "rating": str(rating),
                "rating_5based": round(rating / 2, 1), "backdrop_path": backdrops, "youtube_trailer": trailer,
                "episode_run_time": "1", "category_id": cid,
            },
            "episodes": episodes,
        }
        if k % 6 != 5:
            credits.append(credit_entry("tv", title, plot, genre, rating, cast, is_ar))
    write_json("series.json", {"categories": categories, "series": listing, "details": details})
    return listing


GENRE_EN = {"مغامرة": "Adventure", "خيال": "Fantasy", "غموض": "Mystery", "كوميديا": "Comedy", "خيال علمي": "Science Fiction",
            "عائلي": "Family", "دراما": "Drama", "حكايات": "Fables", "تعليمي": "Learning", "رياضة": "Sport", "ديني": "Faith"}
GENRE_AR = {v: k for k, v in GENRE_EN.items()}
GENRE_AR.update({"Musical": "موسيقي", "Action": "حركة", "Animation": "رسوم متحركة"})


def credit_entry(kind, title, plot, genre, rating, cast, is_ar):
    g_en = GENRE_EN.get(genre, genre)
    g_ar = GENRE_AR.get(genre, genre)
    return {
        "type": kind, "title": title,
        "overview": {"ar": plot if is_ar else "", "en": plot if not is_ar else ""},
        "genres": {"ar": [g_ar, "رسوم متحركة"], "en": [g_en, "Animation"]},
        "vote_average": round(rating - 0.3, 1) if rating > 6 else 7,
        "cast": cast,
    }


# ---------------------------------------------------------------- posts

def make_posts(movies, series):
    posts = []
    picks = [(m["name"], "movie") for m in rng.sample(movies, 12)] + [(s["name"], "series") for s in rng.sample(series, 8)]
    rng.shuffle(picks)
    minutes = 25
    for k, (title, kind) in enumerate(picks):
        if kind == "movie":
            ptype = rng.choice(["🎬 أفلام جديدة", "أفلام كرتون", "افلام عائلية"])
            text = "تمت إضافة الفيلم «%s» إلى مكتبة الأفلام. مشاهدة ممتعة!" % title
        else:
            ptype = rng.choice(["📺 مسلسلات جديدة", "يعرض الآن", "يعرض الان - مسلسلات"])
            text = "حلقات جديدة من «%s» متاحة الآن في قسم المسلسلات." % title
        photo = base("poster-m%02d.png" % (k % 40 + 1)) if kind == "movie" else base("backdrop-%02d.png" % (k % 8 + 1))
        posts.append({
            "id": 9100 + k, "title": title, "text": text, "type": ptype,
            "photo": photo if k != 4 else None,
            "minutes_ago": minutes,
            "url": "https://t.me/zelka_demo/%d" % (9100 + k),
        })
        minutes += rng.randrange(60, 420)  # the last ones fall outside the three-day window
    posts.append({"id": 9199, "title": "مرحباً بكم في زيلكا", "text": "تابعوا هذه القناة لمعرفة أحدث الإضافات.",
                  "type": None, "photo": None, "minutes_ago": 60 * 24 * 9, "url": None})
    write_json("posts.json", {"posts": posts})


# ---------------------------------------------------------------- family, device, YouTube

YT_CHANNELS = [
    ("UCk8DemoAnasheedKids01", "أناشيد الروضة", "ar", "أناشيد تعليمية للأطفال الصغار."),
    ("UCk8DemoScienceLab0002", "Little Science Lab", "en", "Simple science experiments for curious kids."),
    ("UCk8DemoQuranKids00003", "قرآن للصغار", "ar", "تعليم قصار السور بالتكرار والصور."),
    ("UCk8DemoStoryTime00004", "Story Time Corner", "en", "Picture books read aloud every week."),
]
YT_TITLES_AR = ["أنشودة الحروف", "تعلم الألوان", "قصة الأرنب والسلحفاة", "أنشودة الوضوء", "أيام الأسبوع", "الأرقام من ١ إلى ١٠",
                "سورة الفاتحة", "سورة الإخلاص", "أنشودة الفواكه", "حيوانات المزرعة", "أنشودة الصباح", "رحلة إلى الشاطئ"]
YT_TITLES_EN = ["Volcano in a Jar", "Why Do Leaves Change Colour?", "Paper Caterpillar Craft", "Floating Eggs",
                "Rainbow in a Glass", "Magnets for Kids", "The Forest Monster Read Aloud", "Bedtime Story: The Moon",
                "Counting Stars", "Paper Rockets", "How Plants Drink", "Shadow Puppets"]


def make_youtube():
    channels = {}
    for n, (cid, title, lang, _) in enumerate(YT_CHANNELS):
        titles = YT_TITLES_AR if lang == "ar" else YT_TITLES_EN
        videos = []
        for k in range(rng.randrange(14, 22)):
            year = 2025 - (k * 3 // 14)
            month, day = 12 - (k % 12), rng.randrange(1, 28)
            videos.append({
                "video_id": yt_id(),
                "title": "%s %s" % (titles[k % len(titles)], "" if k < len(titles) else ("(%d)" % (k // len(titles) + 1))),
                "thumbnail_url": base("thumb-%02d.png" % ((n * 5 + k) % 12 + 1)),
                "published_at": "%d-%02d-%02dT%02d:00:00Z" % (year, month, day, rng.randrange(8, 20)),
            })
        for v in videos:
            v["title"] = v["title"].strip()
        channels[cid] = videos
    # The newest story is the one video id the tests' stand-in of the YouTube player can play, so a
    # walk through the demo reaches a video that runs. Added after the others so their ids stay.
    channels["UCk8DemoStoryTime00004"].insert(0, {
        "video_id": "standInClip",
        "title": "Pip's Bedtime Story",
        "thumbnail_url": base("thumb-06.png"),
        "published_at": "2025-12-12T18:00:00Z",
    })
    write_json("youtube.json", {"channels": channels})


def yt_channel(i):
    cid, title, lang, desc = YT_CHANNELS[i]
    return {"youtube_id": cid, "title": title, "profile_image_url": base("yt-%d.png" % (i + 1)),
            "banner_image_url": base("banner-%d.png" % (i + 1)) if i != 3 else None, "language": lang, "description": desc}


def badge(label, label_en, color, icon):
    return {"label": label, "label_en": label_en, "color": color, "icon": icon}


def make_family():
    games = [
        {"id": 1, "key": "memory_match", "name_ar": "لعبة الذاكرة", "name_en": "Memory Match",
         "description_ar": "اقلب البطاقات وابحث عن الصور المتشابهة.", "description_en": "Turn the cards and find the matching pictures.",
         "icon_url": base("game-memory.png"), "card_back_image_url": base("card-back.png"),
         "match_image_urls": [base("match-%s.png" % k) for k in MATCH_KINDS]},
        {"id": 2, "key": "letters_match", "name_ar": "طابق الحروف", "name_en": "Letters Match",
         "description_ar": "طابق الحروف العربية المتشابهة.", "description_en": "Match the Arabic letters.",
         "icon_url": base("game-letters.png"), "card_back_image_url": base("card-back.png"), "match_image_urls": []},
    ]
    stories = [
        {"id": 1, "title": "القمر والنجمة", "cover_image_url": base("story-1.png"), "pdf_url": base("books/story-1.pdf")},
        {"id": 2, "title": "The Brave Little Kite", "cover_image_url": base("story-2.png"), "pdf_url": base("books/story-2.pdf")},
        {"id": 3, "title": "رحلة السمكة", "cover_image_url": None, "pdf_url": base("books/story-3.pdf")},
    ]
    yusuf = {
        "id": 12, "name": "يوسف", "avatar_url": base("avatar-yusuf.png"), "has_pin": True, "pin": "1234",
        "can_close_app": True, "ui_language": "ar_SA", "hidden_features": [], "session_seconds_remaining": 2700,
        "blocked_message": None, "birthdate": "03-21",
        "motivation": {
            "points": 140, "current_stage": 3,
            "current_reward": {"name_ar": "رحلة إلى الحديقة", "name_en": "Trip to the park", "image_url": base("reward-gift.png"), "points_remaining": 0},
            "next_reward": {"name_ar": "دراجة جديدة", "name_en": "A new bike", "image_url": base("reward-bike.png"), "points_remaining": 60},
            "badges": {
                "current": [badge("نجم القراءة", "Reading Star", "#FFB300", "star"), badge("بطل الألعاب", "Game Champion", "#43A047", "trophy"),
                            badge("ملك الأناشيد", "Song King", "#8E24AA", "crown")],
                "previous": [badge("المستكشف", "Explorer", "#1E88E5", "medal"), badge("جوهرة الأسبوع", "Gem of the Week", "#E53935", "gem")],
            },
        },
        "games": games, "stories": stories,
        "youtube_channels": [yt_channel(0), yt_channel(1), yt_channel(2)],
        "adhkar_reminders": {
            "morning": {"time": "07:00", "allow_early_close": True, "video_id": yt_id()},
            "evening": {"time": "17:30", "allow_early_close": True, "video_id": yt_id()},
        },
        "prayer_reminder": {
            "lock_minutes": 2, "prayers": ["fajr", "dhuhr", "asr", "maghrib", "isha"],
            "times": {"fajr": "04:35", "dhuhr": "12:05", "asr": "15:25", "maghrib": "18:10", "isha": "19:40"},
        },
        "pusher": {"channel": "private-family-member.12"},
    }
    lina = {
        "id": 17, "name": "Lina", "avatar_url": base("avatar-lina.png"), "has_pin": False,
        "can_close_app": False, "ui_language": "en_US", "hidden_features": ["movies", "series", "games"],
        "session_seconds_remaining": None, "blocked_message": None, "birthdate": "11-02",
        "motivation": {
            "points": 35, "current_stage": 1,
            "current_reward": {"name_ar": "آيس كريم", "name_en": "", "image_url": base("reward-gift.png"), "points_remaining": None},
            "next_reward": None,
            "badges": {"current": [badge("الرسامة الصغيرة", "Little Artist", "#F06292", "star")], "previous": None},
        },
        "games": [games[1]], "stories": [stories[1], stories[2]],
        "youtube_channels": [yt_channel(1), yt_channel(3)],
        "adhkar_reminders": None, "prayer_reminder": None, "pusher": None,
    }
    write_json("family.json", {"auto_launch_on_tv_start": False, "family_members": [yusuf, lina]})


def make_device():
    write_json("device.json", {
        "pairing_code": "ZELKA1",
        "device_lock_pin": "0000",
        "identity": {
            "device_id": 501, "device_label": "شاشة الصالة", "device_avatar_url": base("device-tv.png"),
            "owner_name": "أحمد المصري", "pin_enabled": False, "pusher_key": None, "pusher_cluster": None,
        },
        "iptv": {"username": "zelkademo", "password": "kids2025", "valid_days": 180, "created_at": "1704067200",
                 "max_connections": "2", "timezone": "Asia/Riyadh"},
        "auth_background": base("auth-background.png"),
    })


def make_messages():
    write_json("messages.json", {
        "pairing_code_invalid": {"ar": "رمز الربط غير صحيح أو انتهت صلاحيته.", "en": "The pairing code is invalid or has expired."},
        "pairing_code_required": {"ar": "يرجى إدخال رمز الربط.", "en": "Please enter the pairing code."},
        "unauthenticated": {"ar": "الجهاز غير مرتبط. يرجى ربط الجهاز من جديد.", "en": "Unauthenticated."},
        "device_deactivated": {"ar": "تم إلغاء ربط الجهاز.", "en": "The device has been unlinked."},
        "member_not_found": {"ar": "لم يتم العثور على الطفل.", "en": "Child profile not found."},
        "member_blocked": {"ar": "هذا الحساب موقوف حالياً.", "en": "This profile is blocked for now."},
        "pin_required": {"ar": "يرجى إدخال الرمز السري.", "en": "Please enter the PIN."},
        "pin_invalid": {"ar": "الرمز السري غير صحيح.", "en": "The PIN is incorrect."},
        "device_pin_invalid": {"ar": "رمز قفل الجهاز غير صحيح.", "en": "The device lock PIN is incorrect."},
        "section_invalid": {"ar": "القسم غير معروف.", "en": "Unknown section."},
        "channel_not_found": {"ar": "القناة غير موجودة.", "en": "Channel not found."},
        "invalid_request": {"ar": "الطلب غير صالح.", "en": "The request is invalid."},
        "title_required": {"ar": "العنوان مطلوب.", "en": "The title is required."},
        "not_found": {"ar": "غير موجود.", "en": "Not found."},
    })


MATCH_KINDS = ["apple", "star", "heart", "moon", "sun", "fish", "flower", "house"]


def make_pictures():
    os.makedirs(IMAGES, exist_ok=True)
    os.makedirs(BOOKS, exist_ok=True)
    for i in range(40):
        poster("poster-m%02d.png" % (i + 1), i)
    for i in range(15):
        poster("poster-s%02d.png" % (i + 1), i + 41)
    for i in range(8):
        wide("backdrop-%02d.png" % (i + 1), i + 60, 480, 270)
    for i in range(12):
        wide("thumb-%02d.png" % (i + 1), i + 80, 320, 180, play=True)
    for i in range(4):
        wide("banner-%d.png" % (i + 1), i + 100, 640, 160)
        logo("yt-%d.png" % (i + 1), i + 5)
    for i in range(24):
        logo("logo-%02d.png" % (i + 1), i)
    for i in range(10):
        person("cast-%02d.png" % (i + 1), i)
    for k in MATCH_KINDS:
        match_picture("match-%s.png" % k, k)
    avatar_child("avatar-yusuf.png", (179, 229, 252), (78, 52, 46), False)
    avatar_child("avatar-lina.png", (255, 224, 178), (109, 76, 65), True)
    device_tv("device-tv.png")
    card_back("card-back.png")
    game_icon("game-memory.png", False)
    game_icon("game-letters.png", True)
    gift("reward-gift.png", (229, 57, 53))
    bike("reward-bike.png")
    auth_background("auth-background.png")
    for i in range(3):
        story_cover("story-%d.png" % (i + 1), i + 120)
    pdf_story(os.path.join(BOOKS, "story-1.pdf"), "The Moon and the Star",
              ["The moon was lonely in the sky.", "A little star came to say hello.", "They played all night long.", "Now they are best friends."])
    pdf_story(os.path.join(BOOKS, "story-2.pdf"), "The Brave Little Kite",
              ["A paper kite lived on a shelf.", "One windy day it flew out.", "It touched the clouds!", "Then it came home to rest."])
    pdf_story(os.path.join(BOOKS, "story-3.pdf"), "The Fish Journey",
              ["A small fish left the reef.", "It met a kind old turtle.", "Together they found the way back."])


def make_media_map():
    write_json("media.json", {
        "clip_seconds": CLIP_SECONDS,
        "live": ["demo-live.mp4", "demo-a.mp4", "demo-b.mp4"],
        "by_extension": {"mp4": ["demo-a.mp4", "demo-b.mp4"], "mkv": ["demo-c.mkv"]},
    })


def main():
    os.makedirs(DATA, exist_ok=True)
    make_pictures()
    credits = []
    make_live()
    movies = make_movies(credits)
    series = make_series(credits)
    write_json("credits.json", {"credits": credits})
    make_posts(movies, series)
    make_youtube()
    make_family()
    make_device()
    make_messages()
    make_media_map()


if __name__ == "__main__":
    main()
