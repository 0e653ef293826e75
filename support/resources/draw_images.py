#!/usr/bin/python3
"""Draws the program's built-in pictures and writes them as XPM tables.

The pictures are simple pixel drawings made here; each set becomes one C++
source file (<Set>Images.cpp) in the folder given, which the build compiles into
the resources library:  python3 support/resources/draw_images.py OUTDIR
With KAVEL_SHEET=file.png set, it also writes a contact sheet for reviewing.
"""
import os
import sys

PALETTE = {
    '.': 'None',
    'k': '#000000', 'w': '#FFFFFF', 'g': '#808080', 'l': '#C0C0C0',
    'L': '#C3C3C3', 'd': '#404040', 'v': '#606060', 'u': '#A0A0A0',
    'h': '#E0E0E0', 'p': '#F8F8F8',
    'r': '#FF0000', 'R': '#ED1C24', 'q': '#A00000',
    'G': '#008200', 'H': '#008000', 'B': '#00FF00', 'e': '#00A000',
    'b': '#0000FF', 'n': '#000080', 's': '#3A6EA5', 'S': '#A8C8F0',
    'c': '#00A0C0', 'y': '#FFD700', 'Y': '#FFF0A0', 'o': '#D08000',
    'm': '#C000C0', 't': '#8B5A2B', 'i': '#FFE0C0',
}

FONT = {  # 3 x 5 glyphs
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['##.', '..#', '.#.', '#..', '###'], '3': ['##.', '..#', '.#.', '..#', '##.'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '5': ['###', '#..', '##.', '..#', '##.'],
    '6': ['.##', '#..', '###', '#.#', '###'], '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'], '9': ['###', '#.#', '###', '..#', '##.'],
    'A': ['.#.', '#.#', '###', '#.#', '#.#'], 'B': ['##.', '#.#', '##.', '#.#', '##.'],
    'C': ['.##', '#..', '#..', '#..', '.##'], 'D': ['##.', '#.#', '#.#', '#.#', '##.'],
    'E': ['###', '#..', '##.', '#..', '###'], 'F': ['###', '#..', '##.', '#..', '#..'],
    'I': ['###', '.#.', '.#.', '.#.', '###'], 'L': ['#..', '#..', '#..', '#..', '###'],
    'M': ['#.#', '###', '###', '#.#', '#.#'], 'N': ['#.#', '###', '###', '###', '#.#'],
    'O': ['.#.', '#.#', '#.#', '#.#', '.#.'], 'P': ['##.', '#.#', '##.', '#..', '#..'],
    'R': ['##.', '#.#', '##.', '#.#', '#.#'], 'S': ['.##', '#..', '.#.', '..#', '##.'],
    'T': ['###', '.#.', '.#.', '.#.', '.#.'], 'W': ['#.#', '#.#', '###', '###', '#.#'],
    'X': ['#.#', '#.#', '.#.', '#.#', '#.#'], 'Y': ['#.#', '#.#', '.#.', '.#.', '.#.'],
    'a': ['...', '##.', '.##', '#.#', '###'], 'b': ['#..', '#..', '##.', '#.#', '##.'],
    '=': ['...', '###', '...', '###', '...'], '<': ['..#', '.#.', '#..', '.#.', '..#'],
    '>': ['#..', '.#.', '..#', '.#.', '#..'], '+': ['...', '.#.', '###', '.#.', '...'],
    '-': ['...', '...', '###', '...', '...'], '!': ['.#.', '.#.', '.#.', '...', '.#.'],
    '?': ['##.', '..#', '.#.', '...', '.#.'], '&': ['.#.', '#.#', '.#.', '#.#', '.##'],
    '.': ['...', '...', '...', '...', '.#.'], '/': ['..#', '..#', '.#.', '#..', '#..'],
    'i': ['.#.', '...', '.#.', '.#.', '.#.'], '%': ['#.#', '..#', '.#.', '#..', '#.#'],
}


