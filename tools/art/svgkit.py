"""A tiny SVG 1.1 writer limited to what nanosvg (SDL2_image) draws: shapes, paths, groups with
transforms, opacity and linear/radial gradients. Gradients go first in <defs> because nanosvg
resolves a reference when it reaches the shape."""

import math


def f(v):
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pc(v):
    """Bounding-box gradient coordinates as percentages: nanosvg reads bare fractions as user units."""
    return f(v * 100) + "%"


def style(fill=None, stroke=None, sw=None, opacity=None, fill_opacity=None, join="round", cap="round"):
    parts = []
    parts.append('fill="%s"' % (fill if fill else "none"))
    if fill_opacity is not None:
        parts.append('fill-opacity="%s"' % f(fill_opacity))
    if stroke:
        parts.append('stroke="%s" stroke-width="%s" stroke-linejoin="%s" stroke-linecap="%s"'
                     % (stroke, f(sw if sw is not None else 0.05), join, cap))
    if opacity is not None:
        parts.append('opacity="%s"' % f(opacity))
    return " ".join(parts)


class Doc:
    """One image: width x height pixels; drawing coordinates are pixel units with the origin at
    the centre unless a group says otherwise."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.defs = []
        self.body = []
        self._n = 0

    def _id(self):
        self._n += 1
        return "g%d" % self._n

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self._id()
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
                    for o, c, a in [(st + (None,))[:3] for st in stops])
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, pc(x1), pc(y1), pc(x2), pc(y2), s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self._id()
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
                    for o, c, a in [(st + (None,))[:3] for st in stops])
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
                         % (gid, pc(cx), pc(cy), pc(r), pc(cx if fx is None else fx), pc(cy if fy is None else fy), s))
        return "url(#%s)" % gid

    def add(self, *els):
        for e in els:
            if e:
                self.body.append(e)

    def svg(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n<g transform="translate(%s %s)">\n%s\n</g>\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "".join(self.defs), f(self.w / 2), f(self.h / 2), "\n".join(self.body)))


def circle(cx, cy, r, **st):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(max(r, 0.001)), style(**st))


def ellipse(cx, cy, rx, ry, **st):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(max(rx, 0.001)), f(max(ry, 0.001)), style(**st))


def rect(x, y, w, h, rx=0, **st):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>' % (f(x), f(y), f(w), f(h), f(rx), f(rx), style(**st))


def poly(points, **st):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), style(**st))


def line(points, **st):
    st.setdefault("fill", None)
    return '<polyline points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), style(**st))


def path(d, **st):
    return '<path d="%s" %s/>' % (d, style(**st))


def g(children, tx=0, ty=0, rot=0, sx=1, sy=None, opacity=None):
    sy = sx if sy is None else sy
    t = []
    if tx or ty:
        t.append("translate(%s %s)" % (f(tx), f(ty)))
    if rot:
        t.append("rotate(%s)" % f(rot))
    if sx != 1 or sy != 1:
        t.append("scale(%s %s)" % (f(sx), f(sy)))
    attrs = ' transform="%s"' % " ".join(t) if t else ""
    if opacity is not None:
        attrs += ' opacity="%s"' % f(opacity)
    if isinstance(children, str):
        children = [children]
    return "<g%s>%s</g>" % (attrs, "".join(c for c in children if c))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_d(cx, cy, r, a0, a1):
    """Open arc path, angles in degrees clockwise from right (screen y down)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M%s %s A%s %s 0 %d 1 %s %s" % (f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))


def annulus_d(cx, cy, r_out, r_in):
    """A ring as one path (even-odd by opposite windings)."""
    def circ(r, sweep):
        return ("M%s %s A%s %s 0 1 %d %s %s A%s %s 0 1 %d %s %s Z"
                % (f(cx - r), f(cy), f(r), f(r), sweep, f(cx + r), f(cy), f(r), f(r), sweep, f(cx - r), f(cy)))
    return circ(r_out, 1) + " " + circ(r_in, 0)
