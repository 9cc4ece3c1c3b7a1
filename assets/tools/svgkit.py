# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""svgkit: the house style of the game's pictures as a tiny SVG builder (standard library only).

Generators in assets/art/<group>/*.py import this module (the build puts assets/tools on
PYTHONPATH) so that every picture shares one palette, one outline and one light direction
(docs/art.md). Coordinates are SVG's: pixels, y pointing down. A Drawing becomes one SVG file
whose width/height are the PNG's pixel size.

    d = Drawing(120, 120)
    d.shadow(circle(60, 64, 52))
    d.shape(circle(60, 60, 52), 'pink', sw=5)
    d.save(out_dir, 'Example')            # writes Example.svg; the build renders Example.png
"""

import math
import os
import re
from contextlib import contextmanager

INK = '#3B2A4A'

# name: (base, shade, light). Keep in step with docs/art.md.
PALETTE = {
    'ink': (INK, INK, INK),
    'tooth': ('#FFFFFF', '#D6E6F2', '#FFFFFF'),
    'cream': ('#FFF6E5', '#F3DDBA', '#FFFFFF'),
    'mint': ('#5ED6C8', '#33B3A6', '#A8EEE6'),
    'sky': ('#6CC8FF', '#3D9DE0', '#B8E6FF'),
    'blue': ('#3D7BE0', '#2A5CB0', '#8FB5F2'),
    'yellow': ('#FFD23F', '#F5A623', '#FFF3B0'),
    'orange': ('#FF9933', '#E0701A', '#FFC58A'),
    'pink': ('#FF7EB3', '#E0508A', '#FFC2DA'),
    'red': ('#F2545B', '#C73840', '#FF9EA2'),
    'green': ('#6BD96B', '#3FAE4A', '#C4F2B0'),
    'purple': ('#A77BF3', '#7E54CC', '#D9C6FF'),
    'gum': ('#F78DA7', '#D9607F', '#FFC2D1'),
    'mouth': ('#8E2F4D', '#6A1F38', '#B04A6A'),
    'wood': ('#E8B27A', '#C98850', '#F6D3A8'),
    'wall': ('#DFF6FF', '#BDE6F7', '#FFFFFF'),
    'floor': ('#FDE8C8', '#F2CF9C', '#FFF6E5'),
    'grey': ('#C9D3E0', '#9AA8BC', '#EEF2F7'),
    'cheek': ('#FF9DBB', '#FF9DBB', '#FF9DBB'),
}

OUTLINE_LARGE = 6   # backgrounds, furniture, characters
OUTLINE_BUTTON = 5  # buttons and icons
OUTLINE_DETAIL = 3.5  # faces, sparkles, inner lines
HIGHLIGHT_OPACITY = 0.55
SHADOW_OPACITY = 0.22


def base(name):
    """Base colour of a palette entry, or the argument itself if it is already a colour."""
    return PALETTE[name][0] if name in PALETTE else name


def shade(name):
    return PALETTE[name][1] if name in PALETTE else name


def light(name):
    return PALETTE[name][2] if name in PALETTE else name


def num(v):
    """Compact number text for SVG attributes."""
    if isinstance(v, int):
        return str(v)
    s = f'{v:.2f}'.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


class Shape:
    """A path with its (approximate) bounding box: x, y, w, h."""

    def __init__(self, d, bbox=None):
        self.d = d
        self.bbox = bbox if bbox is not None else path_bbox(d)

    def __str__(self):
        return self.d


_TOKEN = re.compile(r'[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?')


def smooth(points, closed=True, tension=1.0):
    """Path data of a Catmull-Rom curve through the points (cubic Beziers, SVG space)."""
    n = len(points)
    if n < 2:
        return ""

    def f(v):
        return num(round(v, 2))

    d = ["M%s,%s" % (f(points[0][0]), f(points[0][1]))]
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        d.append("C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        d.append("Z")
    return " ".join(d)


def path_bbox(d):
    """Rough bounding box of an absolute-coordinate path (control points included)."""
    toks = _TOKEN.findall(d)
    xs, ys = [], []
    cmd = 'M'
    i = 0
    arity = {'M': 2, 'L': 2, 'T': 2, 'C': 6, 'S': 4, 'Q': 4, 'A': 7, 'H': 1, 'V': 1, 'Z': 0}
    lastx, lasty = 0.0, 0.0
    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t.upper()
            i += 1
            continue
        n = arity.get(cmd, 2)
        if n == 0:
            i += 1
            continue
        args = [float(a) for a in toks[i:i + n]]
        i += n
        if cmd == 'H':
            lastx = args[0]
        elif cmd == 'V':
            lasty = args[0]
        elif cmd == 'A':
            # the end point only: shapes built from arcs pass their own bounding box
            lastx, lasty = args[5], args[6]
        else:
            pts = list(zip(args[0::2], args[1::2]))
            for px, py in pts:
                xs.append(px)
                ys.append(py)
            lastx, lasty = pts[-1]
        xs.append(lastx)
        ys.append(lasty)
    if not xs:
        return (0.0, 0.0, 0.0, 0.0)
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))


# ---------------------------------------------------------------- shapes


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ellipse(cx, cy, rx, ry):
    d = (f'M{num(cx - rx)},{num(cy)} A{num(rx)},{num(ry)} 0 1,1 {num(cx + rx)},{num(cy)} '
         f'A{num(rx)},{num(ry)} 0 1,1 {num(cx - rx)},{num(cy)} Z')
    return Shape(d, (cx - rx, cy - ry, 2 * rx, 2 * ry))


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    d = (f'M{num(x + r)},{num(y)} H{num(x + w - r)} A{num(r)},{num(r)} 0 0,1 {num(x + w)},{num(y + r)} '
         f'V{num(y + h - r)} A{num(r)},{num(r)} 0 0,1 {num(x + w - r)},{num(y + h)} '
         f'H{num(x + r)} A{num(r)},{num(r)} 0 0,1 {num(x)},{num(y + h - r)} '
         f'V{num(y + r)} A{num(r)},{num(r)} 0 0,1 {num(x + r)},{num(y)} Z')
    return Shape(d, (x, y, w, h))


def polygon(points, bbox=None):
    d = 'M' + ' L'.join(f'{num(x)},{num(y)}' for x, y in points) + ' Z'
    return Shape(d, bbox)


def rounded_polygon(points, r):
    """Closed polygon whose corners are rounded with radius about r (quadratic joins)."""
    n = len(points)
    parts = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        a = _toward(p1, p0, r)
        b = _toward(p1, p2, r)
        parts.append((a, p1, b))
    d = f'M{num(parts[0][0][0])},{num(parts[0][0][1])} '
    for i, (a, p1, b) in enumerate(parts):
        if i:
            d += f'L{num(a[0])},{num(a[1])} '
        d += f'Q{num(p1[0])},{num(p1[1])} {num(b[0])},{num(b[1])} '
    d += 'Z'
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(d, (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


def _toward(p, q, r):
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1.0
    k = min(r, length / 2) / length
    return (p[0] + dx * k, p[1] + dy * k)


def star(cx, cy, r_out, r_in, points=5, rot=-90, round_r=None):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded_polygon(pts, round_r if round_r is not None else r_out * 0.12)


def sparkle(cx, cy, r, waist=0.22):
    """A four-pointed twinkle: concave sides, sharp-ish tips."""
    w = r * waist
    d = (f'M{num(cx)},{num(cy - r)} Q{num(cx + w)},{num(cy - w)} {num(cx + r)},{num(cy)} '
         f'Q{num(cx + w)},{num(cy + w)} {num(cx)},{num(cy + r)} '
         f'Q{num(cx - w)},{num(cy + w)} {num(cx - r)},{num(cy)} '
         f'Q{num(cx - w)},{num(cy - w)} {num(cx)},{num(cy - r)} Z')
    return Shape(d, (cx - r, cy - r, 2 * r, 2 * r))


def heart(cx, cy, s):
    d = (f'M{num(cx)},{num(cy + 0.75 * s)} C{num(cx - 1.1 * s)},{num(cy + 0.05 * s)} '
         f'{num(cx - 0.75 * s)},{num(cy - 0.85 * s)} {num(cx)},{num(cy - 0.35 * s)} '
         f'C{num(cx + 0.75 * s)},{num(cy - 0.85 * s)} {num(cx + 1.1 * s)},{num(cy + 0.05 * s)} '
         f'{num(cx)},{num(cy + 0.75 * s)} Z')
    return Shape(d, (cx - s, cy - 0.8 * s, 2 * s, 1.55 * s))


def tooth(cx, cy, w, h):
    """The game's cartoon tooth: a soft crown with two rounded roots; (cx, cy) is its centre."""
    x0, y0 = cx - w / 2, cy - h / 2
    X = lambda f: x0 + f * w  # noqa: E731
    Y = lambda f: y0 + f * h  # noqa: E731
    d = (f'M{num(X(0.5))},{num(Y(0.10))} '
         f'C{num(X(0.66))},{num(Y(-0.02))} {num(X(1.0))},{num(Y(-0.02))} {num(X(1.0))},{num(Y(0.30))} '
         f'C{num(X(1.0))},{num(Y(0.52))} {num(X(0.90))},{num(Y(0.62))} {num(X(0.86))},{num(Y(0.80))} '
         f'C{num(X(0.82))},{num(Y(0.98))} {num(X(0.80))},{num(Y(1.0))} {num(X(0.72))},{num(Y(1.0))} '
         f'C{num(X(0.62))},{num(Y(1.0))} {num(X(0.62))},{num(Y(0.70))} {num(X(0.5))},{num(Y(0.70))} '
         f'C{num(X(0.38))},{num(Y(0.70))} {num(X(0.38))},{num(Y(1.0))} {num(X(0.28))},{num(Y(1.0))} '
         f'C{num(X(0.20))},{num(Y(1.0))} {num(X(0.18))},{num(Y(0.98))} {num(X(0.14))},{num(Y(0.80))} '
         f'C{num(X(0.10))},{num(Y(0.62))} {num(X(0.0))},{num(Y(0.52))} {num(X(0.0))},{num(Y(0.30))} '
         f'C{num(X(0.0))},{num(Y(-0.02))} {num(X(0.34))},{num(Y(-0.02))} {num(X(0.5))},{num(Y(0.10))} Z')
    return Shape(d, (x0, y0, w, h))


def arc_path(cx, cy, r, a0, a1):
    """Open arc (degrees, SVG orientation: 0 = right, 90 = down)."""
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 1 if a1 > a0 else 0
    return (f'M{num(p0[0])},{num(p0[1])} A{num(r)},{num(r)} 0 {large},{sweep} '
            f'{num(p1[0])},{num(p1[1])}')


# ---------------------------------------------------------------- drawing


class Drawing:
    def __init__(self, width, height):
        self.width = int(width)
        self.height = int(height)
        self._defs = []
        self._body = []
        self._ids = 0

    def uid(self, prefix='i'):
        self._ids += 1
        return f'{prefix}{self._ids}'

    def defs(self, text):
        self._defs.append(text)

    def add(self, text):
        self._body.append(text)

    @contextmanager
    def group(self, transform=None, opacity=None, clip=None, filt=None, extra=''):
        attrs = ''
        if transform:
            attrs += f' transform="{transform}"'
        if opacity is not None:
            attrs += f' opacity="{num(opacity)}"'
        if clip is not None:
            attrs += f' clip-path="url(#{clip})"'
        if filt is not None:
            attrs += f' filter="url(#{filt})"'
        self._body.append(f'<g{attrs}{extra}>')
        try:
            yield
        finally:
            self._body.append('</g>')

    def clip(self, shape):
        """Defines a clip path from a shape; returns its id."""
        cid = self.uid('c')
        self.defs(f'<clipPath id="{cid}"><path d="{shape}"/></clipPath>')
        return cid

    def blur(self, std):
        fid = self.uid('f')
        self.defs(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                  f'<feGaussianBlur stdDeviation="{num(std)}"/></filter>')
        return fid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units='objectBoundingBox'):
        """stops: [(offset 0..1, colour, opacity)]; returns a fill value."""
        gid = self.uid('g')
        s = ''.join(f'<stop offset="{num(o)}" stop-color="{base(c)}" stop-opacity="{num(a)}"/>'
                    for o, c, a in stops)
        self.defs(f'<linearGradient id="{gid}" gradientUnits="{units}" x1="{num(x1)}" y1="{num(y1)}" '
                  f'x2="{num(x2)}" y2="{num(y2)}">{s}</linearGradient>')
        return f'url(#{gid})'

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units='objectBoundingBox', fx=None, fy=None):
        gid = self.uid('g')
        s = ''.join(f'<stop offset="{num(o)}" stop-color="{base(c)}" stop-opacity="{num(a)}"/>'
                    for o, c, a in stops)
        focus = ''
        if fx is not None:
            focus = f' fx="{num(fx)}" fy="{num(fy)}"'
        self.defs(f'<radialGradient id="{gid}" gradientUnits="{units}" cx="{num(cx)}" cy="{num(cy)}" '
                  f'r="{num(r)}"{focus}>{s}</radialGradient>')
        return f'url(#{gid})'

    def fill(self, shape, color, opacity=None, extra=''):
        """A plain filled shape without outline."""
        op = f' opacity="{num(opacity)}"' if opacity is not None else ''
        self.add(f'<path d="{shape}" fill="{base(color)}"{op}{extra}/>')

    def stroke(self, d, sw=OUTLINE_DETAIL, color=INK, opacity=None, extra=''):
        """An open line in ink (or a colour), round caps and joins."""
        op = f' opacity="{num(opacity)}"' if opacity is not None else ''
        self.add(f'<path d="{d}" fill="none" stroke="{base(color)}" stroke-width="{num(sw)}" '
                 f'stroke-linecap="round" stroke-linejoin="round"{op}{extra}/>')

    def outline(self, shape, sw=OUTLINE_LARGE, color=INK):
        self.add(f'<path d="{shape}" fill="none" stroke="{base(color)}" stroke-width="{num(sw)}" '
                 f'stroke-linejoin="round" stroke-linecap="round"/>')

    def shadow(self, shape, dx=0, dy=6, std=4, opacity=SHADOW_OPACITY, color=INK):
        """Soft cast shadow of a shape (draw it before the shape)."""
        fid = self.blur(std) if std > 0 else None
        filt = f' filter="url(#{fid})"' if fid else ''
        self.add(f'<path d="{shape}" fill="{base(color)}" opacity="{num(opacity)}" '
                 f'transform="translate({num(dx)},{num(dy)})"{filt}/>')

    def shape(self, shape, color, sw=OUTLINE_LARGE, shade_color=None, shift=None, highlight=True,
              outline=True, fill=None, inner=None):
        """The house look: base fill, shade crescent at the lower right, a highlight at the upper
        left, ink outline on top. color is a palette name or a colour; shift is the shade's
        offset in pixels (default 8 % of the shape's size); inner(d) may draw extra detail
        clipped to the shape before the outline."""
        x, y, w, h = shape.bbox
        if shift is None:
            shift = max(2.0, 0.08 * min(w, h))
        top = fill if fill is not None else base(color)
        sh = shade_color if shade_color is not None else shade(color)
        cid = self.clip(shape)
        self.add(f'<g clip-path="url(#{cid})">')
        if shift:
            self.add(f'<path d="{shape}" fill="{sh}"/>')
            self.add(f'<path d="{shape}" fill="{top}" transform="translate({num(-shift)},{num(-shift)})"/>')
        else:
            self.add(f'<path d="{shape}" fill="{top}"/>')
        if highlight:
            hx, hy = x + 0.30 * w, y + 0.24 * h
            rx, ry = max(2.0, 0.17 * w), max(1.5, 0.08 * h)
            self.add(f'<ellipse cx="{num(hx)}" cy="{num(hy)}" rx="{num(rx)}" ry="{num(ry)}" '
                     f'fill="#FFFFFF" opacity="{num(HIGHLIGHT_OPACITY)}" '
                     f'transform="rotate(-28 {num(hx)} {num(hy)})"/>')
        if inner is not None:
            inner(self)
        self.add('</g>')
        if outline and sw:
            self.outline(shape, sw)

    def svg(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{self.width}" height="{self.height}" viewBox="0 0 {self.width} {self.height}">')
        defs = '<defs>' + ''.join(self._defs) + '</defs>' if self._defs else ''
        return head + '\n' + defs + '\n' + '\n'.join(self._body) + '\n</svg>\n'

    def save(self, out_dir, stem):
        """Writes <out_dir>/<stem>.svg. Always rewritten: the build's rule for a generator lists
        every SVG as an output, so each must be newer than the script after a run."""
        path = os.path.join(out_dir, stem + '.svg')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(self.svg())
        return path


# ---------------------------------------------------------------- common motifs

def capsule(x1, y1, x2, y2, r):
    """A rounded bar from (x1, y1) to (x2, y2), r wide on each side (SVG coordinates)."""
    ang = math.atan2(y2 - y1, x2 - x1)
    nx, ny = -math.sin(ang) * r, math.cos(ang) * r
    d = (f"M{num(x1 + nx)},{num(y1 + ny)} L{num(x2 + nx)},{num(y2 + ny)} "
         f"A{num(r)},{num(r)} 0 0,0 {num(x2 - nx)},{num(y2 - ny)} "
         f"L{num(x1 - nx)},{num(y1 - ny)} A{num(r)},{num(r)} 0 0,0 {num(x1 + nx)},{num(y1 + ny)} Z")
    xs, ys = [x1 - r, x2 - r, x1 + r, x2 + r], [y1 - r, y2 - r, y1 + r, y2 + r]
    return Shape(d, (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


def halo_filter(d, radius=7):
    """A white sticker edge round whatever is drawn with the filter (the tray thumbs' halo, which
    also makes a whole thumb tappable); returns the filter's id."""
    fid = d.uid("h")
    d.defs(
        f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
        f'<feMorphology in="SourceAlpha" operator="dilate" radius="{radius}" result="grown"/>'
        f'<feFlood flood-color="#FFFFFF" flood-opacity="0.92"/>'
        f'<feComposite in2="grown" operator="in"/></filter>'
    )
    return fid


THUMB_SIZE = (104, 196)


def holder_cup(d, cx, h, front):
    """The cream cup a tray thumb's tool stands in, on a canvas h high with its middle at x cx:
    the shadow on the tray and the back rim (front=False, drawn before the tool), or the front
    that hides the tool's lower end and carries the done mark (front=True, drawn after it)."""
    if not front:
        d.fill(ellipse(cx + 5, h - 10, 40, 8), INK, opacity=0.2)
        d.shape(ellipse(cx, h - 58, 36, 10), shade("cream"), sw=4.5, highlight=False)
        return
    cup = Shape(
        f"M{num(cx - 36)},{h - 58} C{num(cx - 30)},{h - 34} {num(cx - 30)},{h - 16} {num(cx - 22)},{h - 12} "
        f"L{num(cx + 22)},{h - 12} C{num(cx + 30)},{h - 16} {num(cx + 30)},{h - 34} {num(cx + 36)},{h - 58} "
        f"C{num(cx + 20)},{h - 46} {num(cx - 20)},{h - 46} {num(cx - 36)},{h - 58} Z",
        (cx - 36, h - 58, 72, 46))
    d.shape(cup, "cream", sw=4.5)
    d.stroke(f"M{num(cx - 26)},{h - 40} Q{num(cx - 24)},{h - 26} {num(cx - 18)},{h - 20}", sw=4,
             color="#FFFFFF", opacity=0.9)


def holder_thumb(draw, size, k, rot=0, cy=97, w=THUMB_SIZE[0], h=THUMB_SIZE[1]):
    """A tray thumb: draw(d) (a picture of the given size) scaled by k and turned by rot degrees
    about its centre at (w / 2, cy), with a white sticker edge, standing in the holder cup; the
    done mark sits on the cup's front at (w / 2, 20) in the game's y-up space."""
    d = Drawing(w, h)
    cx = w / 2
    pw, ph = size
    tr = f"translate({num(cx)},{num(cy)}) rotate({rot}) scale({k}) translate({num(-pw / 2)},{num(-ph / 2)})"
    halo = halo_filter(d, 6 / k)
    holder_cup(d, cx, h, front=False)
    with d.group(transform=tr):
        with d.group(filt=halo):
            draw(d)
        draw(d)
    holder_cup(d, cx, h, front=True)
    return d


HINT_BUBBLE_SIZE = (170, 200)


def hint_bubble(content):
    """A hint bubble hanging from its pointer at the top (the scenes anchor it at (0.5, 0.95)):
    a cream frame round a sky disc in which content(d, cx, cy) draws the hint, clipped to the
    disc. Returns the picture function for run()."""
    w, h = HINT_BUBBLE_SIZE
    cx, cy, r = 85, 116, 72

    def f():
        d = Drawing(w, h)
        body = Shape(f"M{cx - 12},{cy - r + 4} L{cx},{8} L{cx + 12},{cy - r + 4} "
                     f"A{r},{r} 0 1,1 {cx - 12},{cy - r + 4} Z")
        d.shadow(body, dy=5, std=3)
        d.shape(body, "cream", sw=5, highlight=False)
        disc = circle(cx, cy, r - 12)
        d.fill(disc, d.radial([(0, "#FFFFFF", 1), (1, light("sky"), 1)]))
        with d.group(clip=d.clip(disc)):
            content(d, cx, cy)
        d.outline(disc, sw=3.5, color=base("sky"))
        d.add(f'<ellipse cx="{cx - 38}" cy="{cy - 40}" rx="14" ry="7" fill="#FFFFFF" opacity="0.8" '
              f'transform="rotate(-40 {cx - 38} {cy - 40})"/>')
        return d

    return f


# ---------------------------------------------------------------- generator protocol


def run(pictures):
    """Entry point of a generator script. pictures maps an output stem (the PNG's name without
    .png, spaces allowed) to a function returning a Drawing.

        python3 gen_x.py --list      prints the stems, one a line (the build reads this)
        python3 gen_x.py OUT_DIR     writes OUT_DIR/<stem>.svg for every picture
        python3 gen_x.py OUT_DIR S   writes only the picture S
    """
    import sys
    args = sys.argv[1:]
    if not args:
        sys.stderr.write('usage: gen_x.py --list | OUT_DIR [STEM...]\n')
        sys.exit(2)
    if args[0] == '--list':
        for stem in pictures:
            print(stem)
        return
    out_dir = args[0]
    os.makedirs(out_dir, exist_ok=True)
    wanted = args[1:] or list(pictures)
    for stem in wanted:
        pictures[stem]().save(out_dir, stem)
