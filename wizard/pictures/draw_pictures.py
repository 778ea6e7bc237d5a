#!/usr/bin/python3
"""Draws the wizard's seven step pictures (120 x 238 PNG) into this folder."""
import math
import struct
import zlib

W, H = 120, 238


class Canvas:
    def __init__(self, top, bottom):
        self.px = []
        for y in range(H):
            t = y / (H - 1)
            c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.px.append([c] * W)

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c, w=1):
        self.rect(x0, y0, x1, y0 + w, c)
        self.rect(x0, y1 - w, x1, y1, c)
        self.rect(x0, y0, x0 + w, y1, c)
        self.rect(x1 - w, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(round(a), round(b) + 1):
                    self.put(x, y, c)

    def save(self, name):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(name, "wb") as f:
            f.write(png)


NAVY, WHITE, GOLD, GREY, DARK = (20, 40, 110), (250, 250, 245), (235, 190, 40), (170, 175, 185), (40, 40, 50)


def star(c, cx, cy, r, colour):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((round(cx + rr * math.cos(a)), round(cy + rr * math.sin(a))))
    c.polygon(pts, colour)


def wizard():
    c = Canvas((30, 30, 120), (90, 60, 170))
    c.polygon([(60, 40), (25, 170), (95, 170)], NAVY)
    c.rect(15, 170, 105, 182, NAVY)
    for cx, cy, r in ((58, 100, 12), (30, 60, 7), (92, 75, 8), (80, 205, 9)):
        star(c, cx, cy, r, GOLD)
    return c


def customers():
    c = Canvas((200, 225, 250), (90, 140, 200))
    for cx, cy, col in ((38, 95, (200, 80, 60)), (82, 95, (60, 120, 70)), (60, 150, NAVY)):
        c.disc(cx, cy - 22, 13, (240, 200, 170))
        c.polygon([(cx - 22, cy + 28), (cx - 16, cy - 6), (cx + 16, cy - 6), (cx + 22, cy + 28)], col)
    return c


def products():
    c = Canvas((245, 235, 210), (190, 150, 100))
    for x, y, w, h in ((15, 150, 50, 45), (60, 150, 45, 45), (35, 105, 50, 45), (45, 60, 30, 45)):
        c.rect(x, y, x + w, y + h, (200, 150, 80))
        c.frame(x, y, x + w, y + h, (120, 80, 30), 2)
        c.rect(x + w // 2 - 3, y, x + w // 2 + 3, y + h, (230, 210, 150))
    return c


def desktop():
    c = Canvas((220, 235, 230), (120, 160, 150))
    c.rect(12, 60, 108, 135, DARK)
    c.rect(18, 66, 102, 129, (70, 130, 200))
    c.rect(52, 135, 68, 155, GREY)
    c.rect(30, 155, 90, 162, GREY)
    c.rect(15, 175, 105, 195, (210, 210, 215))
    c.frame(15, 175, 105, 195, DARK)
    return c


def calculate():
    c = Canvas((235, 235, 240), (150, 155, 170))
    c.rect(20, 40, 100, 200, DARK)
    c.rect(28, 50, 92, 75, (170, 200, 160))
    for row in range(4):
        for col in range(4):
            x, y = 28 + col * 17, 88 + row * 27
            c.rect(x, y, x + 13, y + 20, GOLD if col == 3 else GREY)
    return c


def basic():
    c = Canvas((230, 245, 225), (100, 150, 90))
    for i, y in enumerate(range(190, 90, -14)):
        c.disc(45, y, 22, (200 - i * 5, 160, 40))
        c.frame(23, y - 1, 67, y + 1, (150, 110, 20))
    c.rect(70, 120, 108, 200, (90, 170, 90))
    c.frame(70, 120, 108, 200, (30, 90, 30), 2)
    return c


def invoice():
    c = Canvas((230, 230, 235), (160, 165, 185))
    c.rect(18, 30, 102, 210, WHITE)
    c.frame(18, 30, 102, 210, DARK)
    c.rect(26, 40, 70, 48, NAVY)
    for y in range(62, 170, 12):
        c.rect(26, y, 94, y + 3, GREY)
    c.rect(60, 182, 94, 192, (200, 40, 40))
    return c


for name, draw in (("wizard", wizard), ("customers", customers), ("products", products),
                   ("desktop", desktop), ("calculate", calculate), ("basic", basic),
                   ("invoice", invoice)):
    draw().save(name + ".png")