class Canvas:
    def __init__(self, w, h, bg='.'):
        self.w, self.h = w, h
        self.p = [[bg] * w for _ in range(h)]

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def get(self, x, y):
        return self.p[y][x]

    def hl(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.px(x, y, c)

    def vl(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.px(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        self.hl(x0, x1, y0, c); self.hl(x0, x1, y1, c)
        self.vl(x0, y0, y1, c); self.vl(x1, y0, y1, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            self.hl(x0, x1, y, c)

    def box(self, x0, y0, x1, y1, edge, inside):
        self.fill(x0, y0, x1, y1, inside)
        self.rect(x0, y0, x1, y1, edge)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.px(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy; x0 += sx
            if e2 <= dx:
                err += dx; y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r * 0.8:
                    self.px(x, y, c)

    def ring(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if r * r - r <= d <= r * r + r:
                    self.px(x, y, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            n = len(pts)
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if y0 == y1:
                    continue
                if min(y0, y1) <= y + 0.5 < max(y0, y1):
                    xs.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b - 0.01)) + 1):
                    self.px(x, y, c)

    def text(self, x, y, s, c):
        for ch in s:
            g = FONT[ch]
            for j, row in enumerate(g):
                for i, v in enumerate(row):
                    if v == '#':
                        self.px(x + i, y + j, c)
            x += 4

    def art(self, x, y, rows, colours=None):
        """Pastes a pixel map; '.' keeps what is there."""
        for j, row in enumerate(rows):
            for i, v in enumerate(row):
                if v != '.':
                    self.px(x + i, y + j, colours.get(v, v) if colours else v)

    def blit(self, other, dx=0, dy=0):
        for y in range(other.h):
            for x in range(other.w):
                if other.p[y][x] != '.':
                    self.px(x + dx, y + dy, other.p[y][x])

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(out.h):
            for x in range(out.w):
                out.p[y][x] = self.p[y // k][x // k]
        return out


# ---------------------------------------------------------------- shapes

def page(c, x0=3, y0=1, x1=12, y1=14, edge='g', paper='p'):
    c.box(x0, y0, x1, y1, edge, paper)
    c.px(x1, y0, '.'); c.px(x1 - 1, y0, edge); c.px(x1, y0 + 1, edge)
    c.px(x1 - 1, y0 + 1, edge)


def lines_on_page(c, x0, y0, x1, n, colour='u', step=2):
    for i in range(n):
        c.hl(x0, x1 - (i % 2) * 2, y0 + i * step, colour)


def folder(c, face='Y', edge='o'):
    c.box(1, 4, 14, 13, edge, face)
    c.hl(1, 6, 3, edge); c.px(1, 4, edge); c.hl(7, 7, 4, edge)
    c.hl(2, 5, 4, face)
    c.hl(2, 13, 6, edge)


def cross(c, x0, y0, x1, y1, colour='r'):
    c.line(x0, y0, x1, y1, colour); c.line(x0, y1, x1, y0, colour)
    c.line(x0 + 1, y0, x1, y1 - 1, colour); c.line(x0 + 1, y1, x1, y0 + 1, colour)


def small_cross(c):
    cross(c, 9, 9, 14, 14)


def padlock(c, x=9, y=8, body='y', edge='t'):
    c.rect(x + 1, y, x + 4, y + 3, 'v')
    c.box(x, y + 3, x + 5, y + 7, edge, body)
    c.px(x + 2, y + 5, 'k'); c.px(x + 3, y + 5, 'k')


def contact(c, y=8, colour='n', nc=False, mark=None):
    c.hl(0, 4, y, colour); c.hl(11, 15, y, colour)
    c.vl(5, y - 4, y + 4, colour); c.vl(10, y - 4, y + 4, colour)
    if nc:
        c.line(9, y - 4, 6, y + 4, colour)
    if mark:
        c.text(6, y - 2, mark, 'r')


def coil(c, y=8, colour='n'):
    c.hl(0, 3, y, colour); c.hl(12, 15, y, colour)
    for dy, dx in ((-4, 2), (-3, 1), (-2, 0), (-1, 0), (0, 0), (1, 0), (2, 0), (3, 1), (4, 2)):
        c.px(4 + dx, y + dy, colour); c.px(11 - dx, y + dy, colour)


def fbox(c, colour='n', fill='h'):
    c.box(3, 2, 12, 13, colour, fill)
    c.hl(0, 2, 5, colour); c.hl(13, 15, 5, colour)
    c.hl(0, 2, 10, colour); c.hl(13, 15, 10, colour)
    c.hl(5, 10, 4, 'u'); c.hl(5, 8, 7, 'u')


def arrow(c, direction, colour='b', x=8, y=8, length=5):
    if direction == 'down':
        c.vl(x, y - length, y + 1, colour); c.vl(x - 1, y - length, y + 1, colour)
        c.poly([(x - 4, y + 1), (x + 4, y + 1), (x, y + 5)], colour)
    elif direction == 'up':
        c.vl(x, y - 1, y + length, colour); c.vl(x - 1, y - 1, y + length, colour)
        c.poly([(x - 4, y), (x + 4, y), (x, y - 4)], colour)
    elif direction == 'right':
        c.hl(x - length, x + 1, y, colour); c.hl(x - length, x + 1, y - 1, colour)
        c.poly([(x + 1, y - 4), (x + 1, y + 4), (x + 5, y)], colour)
    elif direction == 'left':
        c.hl(x - 1, x + length, y, colour); c.hl(x - 1, x + length, y - 1, colour)
        c.poly([(x, y - 4), (x, y + 4), (x - 4, y)], colour)


def wire(c, direction, delete=False):
    colour = 'n'
    c.box(5, 5, 10, 10, 'l', 'p')          # the cursor cell
    if direction == 'left':
        c.hl(0, 7, 7, colour); c.hl(0, 7, 8, colour)
    elif direction == 'right':
        c.hl(8, 15, 7, colour); c.hl(8, 15, 8, colour)
    elif direction == 'up':
        c.vl(7, 0, 7, colour); c.vl(8, 0, 7, colour)
    elif direction == 'down':
        c.vl(7, 8, 15, colour); c.vl(8, 8, 15, colour)
    if delete:
        if direction in ('left', 'right'):
            x = 1 if direction == 'left' else 10
            cross(c, x, 1, x + 4, 5)
        else:
            y = 0 if direction == 'up' else 11
            cross(c, 10, y, 14, y + 4)


def chip(c, x0=3, y0=3, x1=12, y1=12, body='d'):
    c.fill(x0, y0, x1, y1, body)
    for x in range(x0 + 1, x1, 2):
        c.vl(x, y0 - 2, y0 - 1, 'u'); c.vl(x, y1 + 1, y1 + 2, 'u')
    c.px(x0 + 1, y0 + 1, 'l')


def table(c, x0=1, y0=2, x1=14, y1=13, head='s'):
    c.box(x0, y0, x1, y1, 'g', 'p')
    c.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 2, head)
    for y in range(y0 + 5, y1, 3):
        c.hl(x0 + 1, x1 - 1, y, 'l')
    c.vl(x0 + 5, y0 + 3, y1 - 1, 'l')


def screen(c, x0, y0, x1, y1, glass='S'):
    c.box(x0, y0, x1, y1, 'd', glass)


def computer(c):
    screen(c, 0, 1, 9, 8)
    c.fill(3, 9, 6, 10, 'g'); c.hl(1, 8, 11, 'd')
    # cable to a plug
    c.hl(9, 12, 5, 'k'); c.vl(12, 5, 12, 'k')
    c.box(10, 12, 14, 15, 'k', 'u')


def ladder_rails(c, colour='n'):
    c.vl(1, 1, 14, colour); c.vl(14, 1, 14, colour)


def star(c, colour='y', edge='o'):
    pts = [(8, 1), (10, 6), (15, 6), (11, 9), (13, 14), (8, 11), (3, 14), (5, 9), (1, 6), (6, 6)]
    c.poly(pts, colour)
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        c.line(a[0], a[1], b[0], b[1], edge)


def clock(c, cx=8, cy=8, r=6, face='p', edge='k'):
    c.disc(cx, cy, r, face); c.ring(cx, cy, r, edge)
    c.vl(cx, cy - r + 2, cy, edge); c.hl(cx, cx + r - 3, cy, edge)


def window(c, x0, y0, x1, y1, bar='n'):
    c.box(x0, y0, x1, y1, 'g', 'p')
    c.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 2, bar)


def folder_with(c, glyph):
    folder(c)
    glyph(c)


def with_text(s, colour='n', x=None, y=8):
    def g(c):
        xx = x if x is not None else 15 - 4 * len(s) + 1
        c.fill(xx - 1, y - 1, xx + 4 * len(s) - 1, y + 5, 'p')
        c.text(xx, y, s, colour)
    return g


# ---------------------------------------------------------------- main set

MAIN = {}


def main(n, w=16, h=16):
    def deco(f):
        MAIN[n] = (w, h, f)
        return f
    return deco


@main(1)
def _(c):  # compile the current ladder block
    page(c, 1, 1, 10, 14); lines_on_page(c, 3, 4, 8, 5)
    arrow(c, 'down', 'b', x=12, y=8, length=6)


@main(2)
def _(c):  # compile the project
    page(c, 4, 0, 12, 10); page(c, 1, 3, 9, 14); lines_on_page(c, 3, 6, 7, 4)
    arrow(c, 'down', 'b', x=13, y=9, length=6)


@main(3)
def _(c):  # start monitor
    c.poly([(3, 1), (3, 15), (14, 8)], 'e')
    c.line(3, 1, 14, 8, 'G'); c.line(3, 15, 14, 8, 'G'); c.vl(3, 1, 15, 'G')


@main(4)
def _(c):  # stop monitor
    c.box(2, 2, 13, 13, 'q', 'r')


@main(5)
def _(c):  # find
    c.disc(6, 6, 4, 'S'); c.ring(6, 6, 4, 'k')
    c.line(9, 9, 14, 14, 'k'); c.line(10, 9, 14, 13, 'k')


@main(6)
def _(c):  # properties
    page(c); c.text(6, 4, 'i', 'b'); lines_on_page(c, 5, 10, 10, 2)


@main(7)
def _(c):  # memory range
    chip(c, 4, 3, 11, 12)
    c.vl(1, 2, 13, 'r'); c.hl(1, 2, 2, 'r'); c.hl(1, 2, 13, 'r')
    c.vl(14, 2, 13, 'r'); c.hl(13, 14, 2, 'r'); c.hl(13, 14, 13, 'r')


def controller(c, y0=9):
    c.box(2, y0, 13, 15, 'k', 'u')
    c.fill(4, y0 + 2, 5, y0 + 3, 'B'); c.fill(7, y0 + 2, 8, y0 + 3, 'r')


@main(8)
def _(c):  # download to the controller
    controller(c); arrow(c, 'down', 'b', x=8, y=3, length=3)


@main(9)
def _(c):  # upload from the controller
    controller(c); arrow(c, 'up', 'b', x=8, y=4, length=3)


@main(10)
def _(c):  # run
    c.disc(8, 8, 7, 'e'); c.poly([(6, 4), (6, 12), (12, 8)], 'w')


@main(11)
def _(c):  # stop
    c.disc(8, 8, 7, 'r'); c.fill(5, 5, 10, 10, 'w')


@main(12)
def _(c):  # refresh
    c.ring(8, 8, 6, 'G'); c.fill(9, 0, 15, 6, '.')
    c.poly([(9, 0), (15, 3), (9, 6)], 'G')


@main(13)
def _(c):  # instruction list
    page(c); lines_on_page(c, 5, 4, 10, 5)


@main(14)
def _(c):  # instruction list, disabled
    page(c); lines_on_page(c, 5, 4, 10, 5); small_cross(c)


@main(15)
def _(c):  # box instruction
    fbox(c)


@main(16)
def _(c):
    fbox(c); small_cross(c)


@main(17)
def _(c):  # contact instruction
    contact(c)


@main(18)
def _(c):
    contact(c); small_cross(c)


@main(19)
def _(c):  # instruction root
    folder(c)


FOLDER_GLYPHS = {
    20: '&', 22: 'C', 24: '=', 27: '+', 28: '!', 29: 'L', 32: '?', 34: 'F', 36: 'ab', 35: '<<',
}

for _n, _s in FOLDER_GLYPHS.items():
    MAIN[_n] = (16, 16, (lambda s: lambda c: folder_with(c, with_text(s)))(_s))


@main(21)
def _(c):  # clock folder
    folder(c); clock(c, 10, 10, 4)


@main(23)
def _(c):  # communication folder
    folder(c); c.poly([(11, 6), (7, 11), (10, 11), (8, 15), (14, 9), (11, 9), (13, 6)], 'r')


@main(25)
def _(c):  # convert folder
    folder(c); arrow(c, 'right', 'b', x=10, y=9, length=3); arrow(c, 'left', 'G', x=6, y=12, length=3)


@main(26)
def _(c):  # favourites folder
    folder(c)
    sub = Canvas(16, 16); star(sub)
    for y in range(16):
        for x in range(16):
            if sub.p[y][x] != '.' and x % 2 == 0 and y % 2 == 0:
                c.px(6 + x // 2, 6 + y // 2, sub.p[y][x])


@main(30)
def _(c):  # plain folder
    folder(c, 'h', 'g')


@main(31)
def _(c):  # move folder
    folder(c); arrow(c, 'right', 'n', x=9, y=10, length=4)


@main(33)
def _(c):  # program control folder
    folder(c); c.ring(10, 10, 3, 'n'); c.px(13, 7, 'n'); c.px(12, 6, 'n')


@main(37)
def _(c):  # table folder
    folder(c); c.box(7, 7, 14, 13, 'n', 'p'); c.hl(7, 14, 10, 'n'); c.vl(10, 7, 13, 'n')


@main(38)
def _(c):  # timer folder
    folder(c); c.hl(8, 13, 7, 'k'); c.hl(8, 13, 14, 'k')
    c.line(8, 7, 13, 14, 'k'); c.line(13, 7, 8, 14, 'k'); c.fill(10, 12, 11, 13, 'o')


@main(39)
def _(c):  # coil instruction
    coil(c)


@main(40)
def _(c):
    coil(c); small_cross(c)


@main(41)
def _(c):  # compare contact >=
    contact(c, y=10, mark=None); c.text(2, 0, '>=', 'r')


@main(42)
def _(c):
    coil(c)


@main(43)
def _(c):
    contact(c)


@main(44)
def _(c):
    fbox(c)


@main(45)
def _(c):
    wire(c, 'down')


@main(46)
def _(c):
    wire(c, 'down', True)


@main(47)
def _(c):  # compare contact =
    contact(c, y=10); c.text(6, 0, '=', 'r')


@main(48)
def _(c):
    wire(c, 'left')


@main(49)
def _(c):
    wire(c, 'left', True)


@main(50)
def _(c):  # compare contact <
    contact(c, y=10); c.text(6, 0, '<', 'r')


@main(51)
def _(c):  # normally closed contact
    contact(c, nc=True)


@main(52)
def _(c):  # compare contact <>
    contact(c, y=10); c.text(4, 0, '<>', 'r')


@main(53)
def _(c):  # falling edge
    contact(c, mark='N')


@main(54)
def _(c):  # normally open contact
    contact(c)


@main(55)
def _(c):  # rising edge
    contact(c, mark='P')


@main(56)
def _(c):  # not
    contact(c); c.line(6, 12, 9, 4, 'r')


@main(57)
def _(c):
    wire(c, 'right')


@main(58)
def _(c):
    wire(c, 'right', True)


@main(59)
def _(c):
    wire(c, 'up')


@main(60)
def _(c):
    wire(c, 'up', True)


@main(61, 16, 15)
def _(c):  # copy
    page(c, 1, 0, 9, 10); lines_on_page(c, 3, 3, 7, 3)
    page(c, 6, 4, 14, 14); lines_on_page(c, 8, 7, 12, 3)


@main(62, 16, 15)
def _(c):  # cut
    c.line(4, 0, 10, 9, 'd'); c.line(11, 0, 5, 9, 'd')
    c.ring(4, 11, 3, 'b'); c.ring(11, 11, 3, 'b')


@main(63, 16, 15)
def _(c):  # undo
    c.ring(8, 9, 5, 'n'); c.fill(0, 9, 15, 14, '.'); c.fill(8, 9, 15, 14, '.')
    c.poly([(0, 9), (6, 9), (3, 13)], 'n')


@main(64, 16, 15)
def _(c):  # redo
    c.ring(7, 9, 5, 'n'); c.fill(0, 9, 15, 14, '.')
    c.poly([(9, 9), (15, 9), (12, 13)], 'n')


@main(65, 12, 11)
def _(c):  # small up
    c.poly([(1, 8), (11, 8), (6, 2)], 'k')


@main(66, 12, 11)
def _(c):  # small down
    c.poly([(1, 3), (11, 3), (6, 9)], 'k')


@main(67, 12, 11)
def _(c):  # small right
    c.poly([(3, 0), (3, 10), (9, 5)], 'k')


@main(68, 16, 15)
def _(c):  # new
    page(c, 2, 0, 11, 14); c.poly([(12, 0), (15, 3), (12, 6), (9, 3)], 'y')


@main(69, 16, 15)
def _(c):  # open
    c.box(0, 3, 11, 13, 'o', 'Y'); c.hl(0, 4, 2, 'o')
    c.poly([(3, 7), (15, 7), (12, 13), (0, 13)], 'y')


@main(70, 16, 15)
def _(c):  # save
    c.box(1, 1, 14, 14, 'n', 's'); c.box(4, 1, 11, 6, 'n', 'p'); c.fill(9, 2, 10, 5, 'n')
    c.box(3, 9, 12, 14, 'n', 'h')


@main(71, 32, 32)
def _(c):  # print setup
    big = Canvas(16, 16)
    printer(big)
    c.blit(big.scaled(2))
    c.ring(25, 25, 5, 'k'); c.disc(25, 25, 2, 'u')


def printer(c, y=0):
    c.box(4, y + 1, 11, y + 5, 'g', 'p')
    c.box(1, y + 5, 14, y + 11, 'd', 'u'); c.px(12, y + 7, 'B')
    c.box(4, y + 10, 11, y + 14, 'g', 'p')


@main(72, 16, 15)
def _(c):  # paste
    c.box(1, 1, 11, 14, 't', 'o'); c.box(4, 0, 8, 2, 'd', 'u')
    page(c, 6, 5, 14, 14); lines_on_page(c, 8, 8, 12, 3)


@main(73, 16, 15)
def _(c):  # print
    printer(c)


@main(74, 16, 15)
def _(c):  # preview
    page(c, 1, 0, 10, 14); lines_on_page(c, 3, 3, 8, 4)
    c.disc(10, 8, 3, 'S'); c.ring(10, 8, 3, 'k'); c.line(12, 10, 15, 13, 'k')


@main(75, 16, 15)
def _(c):  # find text
    page(c, 1, 0, 10, 14); c.disc(9, 7, 3, 'S'); c.ring(9, 7, 3, 'k'); c.line(11, 9, 15, 13, 'k')


@main(76, 16, 15)
def _(c):  # replace
    c.text(1, 1, 'A', 'n'); c.text(10, 8, 'B', 'r')
    arrow(c, 'right', 'G', x=10, y=4, length=3)


@main(77, 16, 15)
def _(c):  # delete
    cross(c, 2, 1, 13, 12)


@main(78, 16, 15)
def _(c):  # help
    c.disc(8, 7, 7, 'b')
    c.art(5, 2, ['.###.', '##.##', '...##', '..##.', '..##.', '.....', '..##.', '..##.'], {'#': 'w'})


def block(c, x0=2, y0=1, x1=13, y1=14):
    c.box(x0, y0, x1, y1, 'n', 'S')
    ladder = Canvas(16, 16)
    c.vl(x0 + 2, y0 + 2, y1 - 2, 'n')
    for y in range(y0 + 3, y1 - 1, 3):
        c.hl(x0 + 2, x1 - 2, y, 'n')
    del ladder


@main(79)
def _(c):  # program block
    block(c)


@main(80)
def _(c):  # program block with password
    block(c, 1, 1, 11, 13); padlock(c)


@main(81)
def _(c):  # folder of program blocks
    folder(c); c.box(8, 7, 14, 13, 'n', 'S'); c.vl(9, 8, 12, 'n'); c.hl(9, 13, 10, 'n')


@main(82)
def _(c):  # subroutine
    block(c); c.text(6, 6, 'S', 'r')


@main(83)
def _(c):  # computer with cable and connector
    computer(c)


@main(84)
def _(c):  # serial port
    c.poly([(1, 4), (14, 4), (12, 11), (3, 11)], 'u')
    c.line(1, 4, 3, 11, 'd'); c.line(14, 4, 12, 11, 'd'); c.hl(1, 14, 4, 'd'); c.hl(3, 12, 11, 'd')
    for x in range(3, 13, 2):
        c.px(x, 6, 'k')
    for x in range(4, 12, 2):
        c.px(x, 9, 'k')


@main(85)
def _(c):  # cross reference
    table(c); c.line(7, 6, 13, 12, 'r'); c.line(13, 6, 7, 12, 'r')


@main(86)
def _(c):  # memory chip
    chip(c)


@main(87)
def _(c):  # data block
    chip(c, 3, 3, 12, 12, 's'); c.text(5, 5, 'D', 'w')


@main(88)
def _(c):  # folder of data blocks
    folder(c); chip(c, 8, 8, 13, 12)


@main(89)
def _(c):  # windows
    window(c, 0, 0, 10, 9); window(c, 5, 5, 15, 15)


@main(90)
def _(c):  # status chart
    table(c); c.fill(8, 8, 9, 12, 'e'); c.fill(11, 10, 12, 12, 'r')


@main(91)
def _(c):  # chart
    c.vl(1, 1, 14, 'k'); c.hl(1, 14, 14, 'k')
    c.line(2, 11, 6, 6, 'b'); c.line(6, 6, 9, 9, 'b'); c.line(9, 9, 14, 3, 'b')


@main(92)
def _(c):  # folder of status charts
    folder(c); c.fill(8, 9, 9, 13, 'e'); c.fill(11, 7, 12, 13, 'r')


@main(93)
def _(c):  # user symbol table
    table(c); c.disc(11, 10, 2, 'i'); c.fill(9, 12, 13, 13, 'b')


@main(94)
def _(c):  # system symbol table
    table(c); c.ring(11, 10, 2, 'k'); c.px(11, 10, 'k'); c.px(11, 6, 'k'); c.px(11, 13, 'k')
    c.px(7, 10, 'k'); c.px(14, 10, 'k')


@main(95)
def _(c):  # folder of symbol tables
    folder(c); c.box(7, 7, 14, 13, 'g', 'p'); c.hl(8, 13, 8, 's'); c.hl(8, 13, 11, 'l')


@main(96)
def _(c):  # tag
    c.poly([(1, 8), (6, 3), (14, 3), (14, 13), (6, 13)], 'Y')
    c.line(1, 8, 6, 3, 'o'); c.line(1, 8, 6, 13, 'o'); c.hl(6, 14, 3, 'o'); c.hl(6, 14, 13, 'o')
    c.vl(14, 3, 13, 'o'); c.disc(5, 8, 1, 'o')


@main(97)
def _(c):  # duplicate mark
    c.poly([(8, 1), (15, 14), (1, 14)], 'y')
    c.line(8, 1, 15, 14, 'o'); c.line(8, 1, 1, 14, 'o'); c.hl(1, 15, 14, 'o')
    c.vl(8, 5, 10, 'k'); c.px(8, 12, 'k')


@main(98)
def _(c):  # unreferenced mark
    c.ring(8, 8, 6, 'g'); c.line(4, 12, 12, 4, 'g'); c.line(4, 11, 11, 4, 'g')


@main(99)
def _(c):  # block title bar
    window(c, 1, 2, 14, 13, 's'); c.hl(3, 8, 3, 'w')


@main(100)
def _(c):  # network
    c.box(5, 0, 10, 4, 'd', 'S'); c.box(0, 11, 5, 15, 'd', 'S'); c.box(10, 11, 15, 15, 'd', 'S')
    c.vl(7, 5, 8, 'k'); c.hl(2, 13, 8, 'k'); c.vl(2, 8, 10, 'k'); c.vl(13, 8, 10, 'k')


@main(101)
def _(c):  # comment table
    c.box(1, 1, 14, 10, 'o', 'Y'); c.poly([(3, 10), (8, 10), (3, 15)], 'Y')
    c.line(3, 10, 3, 14, 'o'); c.line(3, 14, 7, 10, 'o')
    lines_on_page(c, 3, 3, 12, 3, 'g')


@main(102)
def _(c):  # cross reference view
    c.box(1, 1, 14, 14, 'g', 'p'); c.line(3, 3, 12, 12, 'b'); c.line(12, 3, 3, 12, 'b')
    c.hl(1, 14, 7, 'l'); c.vl(7, 1, 14, 'l')


@main(103)
def _(c):  # ladder view
    ladder_rails(c)
    c.hl(1, 14, 4, 'n'); c.vl(5, 2, 6, 'n'); c.vl(8, 2, 6, 'n')
    c.fill(6, 3, 7, 5, '.'); c.hl(6, 7, 4, '.')
    c.px(11, 3, 'n'); c.px(11, 5, 'n'); c.px(10, 4, '.')
    c.hl(1, 14, 11, 'n'); c.vl(5, 9, 13, 'n'); c.vl(8, 9, 13, 'n'); c.hl(6, 7, 11, '.')


@main(104)
def _(c):  # memory view
    chip(c, 2, 3, 13, 12, 'n')
    for x in range(4, 12, 3):
        c.fill(x, 5, x + 1, 10, 'B')


@main(105)
def _(c):  # status view
    table(c, head='e'); c.text(8, 7, '1', 'r')


@main(106)
def _(c):  # instruction list view
    page(c, 0, 0, 15, 15); c.text(2, 2, 'STL', 'n'); lines_on_page(c, 2, 9, 13, 3)


@main(107)
def _(c):  # symbol view
    table(c); c.text(7, 7, 'S', 'b')


@main(108)
def _(c):  # output
    window(c, 0, 1, 15, 14, 'g'); lines_on_page(c, 2, 5, 12, 4, 'k')


@main(109, 16, 15)
def _(c):  # welcome
    c.poly([(8, 0), (15, 7), (1, 7)], 'r'); c.line(8, 0, 15, 7, 'q'); c.line(8, 0, 1, 7, 'q')
    c.box(3, 7, 12, 14, 't', 'i'); c.fill(7, 10, 8, 14, 't')


@main(110)
def _(c):  # locked project
    window(c, 0, 0, 12, 11); padlock(c, 9, 8)


def draw_main(n):
    w, h, f = MAIN[n]
    c = Canvas(w, h)
    f(c)
    return c


# ---------------------------------------------------------------- 96 x 96 sets
# Drawn on a 16 x 16 grid and enlarged six times, so they stay legible when
# shrunk to 16 pixels.

def big(f):
    c = Canvas(16, 16)
    f(c)
    return c.scaled(6)


def button_bar(first, second, broken):
    def f(c):
        for x0, glass in ((0, first), (9, second)):
            c.box(x0, 1, x0 + 6, 7, 'g', glass)
            c.rect(x0, 1, x0 + 6, 7, 'v')
            c.fill(x0 + 2, 8, x0 + 4, 9, 'g'); c.hl(x0, x0 + 6, 10, 'v')
        c.vl(3, 11, 13, 'k'); c.hl(3, 12, 13, 'k'); c.vl(12, 11, 13, 'k')
        if broken:
            cross(c, 5, 10, 10, 15, 'R')
    return f


BUTTON_BAR = [
    button_bar('G', 'G', True),
    button_bar('G', 'G', False),
    button_bar('B', 'G', False),
    button_bar('B', 'B', False),
    button_bar('G', 'B', False),
]


def two_state_tick(c):
    for i in range(3):
        c.line(2, 8 + i, 6, 12 + i, 'e'); c.line(6, 12 + i, 14, 3 + i, 'e')


def two_state_cross(c):
    cross(c, 2, 2, 13, 13, 'r'); cross(c, 3, 2, 14, 13, 'r')


TWO_STATE = [two_state_tick, two_state_cross]


def lock_large():
    # A padlock drawn at 48 x 48 and doubled: the shackle, the body, the keyhole.
    c = Canvas(48, 48)
    for r in range(10, 14):
        c.ring(24, 18, r, 'v')
    c.fill(10, 18, 14, 24, 'v'); c.fill(34, 18, 38, 24, 'v')
    c.fill(0, 18, 47, 19, '.')
    c.fill(10, 14, 14, 24, 'v'); c.fill(34, 14, 38, 24, 'v')
    for r in range(10, 14):
        c.ring(24, 14, r, 'v')
    c.fill(15, 14, 33, 24, '.')
    c.fill(10, 14, 14, 24, 'v'); c.fill(34, 14, 38, 24, 'v')
    c.box(6, 22, 41, 45, 't', 'y')
    c.fill(8, 24, 39, 26, 'Y')
    c.disc(24, 31, 4, 'k'); c.poly([(22, 33), (26, 33), (27, 41), (21, 41)], 'k')
    return c.scaled(2)


def lock_small():
    # A key in black on white.
    c = Canvas(16, 16, 'w')
    c.ring(5, 8, 3, 'k'); c.hl(8, 14, 8, 'k'); c.vl(12, 9, 10, 'k'); c.vl(14, 9, 11, 'k')
    return c.scaled(6)


def mark_tick():
    c = Canvas(12, 11)
    c.line(1, 5, 4, 8, 'G'); c.line(4, 8, 10, 2, 'G')
    c.line(1, 6, 4, 9, 'H'); c.line(4, 9, 10, 3, 'H')
    return c


def mark_cross():
    c = Canvas(12, 11)
    for x0, y0, x1, y1 in ((1, 0, 10, 9), (1, 1, 10, 10), (10, 0, 1, 9), (10, 1, 1, 10)):
        c.line(x0, y0, x1, y1, 'k')
    c.line(2, 1, 9, 8, 'r'); c.line(2, 2, 9, 9, 'r'); c.line(9, 1, 2, 8, 'r'); c.line(9, 2, 2, 9, 'r')
    return c


PASSWORD = [lock_large, lock_small, mark_tick, mark_cross]


def cp_gear(c, colour='g'):
    c.disc(8, 8, 5, colour)
    for (x, y) in ((8, 1), (8, 14), (1, 8), (14, 8), (3, 3), (12, 3), (3, 12), (12, 12)):
        c.fill(min(x, 8) if x != 8 else 7, min(y, 8) if y != 8 else 7,
               max(x, 8) if x != 8 else 8, max(y, 8) if y != 8 else 8, '.')
    c.disc(8, 8, 5, colour)
    for (x0, y0, x1, y1) in ((7, 1, 8, 3), (7, 13, 8, 15), (1, 7, 3, 8), (13, 7, 15, 8)):
        c.fill(x0, y0, x1, y1, colour)
    c.disc(8, 8, 2, 'p')


def cp_envelope(c, arrow_out=False):
    c.box(1, 4, 14, 12, 'g', 'p'); c.line(1, 4, 8, 9, 'g'); c.line(14, 4, 8, 9, 'g')
    if arrow_out:
        arrow(c, 'right', 'e', x=10, y=13, length=5)


def cp_category_folder(c):
    folder(c, 'S', 's')


def cp_network(c):
    MAIN[100][2](c)


def cp_rj45(c):
    c.box(2, 3, 13, 13, 'd', 'u'); c.fill(5, 11, 10, 13, 'd')
    for x in range(4, 12, 2):
        c.vl(x, 4, 6, 'y')


def cp_sd(c):
    c.poly([(3, 1), (11, 1), (13, 3), (13, 15), (3, 15)], 's')
    for x in range(5, 12, 2):
        c.vl(x, 2, 4, 'y')
    c.text(5, 8, 'SD', 'w')


def cp_datalog(c):
    MAIN[91][2](c)


def cp_battery(c):
    c.box(2, 4, 12, 12, 'k', 'e'); c.fill(13, 6, 14, 10, 'k'); c.fill(3, 5, 6, 11, 'B')


def cp_key(c):
    c.ring(4, 8, 3, 'o'); c.hl(7, 14, 8, 'o'); c.hl(7, 14, 9, 'o'); c.vl(12, 9, 11, 'o'); c.vl(14, 9, 12, 'o')


def cp_events(c):
    clock(c, 6, 6, 5); lines_on_page(c, 9, 11, 15, 3, 'n')


def cp_event_list(c):
    page(c); c.text(4, 3, '!', 'r'); lines_on_page(c, 6, 4, 10, 5)


def cp_state(c):
    c.box(1, 2, 14, 13, 'd', 'k'); c.disc(5, 8, 2, 'B'); c.disc(10, 8, 2, 'r')


def cp_tags(c):
    MAIN[96][2](c)


def cp_tag_edit(c):
    MAIN[96][2](c); c.line(9, 14, 15, 8, 'n'); c.line(9, 13, 14, 8, 'n')


def cp_serial(c):
    MAIN[84][2](c)


def cp_page(c):
    page(c); lines_on_page(c, 5, 4, 10, 5, 'g'); c.disc(10, 11, 2, 'g')


def cp_comm_category(c):
    folder(c, 'S', 's'); c.poly([(11, 6), (7, 11), (10, 11), (8, 15), (14, 9), (11, 9), (13, 6)], 'r')


def cp_system_block(c):
    controller(c, 4); cp_small = Canvas(16, 16); cp_gear(cp_small, 'n')
    for y in range(16):
        for x in range(16):
            if cp_small.p[y][x] != '.' and x % 2 == 0 and y % 2 == 0:
                c.px(8 + x // 2, y // 2, cp_small.p[y][x])


CONFIG_PAGES = [
    cp_comm_category,   # 0 communication category
    cp_page,            # 1 default page
    cp_category_folder, # 2 category
    cp_envelope,        # 3 e-mail category
    cp_gear,            # 4 settings
    lambda c: cp_envelope(c, True),  # 5 e-mail sending
    cp_rj45,            # 6 Ethernet port
    cp_datalog,         # 7 data-log category
    cp_sd,              # 8 data log
    cp_battery,         # 9 retentive ranges
    cp_key,             # 10 password protection
    cp_events,          # 11 event-record category
    cp_event_list,      # 12 event records
    cp_state,           # 13 state pages
    cp_tags,            # 14 tags category
    cp_tag_edit,        # 15 tag editor
    cp_network,         # 16 TCP channel
    cp_serial,          # 17 serial channel
    cp_system_block,    # 18 system block
]


def mon_led(colour):
    return lambda c: (c.disc(8, 8, 6, colour))


def mon_ring(colour):
    return lambda c: c.ring(8, 8, 6, colour)


def mon_square(colour, filled):
    def f(c):
        if filled:
            c.fill(2, 2, 13, 13, colour)
        else:
            c.rect(2, 2, 13, 13, colour); c.rect(3, 3, 12, 12, colour)
    return f


def mon_bar(levels):
    def f(c):
        for i, col in enumerate(levels):
            c.fill(1 + i * 4, 12 - i * 3, 3 + i * 4, 14, col)
    return f


def mon_invert(c):
    c.text(2, 1, '1', 'k'); c.text(10, 10, '0', 'k'); c.line(2, 13, 13, 2, 'k'); c.line(3, 13, 14, 2, 'k')


def mon_count(c):
    c.text(1, 5, 'C', 'k'); c.text(5, 5, '+', 'k'); c.text(9, 5, '1', 'k'); c.hl(1, 14, 12, 'k')


def mon_on_white(c):
    c.fill(0, 0, 15, 15, 'w'); c.rect(0, 0, 15, 15, 'k'); c.disc(8, 8, 4, 'k')


def mon_mode(c):
    c.box(1, 5, 14, 10, 'd', 'u'); c.fill(2, 6, 5, 9, 'l'); c.fill(6, 6, 9, 9, 'g'); c.fill(10, 6, 13, 9, 'v')
    c.box(6, 3, 9, 12, 'k', 'h')


def mon_colour(c):
    c.fill(1, 1, 7, 7, 'r'); c.fill(8, 1, 14, 7, 'e'); c.fill(1, 8, 7, 14, 'b'); c.fill(8, 8, 14, 14, 'y')


def mon_start(c):
    c.poly([(3, 1), (3, 15), (14, 8)], 'e')


def mon_stop(c):
    c.fill(2, 2, 13, 13, 'r')


MONITOR = [
    mon_led('L'),                         # 0 off
    mon_led('k'),                         # 1 on
    mon_square('L', False),               # 2 empty
    mon_square('k', True),                # 3 set
    mon_bar(['u', 'u', 'u']),             # 4 level 0
    mon_bar(['v', 'u', 'u']),             # 5 level 1
    mon_bar(['v', 'v', 'u']),             # 6 level 2
    mon_bar(['v', 'v', 'v']),             # 7 level 3
    mon_ring('L'),                        # 8 unused
    mon_ring('k'),                        # 9 used
    mon_invert,                           # 10 pin invert
    mon_count,                            # 11 count enable
    mon_on_white,                         # 12 forced
    mon_mode,                             # 13 mode select
    mon_colour,                           # 14 colours
    mon_start,                            # 15 start
    mon_stop,                             # 16 stop
]


# ---------------------------------------------------------------- output

def xpm_rows(c):
    used = []
    for row in c.p:
        for v in row:
            if v not in used:
                used.append(v)
    used.sort(key=lambda v: (v != '.', v))
    rows = ['%d %d %d 1' % (c.w, c.h, len(used))]
    rows += ['%s c %s' % (v, PALETTE[v]) for v in used]
    rows += [''.join(r) for r in c.p]
    return rows


def emit(folder, path, title, func, lo, hi, images, name):
    out = ['// %s, drawn by support/resources/draw_images.py at build time.' % title,
           '#include "support/resources/ImageSets.h"', '', 'namespace {', '']
    for n, c in images:
        out.append('const char* const %s_%d[] = {' % (name, n))
        for r in xpm_rows(c):
            out.append('    "%s",' % r)
        out.append('};')
        out.append('')
    out.append('const char* const* const g_images[] = {')
    for n, _c in images:
        out.append('    %s_%d,' % (name, n))
    out.append('};')
    out.append('')
    out.append('} // namespace')
    out.append('')
    out.append('const char* const* %s(int n)' % func)
    out.append('{')
    out.append('    if (n < %d || n > %d)' % (lo, hi))
    out.append('        return nullptr;')
    out.append('    return g_images[n - %d];' % lo)
    out.append('}')
    text = '\n'.join(out) + '\n'
    target = os.path.join(folder, path)
    try:
        with open(target) as f:
            if f.read() == text:
                return  # unchanged: keep its time stamp
    except OSError:
        pass
    with open(target, 'w') as f:
        f.write(text)


def main_images():
    missing = [n for n in range(1, 111) if n not in MAIN]
    for n in missing:  # numbers no caller uses yet: a plain numbered tile
        def f(c, n=n):
            c.box(0, 0, 15, 15, 'g', 'h'); c.text(2, 5, '%d' % (n % 100) if n < 100 else '%d' % n, 'd')
        MAIN[n] = (16, 16, f)
    return [(n, draw_main(n)) for n in range(1, 111)]


def write_sources(folder):
    os.makedirs(folder, exist_ok=True)
    emit(folder, 'MainImages.cpp', 'The main picture set', 'myXpm_Main', 1, 110, main_images(), 'main')
    emit(folder, 'ButtonBarImages.cpp', 'The status indicator pictures', 'myXpm_ButtonBar', 0, 4,
         [(i, big(f)) for i, f in enumerate(BUTTON_BAR)], 'bar')
    emit(folder, 'TwoStateImages.cpp', 'The valid and invalid marks', 'myXpm_TwoState', 0, 1,
         [(i, big(f)) for i, f in enumerate(TWO_STATE)], 'mark')
    emit(folder, 'ConfigPageImages.cpp', 'The configuration page pictures', 'myXpm_ConfigPages', 0, 18,
         [(i, big(f)) for i, f in enumerate(CONFIG_PAGES)], 'page')
    emit(folder, 'MonitorImages.cpp', 'The monitor state pictures', 'myXpm_Monitor', 0, 16,
         [(i, big(f)) for i, f in enumerate(MONITOR)], 'mon')
    emit(folder, 'PasswordImages.cpp', 'The project lock pictures and password marks', 'myXpm_Password', 0, 3,
         [(i, f()) for i, f in enumerate(PASSWORD)], 'lock')


def write_sheet(path, scale=4):
    """A contact sheet of every picture (PNG), ten to a row, for reviewing."""
    import struct
    import zlib
    sets = [main_images(), [(i, big(f)) for i, f in enumerate(BUTTON_BAR)],
            [(i, big(f)) for i, f in enumerate(TWO_STATE)],
            [(i, big(f)) for i, f in enumerate(CONFIG_PAGES)],
            [(i, big(f)) for i, f in enumerate(MONITOR)], [(i, f()) for i, f in enumerate(PASSWORD)]]
    cell = 34 * scale // 2
    rows = []
    for images in sets:
        for k in range(0, len(images), 10):
            rows.append(images[k:k + 10])
    width, height = cell * 10, cell * len(rows)
    pix = [[(255, 255, 255)] * width for _ in range(height)]

    def rgb(v):
        if v == '.':
            return None
        h = PALETTE[v]
        return (int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16))

    for r, row in enumerate(rows):
        for k, (n, c) in enumerate(row):
            if c.w > 32:  # the 96-pixel pictures at 16 pixels, as the pages show them
                small = Canvas(16, 16)
                for y in range(16):
                    for x in range(16):
                        small.p[y][x] = c.p[y * 6][x * 6]
                c = small
            s = scale if c.w <= 16 else scale // 2
            ox, oy = k * cell + 4, r * cell + 4
            for y in range(c.h * s):
                for x in range(c.w * s):
                    col = rgb(c.p[y // s][x // s])
                    pix[oy + y][ox + x] = col if col else ((230, 230, 230) if (x // s + y // s) % 2 else (250, 250, 250))
    raw = b''.join(b'\0' + bytes(v for p in line for v in p) for line in pix)

    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: draw_images.py OUTDIR')
    write_sources(sys.argv[1])
    if os.environ.get('KAVEL_SHEET'):
        write_sheet(os.environ['KAVEL_SHEET'])
