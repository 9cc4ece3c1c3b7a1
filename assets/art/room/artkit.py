"""Small drawing kit shared by the room, teeth and patient generators.

Writes plain SVG 1.1 (gradients, clip paths, paths) that any SVG renderer draws the same way.
Design space is 768 x 1024 with y up; SVG space is y down. `Frame` converts between the two for
one picture that is placed with its centre (or anchor) at a design point.
Standard library only.
"""

import math
import os

INK = "#3a2a4a"  # outline colour of every picture
LINE = 6.0  # outline width at full size


# ---------------------------------------------------------------- colours


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t=0.3):
    return mix(c, "#ffffff", t)


def dark(c, t=0.2):
    return mix(c, "#2a1a3a", t)


# ---------------------------------------------------------------- geometry


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


def smooth(points, closed=True, tension=1.0):
    """Path data of a Catmull-Rom curve through the points (cubic Beziers)."""
    n = len(points)
    if n < 2:
        return ""
    d = ["M%s,%s" % (fmt(points[0][0]), fmt(points[0][1]))]
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        d.append(
            "C%s,%s %s,%s %s,%s"
            % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]), fmt(p2[0]), fmt(p2[1]))
        )
    if closed:
        d.append("Z")
    return " ".join(d)


def poly(points, closed=True):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    return d + (" Z" if closed else "")


def ellipse_pts(cx, cy, rx, ry, n=24, rot=0.0, wobble=None):
    out = []
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    for i in range(n):
        a = 2 * math.pi * i / n
        f = 1.0 if wobble is None else wobble(a)
        x, y = rx * math.cos(a) * f, ry * math.sin(a) * f
        out.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return out


def rot_pts(points, ang, cx, cy):
    c, s = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def offset_pts(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


class Frame:
    """Maps design points (y up) into one picture's SVG space (y down)."""

    def __init__(self, w, h, pos, anchor=(0.5, 0.5)):
        self.w, self.h = w, h
        self.x0 = pos[0] - anchor[0] * w  # design x of the picture's left edge
        self.y1 = pos[1] + (1.0 - anchor[1]) * h  # design y of the picture's top edge

    def p(self, X, Y):
        return (X - self.x0, self.y1 - Y)

    def ps(self, points):
        return [self.p(x, y) for x, y in points]

    def design(self, x, y):
        return (x + self.x0, self.y1 - y)


# ---------------------------------------------------------------- documents


class Svg:
    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, kind):
        self._n += 1
        return "%s%d" % (kind, self._n)

    # paints ---------------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=1, y2=1, user=None):
        """Linear gradient; stops = [(offset, colour[, opacity])]. Returns url()."""
        gid = self.uid("g")
        units = ""
        if user:
            x1, y1, x2, y2 = user
            units = ' gradientUnits="userSpaceOnUse"'
        s = "".join(self._stop(st) for st in stops)
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
            % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), units, s)
        )
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.35, cy=0.3, r=0.8, fx=None, fy=None, user=False):
        gid = self.uid("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        f = ""
        if fx is not None:
            f = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        s = "".join(self._stop(st) for st in stops)
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
            % (gid, fmt(cx), fmt(cy), fmt(r), f, units, s)
        )
        return "url(#%s)" % gid

    @staticmethod
    def _stop(st):
        op = "" if len(st) < 3 else ' stop-opacity="%s"' % fmt(st[2])
        return '<stop offset="%s" stop-color="%s"%s/>' % (fmt(st[0]), st[1], op)

    def shade(self, base, hi=0.35, lo=0.22, angle=True):
        """The house shading: lighter at the top left, deeper at the bottom right."""
        if angle:
            return self.lin([(0, light(base, hi)), (0.5, base), (1, dark(base, lo))], 0.15, 0, 0.85, 1)
        return self.lin([(0, light(base, hi)), (0.55, base), (1, dark(base, lo))], 0, 0, 0, 1)

    def clip(self, d):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return "url(#%s)" % cid

    def blur(self, sd):
        fid = self.uid("f")
        self.defs.append(
            '<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(sd))
        )
        return "url(#%s)" % fid

    # shapes ---------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    def path(self, d, fill="none", stroke=None, width=LINE, opacity=None, extra=""):
        a = ['d="%s"' % d, 'fill="%s"' % fill]
        if stroke:
            a.append(
                'stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                % (stroke, fmt(width))
            )
        if opacity is not None:
            a.append('opacity="%s"' % fmt(opacity))
        if extra:
            a.append(extra)
        self.body.append("<path %s/>" % " ".join(a))

    def shape(self, d, base, width=LINE, hi=0.35, lo=0.22, fill=None, ink=INK):
        """Outlined, shaded shape: the house look."""
        self.path(d, fill=fill or self.shade(base, hi, lo), stroke=ink, width=width)

    def line(self, points, width=LINE, color=INK, closed=False, curved=True, opacity=None):
        d = smooth(points, closed=closed) if curved else poly(points, closed=closed)
        self.path(d, stroke=color, width=width, opacity=opacity)

    def gloss(self, d, opacity=0.55, color="#ffffff"):
        self.path(d, fill=color, opacity=opacity)

    def group(self, inner_fn, transform=None, clip=None, opacity=None, filt=None):
        a = []
        if transform:
            a.append('transform="%s"' % transform)
        if clip:
            a.append('clip-path="%s"' % clip)
        if opacity is not None:
            a.append('opacity="%s"' % fmt(opacity))
        if filt:
            a.append('filter="%s"' % filt)
        self.body.append("<g %s>" % " ".join(a))
        inner_fn()
        self.body.append("</g>")

    def begin(self, transform=None, clip=None, opacity=None, filt=None):
        a = []
        if transform:
            a.append('transform="%s"' % transform)
        if clip:
            a.append('clip-path="%s"' % clip)
        if opacity is not None:
            a.append('opacity="%s"' % fmt(opacity))
        if filt:
            a.append('filter="%s"' % filt)
        self.body.append("<g %s>" % " ".join(a))

    def end(self):
        self.body.append("</g>")

    def text(self):
        return (
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            "<defs>%s</defs>\n%s\n</svg>\n"
            % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body))
        )

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())


# ---------------------------------------------------------------- common motifs


def sparkle(svg, x, y, r, color="#ffffff", opacity=0.95):
    """Four-pointed twinkle."""
    k = r * 0.28
    d = poly(
        [(x, y - r), (x + k, y - k), (x + r, y), (x + k, y + k), (x, y + r), (x - k, y + k), (x - r, y), (x - k, y - k)]
    )
    svg.path(d, fill=color, opacity=opacity)
