#!/usr/bin/python3
"""Probes a picture of ladder glyphs against the drawing rules of the display
style, computed here from the content scale alone.

Usage: check_glyphs.py picture.png cells.txt
cells.txt: "scale=S", then one line per cell ("glyph id=.. name=.. x=.. y=..
w=.. h=.. tw=.. th=..", "hline ...", "stub ...", "tallbox ... row=..") and the
reference letters ("letter text=.. x=.. y=.. tw=.. th=..").
"""
import sys
from PIL import Image


def line_width(s):
    v = 1.2 * s
    r = int(v + 0.5)  # halves away from zero (v > 0)
    return max(2, r)


class Probe:
    def __init__(self, path, scale):
        self.img = Image.open(path).convert("RGB")
        self.px = self.img.load()
        self.W, self.H = self.img.size
        self.s = scale
        self.L = line_width(scale)
        self.B = 5 * self.L
        self.K = self.B // 2
        self.contact_gap = int(20 * scale)
        self.compare_gap = int(30 * scale)
        self.shift = int(4 * scale)
        self.failures = []
        self.checks = 0

    def dark(self, x, y):
        if not (0 <= x < self.W and 0 <= y < self.H):
            return False
        r, g, b = self.px[x, y]
        return r + g + b < 300

    def dark_near(self, x, y, tol=None):
        tol = self.L if tol is None else tol
        return any(self.dark(x + dx, y + dy) for dx in range(-tol, tol + 1) for dy in range(-tol, tol + 1))

    def expect(self, ok, what):
        self.checks += 1
        if not ok:
            self.failures.append(what)

    def hline(self, x0, x1, y, what, before=True):
        """Ink along y from x0 to x1 and, with before, none a little before x0."""
        for x in range(x0 + 2, x1 - 1, max(1, (x1 - x0) // 6)):
            self.expect(self.dark_near(x, y, 1), "%s: no wire at (%d, %d)" % (what, x, y))
        if before:
            self.expect(not self.dark_near(x0 - 3, y, 0), "%s: wire before x %d" % (what, x0))

    def vline(self, x, y0, y1, what):
        for y in range(y0 + 1, y1, max(1, (y1 - y0) // 6)):
            self.expect(self.dark_near(x, y, 1), "%s: no bar at (%d, %d)" % (what, x, y))
        for y in (y0 - self.L - 2, y1 + self.L + 2):
            self.expect(not self.dark(x, y), "%s: bar reaches (%d, %d)" % (what, x, y))

    def same_box(self, ax, ay, bx, by, w, h, what):
        diff = sum(1 for dx in range(w) for dy in range(h) if self.px[ax + dx, ay + dy] != self.px[bx + dx, by + dy])
        self.expect(diff == 0, "%s: %d pixels differ from the reference letter" % (what, diff))

    def ink(self, x0, y0, x1, y1, skip=lambda x, y: False):
        return sum(1 for x in range(x0, x1) for y in range(y0, y1) if not skip(x, y) and self.dark(x, y))


def read_cells(path):
    scale = 1.0
    cells = []
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if not parts:
            continue
        if parts[0].startswith("scale="):
            scale = float(parts[0][6:])
            continue
        kind, fields = parts[0], {}
        for p in parts[1:]:
            k, v = p.split("=", 1)
            fields[k] = v if k in ("name", "text") else int(v)
        cells.append((kind, fields))
    return scale, cells


COMPARE_LETTERS = "BIDRS"


def main():
    scale, cells = read_cells(sys.argv[2])
    p = Probe(sys.argv[1], scale)
    s, L, B, K = p.s, p.L, p.B, p.K
    letters = {c["text"]: c for k, c in cells if k == "letter"}
    glyphs = 0
    for kind, c in cells:
        if kind == "glyph":
            glyphs += 1
            i, x, y, w, h = c["id"], c["x"], c["y"], c["w"], c["h"]
            cx, cy = x + w // 2, y + h // 2
            name = c["name"]
            if 20 <= i <= 54:
                gap = p.compare_gap if i >= 29 else p.contact_gap
                p.hline(x + K, x + (w - gap) // 2, cy, name + " left lead")
                p.hline(cx + gap // 2, x + w, cy, name + " right lead", i != 28)
                if i != 28:  # "|NOT|" has no bars
                    for bx in (cx - gap // 2, cx + gap // 2):
                        p.vline(bx, int(cy - 8 * s), int(cy + 8 * s), name)
                if i >= 29:
                    ref = letters[COMPARE_LETTERS[(i - 29) // 6]]
                    lx = x + w // 2 + 2 * p.shift - ref["tw"] // 2
                    ly = y + h // 2 - ref["th"] // 2
                    p.same_box(lx, ly, ref["x"], ref["y"], ref["tw"], ref["th"], name)
                if name in ("|P|", "|N|"):
                    ref = letters[name[1]]
                    lx = x + w // 2 - ref["tw"] // 2
                    ly = y + h // 2 - ref["th"] // 2
                    p.same_box(lx, ly, ref["x"], ref["y"], ref["tw"], ref["th"], name + " centred")
                    inside = p.ink(cx - gap // 2 + L + 1, int(cy - 8 * s), cx + gap // 2 - L, int(cy + 8 * s),
                                   lambda px, py: lx <= px < lx + ref["tw"] and ly <= py < ly + ref["th"])
                    p.expect(inside == 0, "%s: %d pixels of ink beside the letter" % (name, inside))
            elif 55 <= i <= 75:
                d = int((w - c["tw"] - 14 * s) * 0.5)
                xl = x + d
                xr = int(x + w - d - 2 * s)
                ya = int(cy - 8 * s)
                yb = int(ya + 16 * s)
                for px, py, what in ((xl, ya, "left bracket top"), (int(xl + s), yb, "left bracket end"),
                                     (xr, ya, "right bracket top"), (int(xr - s), yb, "right bracket end"),
                                     (int(xl - 3 * s), int(ya + 7 * s), "left bracket middle"),
                                     (int(xr + 3 * s), int(ya + 7 * s), "right bracket middle")):
                    p.expect(p.dark_near(px, py), "%s: %s missing at (%d, %d)" % (name, what, px, py))
                p.hline(x + K, int(xl - 3 * s), cy, name + " lead")
                text = p.ink(cx - c["tw"] // 2, cy - c["th"] // 2, cx + c["tw"] // 2 + 1, cy + c["th"] // 2 + 1)
                p.expect(text > 0, name + ": no mnemonic in the middle")
            else:
                fx, fy, fw, fh = x + 2 * B, y + B, w - 3 * B, h - 2 * B
                p.expect(p.dark_near(fx, fy + fh // 2), name + ": no left frame edge")
                p.expect(p.dark_near(fx + fw - 1, fy + fh // 2), name + ": no right frame edge")
                p.expect(p.dark_near(fx + fw * 3 // 4, fy), name + ": no top frame edge")
                p.expect(p.dark_near(fx + fw * 3 // 4, fy + fh - 1), name + ": no bottom frame edge")
                p.expect(not p.dark(fx + fw * 3 // 4, fy + fh // 2 + 2), name + ": ink inside the frame")
                p.hline(x + K, x + 2 * B, cy, name + " lead")
                text = p.ink(x + 3 * B, y + B + K, x + 3 * B + c["tw"], y + B + K + c["th"])
                p.expect(text > 0, name + ": no mnemonic at its place")
        elif kind == "hline":
            x, y, w, h = c["x"], c["y"], c["w"], c["h"]
            p.hline(x + K, x + w - K, y + h // 2, "horizontal wire")
            p.expect(not p.dark_near(x + w - K + 3, y + h // 2, 0), "horizontal wire runs past x + w - K")
        elif kind == "stub":
            x, y, w, h = c["x"], c["y"], c["w"], c["h"]
            p.hline(x + K, x + 2 * B, y + h // 2, "stub")
            p.expect(not p.dark_near(x + 2 * B + 3, y + h // 2, 0), "stub runs past x + 2B")
        elif kind == "tallbox":
            x, y, w, h = c["x"], c["y"], c["w"], c["h"]
            p.expect(p.dark_near(x + 2 * B, y + h // 2), "tall box: no left frame edge")
            p.expect(p.dark_near(x + w // 2, y + B), "tall box: no top edge")
            p.expect(p.dark_near(x + w // 2, y + h - B - 1), "tall box: no bottom edge")
            p.hline(x + K, x + 2 * B, y + c["row"] // 2, "tall box lead")
    if glyphs != 183:
        p.failures.append("expected 183 glyphs, found %d" % glyphs)
    for f in p.failures[:40]:
        print(f)
    print("checked %d probes over %d glyphs, %d failed" % (p.checks, glyphs, len(p.failures)))
    return 1 if p.failures else 0


if __name__ == "__main__":
    sys.exit(main())
