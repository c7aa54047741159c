"""Enemy and critter drawings. Every creature is drawn in a unit box (-1..1, y down, facing
right) and scaled into its canvas, so the frames of a sequence line up exactly."""

import math

import palette as P
from svgkit import circle, ellipse, rect, poly, line, path, g, f, star_points

SW = 0.07  # outline width in unit coordinates


def _wave(p):
    return math.sin(2 * math.pi * p)


def eyes(doc, kind, col, x=0.1, y=-0.22, dx=0.2, r=0.12, dead=False, blink=0.0):
    out = []
    for sgn in (-1, 1):
        cx = x + sgn * dx
        if dead:
            d = r * 0.8
            out.append(line([(cx - d, y - d), (cx + d, y + d)], stroke=P.INK, sw=SW * 0.9))
            out.append(line([(cx - d, y + d), (cx + d, y - d)], stroke=P.INK, sw=SW * 0.9))
            continue
        if kind == "happy":
            out.append(path("M%s %s Q%s %s %s %s" % (f(cx - r), f(y + r * 0.2), f(cx), f(y - r * 1.2), f(cx + r), f(y + r * 0.2)),
                            stroke=P.INK, sw=SW * 0.9))
            continue
        if kind == "sleepy" or blink > 0.5:
            out.append(line([(cx - r, y), (cx + r, y)], stroke=P.INK, sw=SW * 0.9))
            continue
        if kind == "glow":
            out.append(circle(cx, y, r * 1.1, fill=col))
            out.append(circle(cx, y, r * 0.5, fill=P.WHITE))
            continue
        out.append(circle(cx, y, r, fill=P.WHITE, stroke=P.INK, sw=SW * 0.6))
        out.append(circle(cx + r * 0.3, y + r * 0.1, r * 0.55, fill=col if col else P.INK))
        out.append(circle(cx + r * 0.45, y - r * 0.2, r * 0.2, fill=P.WHITE))
        if kind == "angry":
            out.append(line([(cx - r * 1.2, y - r * (1.5 if sgn < 0 else 0.9)), (cx + r * 1.2, y - r * (0.9 if sgn < 0 else 1.5))],
                            stroke=P.INK, sw=SW * 1.1))
    return out


def wings(doc, kind, col, ang, y=-0.15, scale=1.0, back=True):
    """A pair of wings seen from the side: the far one darker behind the body, the near one in front."""
    res = []
    for far in ((True,) if back else (False,)):
        c = P.shade(col, 0.35) if far else col
        if kind == "bug":
            shape = ellipse(0, -0.42, 0.2, 0.45, fill=P.ICE, fill_opacity=0.6, stroke=P.HAZE, sw=SW * 0.5)
            shape2 = ellipse(0.12, -0.32, 0.14, 0.32, fill=P.ICE, fill_opacity=0.45, stroke=P.HAZE, sw=SW * 0.4)
            res.append(g([shape, shape2], tx=-0.05 + (0.1 if far else 0), ty=y, rot=ang * (0.8 if far else 1) - 15, sx=scale))
        else:  # feathered or leathery: a fan of three lobes
            d = "M0 0 C-0.3 -0.35 -0.75 -0.55 -0.85 -0.35 C-0.7 -0.3 -0.72 -0.18 -0.62 -0.12 C-0.55 -0.05 -0.45 0.02 -0.3 0.05 Z"
            res.append(g(path(d, fill=c, stroke=P.INK, sw=SW * 0.8), tx=-0.1 + (0.12 if far else 0), ty=y,
                         rot=-ang * (0.8 if far else 1), sx=scale))
    return res


def legs(n, col, p, walking, feet=1.0, y=0.55, spread=0.28, dead=0.0):
    out = []
    if n == 0:
        return out
    pairs = [(-spread, 0.0), (spread, 0.5)] if n == 2 else [(-spread * 1.5, 0.0), (-spread * 0.5, 0.5), (spread * 0.5, 0.5), (spread * 1.5, 0.0)]
    for i, (x, ph) in enumerate(pairs):
        s = _wave(p + ph) if walking else 0.0
        lift = max(0.0, s) * 0.1 * (1 - dead)
        fx = x + 0.13 * s * (1 - dead)
        far = n == 4 and i in (0, 2) or n == 2 and i == 0
        c = P.shade(col, 0.3) if far else col
        out.append(line([(x * 0.8, y - 0.15), (fx, y + 0.2 - lift)], stroke=P.INK, sw=0.2 * feet + 0.07))
        out.append(line([(x * 0.8, y - 0.15), (fx, y + 0.2 - lift)], stroke=c, sw=0.2 * feet))
        out.append(ellipse(fx + 0.06 * feet, y + 0.24 - lift, 0.15 * feet, 0.09 * feet, fill=c, stroke=P.INK, sw=SW * 0.8))
    return out


def body_shape(doc, look, sx, sy, dead):
    col = P.mix(look["body"], P.STONE, 0.5 * dead)
    grad = doc.radial([(0, P.mix(col, P.LANTERN, 0.35)), (0.65, col), (1, P.shade(col, 0.35))], cx=0.62, cy=0.3, r=0.8)
    shape = look["shape"]
    out = []
    if shape == "round":
        out.append(ellipse(0, 0, 0.62 * sx, 0.6 * sy, fill=grad, stroke=P.INK, sw=SW))
    elif shape == "tall":
        out.append(ellipse(0, -0.05, 0.5 * sx, 0.68 * sy, fill=grad, stroke=P.INK, sw=SW))
    elif shape == "wide":
        out.append(path("M-0.78 0.35 C-0.85 -0.2 -0.55 -0.62 0 -0.62 C0.55 -0.62 0.85 -0.2 0.78 0.35 C0.7 0.55 -0.7 0.55 -0.78 0.35 Z",
                        fill=grad, stroke=P.INK, sw=SW))
    elif shape == "ghost":
        d = "M-0.6 0.1 C-0.65 -0.5 -0.3 -0.78 0.05 -0.78 C0.45 -0.78 0.68 -0.45 0.62 0.1 "
        d += "L0.62 0.65 Q0.45 0.45 0.32 0.7 Q0.16 0.48 0 0.72 Q-0.16 0.48 -0.32 0.7 Q-0.45 0.45 -0.6 0.65 Z"
        out.append(path(d, fill=grad, stroke=P.INK, sw=SW))
    elif shape == "bug":
        out.append(ellipse(-0.35, 0.05, 0.42 * sx, 0.22 * sy, fill=grad, stroke=P.INK, sw=SW))
        out.append(ellipse(0.22, -0.05, 0.3 * sx, 0.3 * sy, fill=grad, stroke=P.INK, sw=SW))
    elif shape == "bird":
        out.append(path("M-0.7 0.05 C-0.65 -0.45 -0.2 -0.65 0.2 -0.58 C0.6 -0.5 0.7 -0.1 0.6 0.2 C0.45 0.55 -0.2 0.6 -0.5 0.35 L-0.85 0.3 Z",
                        fill=grad, stroke=P.INK, sw=SW))
    elif shape == "robot":
        out.append(rect(-0.6 * sx, -0.5 * sy, 1.2 * sx, 1.0 * sy, rx=0.25, fill=grad, stroke=P.INK, sw=SW))
        out.append(path("M-0.5 -0.5 C-0.5 -1.0 0.5 -1.0 0.5 -0.5 Z", fill=doc.linear([(0, P.MINT, 0.9), (1, P.DEEP_TEAL, 0.9)]),
                        stroke=P.INK, sw=SW))
    if look.get("belly") and shape not in ("bug", "robot"):
        out.append(ellipse(0.12, 0.2 * sy, 0.32 * sx, 0.26 * sy, fill=P.mix(look["belly"], P.STONE, 0.5 * dead), opacity=0.9))
    return out


def extras_back(doc, look, p, mode):
    out = []
    ex = look.get("extras", ())
    if "banner_speed" in ex or "banner_shield" in ex:
        sway = 6 * _wave(p) if mode == "walk" else 0
        flag_col = P.AMBER if "banner_speed" in ex else P.TEAL
        flag = [line([(0, 0), (0, -1.05)], stroke=P.INK, sw=0.1), line([(0, 0), (0, -1.05)], stroke=P.CREAM, sw=0.05),
                path("M0 -1.02 L0.5 -0.9 L0.38 -0.78 L0.5 -0.64 L0 -0.62 Z", fill=flag_col, stroke=P.INK, sw=SW * 0.7)]
        if "banner_speed" in ex:
            flag.append(line([(0.1, -0.9), (0.22, -0.82), (0.1, -0.74)], stroke=P.INK, sw=0.05))
            flag.append(line([(0.22, -0.9), (0.34, -0.82), (0.22, -0.74)], stroke=P.INK, sw=0.05))
        else:
            flag.append(path("M0.12 -0.92 L0.32 -0.92 L0.32 -0.8 Q0.22 -0.68 0.12 -0.8 Z", fill=P.CREAM, stroke=P.INK, sw=0.035))
        out.append(g(flag, tx=-0.45, ty=0.1, rot=sway - 8))
    if "umbrella_back" in ex:
        out.append(g([line([(0, 0.3), (0, -0.8)], stroke=P.INK, sw=0.08),
                      path("M-0.12 -0.75 L0 -0.2 L0.12 -0.75 Q0 -0.95 -0.12 -0.75 Z", fill=P.ROSE, stroke=P.INK, sw=SW * 0.7)],
                     tx=-0.5, ty=0.0, rot=-25))
    if "chimney" in ex:
        puff = (p * 3) % 1.0
        out.append(rect(-0.45, -0.95, 0.22, 0.45, rx=0.04, fill=P.SLATE, stroke=P.INK, sw=SW))
        out.append(circle(-0.34 - 0.1 * puff, -1.0 - 0.25 * puff, 0.1 + 0.12 * puff, fill=P.HAZE, opacity=0.7 * (1 - puff)))
    return out


def extras_front(doc, look, p, mode, dead):
    out = []
    ex = look.get("extras", ())
    col = look["body"]
    if "ears" in ex:
        out.append(ellipse(-0.3, -0.58, 0.13, 0.2, fill=P.shade(col, 0.2), stroke=P.INK, sw=SW))
        out.append(ellipse(0.25, -0.6, 0.13, 0.2, fill=col, stroke=P.INK, sw=SW))
    if "pointy_ears" in ex:
        out.append(poly([(-0.35, -0.4), (-0.35, -0.92), (-0.08, -0.55)], fill=P.shade(col, 0.2), stroke=P.INK, sw=SW))
        out.append(poly([(0.05, -0.52), (0.3, -0.95), (0.38, -0.42)], fill=col, stroke=P.INK, sw=SW))
    if "pig_ears" in ex:
        out.append(poly([(-0.25, -0.5), (-0.1, -0.82), (0.05, -0.5)], fill=P.shade(col, 0.15), stroke=P.INK, sw=SW))
        out.append(poly([(0.12, -0.48), (0.3, -0.78), (0.4, -0.42)], fill=col, stroke=P.INK, sw=SW))
    if "horns" in ex or "big_horns" in ex:
        big = 1.35 if "big_horns" in ex else 1.0
        for sgn, c in ((-1, P.shade(P.CREAM, 0.25)), (1, P.CREAM)):
            d = "M%s -0.45 C%s -0.75 %s -0.85 %s -0.7" % (f(0.05 + sgn * 0.22), f(sgn * 0.55 * big + 0.05), f(sgn * 0.75 * big + 0.05),
                                                       f(sgn * 0.62 * big + 0.05))
            out.append(path(d, stroke=P.INK, sw=0.2 * big))
            out.append(path(d, stroke=c, sw=0.13 * big))
    if "fringe" in ex:
        pts = []
        for i in range(9):
            x = -0.5 + i * 0.125
            pts += [(x, -0.32), (x + 0.062, -0.12 if i % 2 else -0.08)]
        pts += [(0.62, -0.32), (0.6, -0.5), (-0.5, -0.5)]
        out.append(poly(pts, fill=P.shade(col, 0.3), stroke=P.INK, sw=SW * 0.6))
    if "snout" in ex:
        out.append(ellipse(0.58, -0.02, 0.2, 0.16, fill=P.BLUSH if not dead else P.HAZE, stroke=P.INK, sw=SW))
        out.append(ellipse(0.62, -0.04, 0.035, 0.05, fill=P.INK))
        out.append(ellipse(0.52, -0.04, 0.035, 0.05, fill=P.INK))
    if "tusks" in ex:
        out.append(path("M0.45 0.12 Q0.62 0.1 0.62 -0.12", stroke=P.INK, sw=0.11))
        out.append(path("M0.45 0.12 Q0.62 0.1 0.62 -0.12", stroke=P.CREAM, sw=0.06))
    if "beak" in ex:
        open_ = 0.06 + 0.05 * max(0, _wave(p * 2)) if mode != "death" else 0.02
        out.append(poly([(0.5, -0.2), (0.92, -0.08 - open_ / 2), (0.52, -0.02)], fill=P.AMBER, stroke=P.INK, sw=SW * 0.8))
        out.append(poly([(0.5, -0.02), (0.8, 0.0 + open_), (0.5, 0.06)], fill=P.EMBER, stroke=P.INK, sw=SW * 0.8))
    if "crest" in ex:
        out.append(poly([(-0.05, -0.55), (0.05, -0.9), (0.15, -0.6), (0.28, -0.85), (0.3, -0.52)], fill=P.EMBER, stroke=P.INK, sw=SW * 0.8))
    if "proboscis" in ex:
        out.append(line([(0.48, -0.05), (0.95, 0.22)], stroke=P.INK, sw=0.07))
        out.append(line([(0.48, -0.05), (0.95, 0.22)], stroke=P.WINE, sw=0.035))
    if "stripes" in ex:
        for x in (-0.55, -0.38, -0.2):
            out.append(line([(x, -0.12), (x + 0.05, 0.22)], stroke=P.INK, sw=0.08))
    if "helmet" in ex:
        out.append(path("M-0.6 -0.22 C-0.6 -0.8 0.6 -0.8 0.62 -0.22 Z", fill=doc.linear([(0, P.HAZE), (1, P.STONE)]), stroke=P.INK, sw=SW))
        out.append(rect(-0.64, -0.28, 1.28, 0.12, rx=0.05, fill=P.SLATE, stroke=P.INK, sw=SW * 0.7))
        for x in (-0.4, 0.0, 0.4):
            out.append(circle(x, -0.22, 0.035, fill=P.GOLD))
    if "armor" in ex:
        out.append(path("M-0.55 0.05 L0.6 0.05 L0.5 0.45 L-0.48 0.45 Z", fill=P.SLATE, stroke=P.INK, sw=SW * 0.8))
        for x in (-0.3, 0.05, 0.38):
            out.append(circle(x, 0.25, 0.04, fill=P.GOLD))
    if "crown" in ex:
        out.append(poly([(-0.3, -0.62), (-0.34, -0.95), (-0.15, -0.78), (0.02, -1.0), (0.18, -0.78), (0.36, -0.95), (0.32, -0.62)],
                        fill=P.GOLD, stroke=P.INK, sw=SW * 0.8))
        out.append(circle(0.02, -0.72, 0.05, fill=P.EMBER))
    if "coil" in ex:
        spin = p * 360
        out.append(line([(0.0, -0.58), (0.0, -0.85)], stroke=P.INK, sw=0.08))
        for i, yy in enumerate((-0.68, -0.78)):
            out.append(ellipse(0, yy, 0.16 - i * 0.03, 0.05, stroke=P.AMBER, sw=0.05))
        out.append(circle(0, -0.92, 0.08, fill=P.SPARK, stroke=P.INK, sw=SW * 0.6))
        if mode != "death":
            for k in range(3):
                a = math.radians(spin + k * 120)
                out.append(line([(0.12 * math.cos(a), -0.92 + 0.12 * math.sin(a)), (0.22 * math.cos(a + 0.4), -0.92 + 0.22 * math.sin(a + 0.4))],
                                stroke=P.SPARK, sw=0.04))
        out.append(path("M-0.3 -0.1 L-0.1 0.05 L-0.25 0.1 L-0.05 0.3", stroke=P.SPARK, sw=0.06))
    if "seam" in ex:
        out.append(path("M0.02 -0.6 L-0.06 -0.35 L0.06 -0.1 L-0.04 0.15 L0.05 0.4 L0 0.58", stroke=P.INK, sw=0.05))
        out.append(path("M0.02 -0.6 L-0.06 -0.35 L0.06 -0.1 L-0.04 0.15 L0.05 0.4 L0 0.58", stroke=P.MINT, sw=0.025))
    if "vent" in ex:
        glow = 0.6 + 0.4 * abs(_wave(p))
        out.append(ellipse(0.35, 0.18, 0.2, 0.14, fill=P.INK))
        out.append(ellipse(0.35, 0.2, 0.14, 0.08, fill=P.AMBER, opacity=glow))
    if "dish" in ex:
        out.append(line([(0.2, -0.78), (0.33, -0.9)], stroke=P.INK, sw=0.06))
        out.append(path("M0.2 -0.95 Q0.5 -1.0 0.52 -0.72 Z", fill=P.HAZE, stroke=P.INK, sw=SW * 0.6))
        out.append(circle(0.0, 0.15, 0.2, fill=doc.radial([(0, P.WHITE), (0.5, P.MINT), (1, P.DEEP_TEAL)]), stroke=P.INK, sw=SW * 0.8))
    if "fists" in ex:
        swing = 10 * _wave(p) if mode == "walk" else 0
        out.append(g([line([(0, 0), (0.25, 0.35)], stroke=P.INK, sw=0.22), line([(0, 0), (0.25, 0.35)], stroke=P.shade(col, 0.1), sw=0.15),
                      circle(0.28, 0.42, 0.22, fill=P.shade(col, 0.1), stroke=P.INK, sw=SW),
                      line([(0.18, 0.38), (0.38, 0.38)], stroke=P.INK, sw=0.04)], tx=0.45, ty=-0.05, rot=swing))
        out.append(poly([(-0.35, -0.55), (-0.25, -0.85), (-0.12, -0.58)], fill=P.CREAM, stroke=P.INK, sw=SW * 0.7))
        out.append(poly([(0.15, -0.58), (0.28, -0.88), (0.38, -0.55)], fill=P.CREAM, stroke=P.INK, sw=SW * 0.7))
    if "flower" in ex:
        fl = [circle(0.2 * math.cos(math.radians(a)), 0.2 * math.sin(math.radians(a)), 0.13, fill=P.BLUSH, stroke=P.INK, sw=0.03)
              for a in range(0, 360, 72)]
        fl.append(circle(0, 0, 0.1, fill=P.GOLD, stroke=P.INK, sw=0.03))
        out.append(line([(0.2, -0.55), (0.3, -0.8)], stroke=P.DEEP_TEAL, sw=0.05))
        out.append(g(fl, tx=0.32, ty=-0.88, sx=0.9, rot=p * 60))
    if "heart" in ex:
        out.append(g(heart_shape(P.ROSE), tx=-0.12, ty=0.18, sx=0.22))
    if "blush" in ex:
        out.append(ellipse(-0.15, -0.06, 0.09, 0.05, fill=P.ROSE, opacity=0.8))
        out.append(ellipse(0.42, -0.06, 0.09, 0.05, fill=P.ROSE, opacity=0.8))
    return out


def heart_shape(col, outline=True):
    d = "M0 0.85 C-0.95 0.2 -1.0 -0.55 -0.5 -0.8 C-0.2 -0.95 0 -0.7 0 -0.5 C0 -0.7 0.2 -0.95 0.5 -0.8 C1.0 -0.55 0.95 0.2 0 0.85 Z"
    return [path(d, fill=col, stroke=P.INK if outline else None, sw=0.12),
            ellipse(-0.42, -0.42, 0.18, 0.12, fill=P.WHITE, opacity=0.45)]


def mouth(look, mode, dead):
    kind = look.get("mouth", "line")
    if dead:
        return [path("M0.05 0.08 Q0.15 0.02 0.3 0.1", stroke=P.INK, sw=SW * 0.8)]
    if kind == "smile":
        return [path("M0.0 0.02 Q0.17 0.18 0.34 0.02", stroke=P.INK, sw=SW * 0.8)]
    if kind == "grin":
        return [path("M-0.05 0.02 Q0.17 0.22 0.4 0.0 Z", fill=P.INK, stroke=P.INK, sw=SW * 0.6),
                poly([(0.05, 0.04), (0.1, 0.1), (0.15, 0.05)], fill=P.WHITE), poly([(0.22, 0.05), (0.27, 0.1), (0.31, 0.04)], fill=P.WHITE)]
    if kind == "none":
        return []
    return [line([(0.05, 0.06), (0.32, 0.04)], stroke=P.INK, sw=SW * 0.8)]


def creature(doc, look, mode, p, k=0, n=1):
    """mode: idle | walk | death | launch | shield | umbrella | appear | split | kneel | spit | inhibit."""
    S = look["size"] / 2 * 0.92
    special = mode
    mode = POSE.get(mode, mode)
    t_sp = k / max(1, n - 1)
    if special.startswith("umbrella"):
        look = dict(look, extras=tuple(e for e in look.get("extras", ()) if e != "umbrella_back"))
    dead = 0.0
    sx = sy = 1.0
    bob = 0.0
    tilt = 0.0
    flying = look.get("wings") is not None
    walking = mode == "walk"
    extra_layers_top = []
    if mode == "idle":
        sy = 1 + 0.035 * _wave(p)
        sx = 1 - 0.02 * _wave(p)
        bob = 0.04 * _wave(p) if flying else 0
    elif mode == "walk":
        bob = -0.05 * abs(_wave(p)) if not flying else 0.06 * _wave(p)
        tilt = 4 * _wave(p)
    elif mode == "death":
        t = k / max(1, n - 1)
        dead = min(1.0, t * 1.6)
        sx = 1 + 0.3 * t
        sy = 1 - 0.5 * t
        tilt = -18 * t if not flying else 70 * t
        bob = 0.3 * t if flying else 0.25 * t
    if special == "kneel_down" or special == "kneel_up":
        d = t_sp if special == "kneel_down" else 1 - t_sp
        sy = 1 - 0.3 * d
        sx = 1 + 0.12 * d
        bob = 0.22 * d
        tilt = 12 * d
    elif special == "launch":
        bob = -0.12 * math.sin(math.pi * t_sp)
    elif special == "spit":
        sx = 1 + 0.12 * math.sin(math.pi * t_sp)
        sy = 1 - 0.08 * math.sin(math.pi * t_sp)
    elif special == "split":
        sx = 1 + 0.25 * t_sp
        sy = 1 - 0.15 * t_sp + 0.1 * math.sin(math.pi * 3 * t_sp)
    wing_ang = 0.0
    if flying:
        if mode == "death":
            wing_ang = -10
        else:
            rate = look.get("flap", 1.0)
            wing_ang = 35 * _wave(p * (2 if mode == "walk" else 1) * rate)
    parts = []
    # soft ground shadow; a flyer's is smaller and lower
    shadow_r = 0.55 if not flying else 0.35
    parts.append(ellipse(0, 0.86, shadow_r * (1.0 - 0.15 * bob), 0.1, fill=P.INK, opacity=0.35))
    fig = []
    fig += extras_back(doc, look, p, mode)
    if flying:
        fig += wings(doc, look["wings"], look.get("wing_col", look["body"]), wing_ang, back=True)
    fig += legs(look.get("legs", 2), P.shade(look["body"], 0.15), p, walking, look.get("feet", 1.0),
                y=look.get("leg_y", 0.55), spread=look.get("spread", 0.28), dead=dead)
    body = body_shape(doc, look, sx, sy, dead)
    face = extras_front(doc, look, p, mode, dead)
    face += eyes(doc, look.get("eyes", "normal"), look.get("eye_col", P.INK), x=look.get("eye_x", 0.1), y=look.get("eye_y", -0.22),
                 dx=look.get("eye_dx", 0.2), r=look.get("eye_r", 0.12), dead=dead > 0.3,
                 blink=1.0 if (mode == "idle" and k == n - 1 and look.get("blinks", True)) else 0.0)
    face += mouth(look, mode, dead > 0.3)
    fig += body
    fig.append(g(face, sx=1, sy=sy))
    if flying:
        fig += wings(doc, look["wings"], look.get("wing_col", look["body"]), wing_ang, back=False)
    parts.append(g(fig, ty=bob, rot=tilt))
    if mode == "death":
        t = k / max(1, n - 1)
        for i in range(6):
            a = math.radians(i * 60 + 20)
            r = 0.4 + 0.5 * t
            parts.append(circle(r * math.cos(a), 0.2 + r * 0.7 * math.sin(a), 0.18 * (1 - t) + 0.05, fill=P.HAZE, opacity=0.8 * (1 - t * 0.8)))
        for i in range(4):
            a = math.radians(i * 90 + 45 + 30 * t)
            parts.append(g(poly(star_points(0, 0, 0.14, 0.05, 4)), tx=(0.3 + 0.5 * t) * math.cos(a), ty=-0.3 + (0.3 + 0.4 * t) * math.sin(a)))
            parts[-1] = g(poly(star_points(0, 0, 0.14, 0.05, 4), fill=P.LANTERN, opacity=1 - t),
                          tx=(0.3 + 0.5 * t) * math.cos(a), ty=-0.3 + (0.3 + 0.4 * t) * math.sin(a))
    if special.startswith("umbrella"):
        open_t = {"umbrella_open": t_sp, "umbrella_loop": 1.0, "umbrella_close": 1 - t_sp}[special]
        # held behind the body: the canopy rises over the head, the shaft stays out of the face
        parts.insert(1, g(umbrella(open_t), ty=0.12 + 0.05 * (1 - open_t) + (0.02 * _wave(p) if special == "umbrella_loop" else 0)))
    if special == "appear":
        # a swirl of mist that grows while the ghost is drawn in
        for i in range(5):
            a = math.radians(i * 72 + 90 * t_sp)
            r = 0.95 - 0.4 * t_sp
            parts.append(circle(r * math.cos(a), r * math.sin(a), 0.1 + 0.08 * (1 - t_sp), fill=P.MINT, opacity=0.7 * (1 - t_sp) + 0.2))
    parts += overlay(look, special, k, n)
    return g(parts + extra_layers_top, sx=S)


POSE = {"launch": "idle", "shield": "walk", "inhibit": "idle", "spit": "idle", "split": "idle", "appear": "idle",
        "kneel_down": "idle", "kneel_up": "idle", "umbrella_open": "idle", "umbrella_loop": "idle", "umbrella_close": "idle"}


def overlay(look, mode, k, n):
    """Extra layers for the special animations, in the creature's unit box."""
    t = k / max(1, n - 1)
    out = []
    if mode == "launch":
        col = P.AMBER if "banner_speed" in look.get("extras", ()) else P.TEAL
        out.append(circle(0, 0.2, 0.4 + 0.55 * t, stroke=col, sw=0.09 * (1 - t) + 0.02, opacity=1 - 0.7 * t))
        out.append(circle(0, 0.2, 0.25 + 0.35 * t, stroke=P.LANTERN, sw=0.04, opacity=1 - t))
    elif mode == "shield":
        out.append(circle(0, 0, 0.95, fill=P.SPARK, fill_opacity=0.12, stroke=P.SPARK, sw=0.05, opacity=0.9))
        for i in range(4):
            a = math.radians(k * 30 + i * 90)
            x0, y0 = 0.95 * math.cos(a), 0.95 * math.sin(a)
            out.append(line([(x0, y0), (x0 * 0.8 + 0.1, y0 * 0.8), (x0 * 0.7, y0 * 0.65 + 0.08), (x0 * 0.55, y0 * 0.5)],
                            stroke=P.WHITE, sw=0.05))
    elif mode == "inhibit":
        out.append(circle(0, 0.15, 0.3 + 0.65 * t, stroke=P.MINT, sw=0.1 * (1 - t) + 0.02, opacity=1 - 0.6 * t))
        out.append(circle(0, 0.15, 0.2 + 0.3 * t, fill=P.MINT, fill_opacity=0.25 * (1 - t)))
    elif mode == "spit":
        out.append(circle(0.45 + 0.35 * t, 0.15 - 0.3 * t, 0.1 + 0.12 * t, fill=P.AMBER, stroke=P.INK, sw=0.04, opacity=1 - 0.5 * t))
    elif mode == "split":
        out.append(circle(0, 0, 0.3 + 0.7 * t, fill=P.MINT, fill_opacity=0.35 * (1 - t), stroke=P.LANTERN, sw=0.06, opacity=1 - t))
    return out


def umbrella(open_t, p=0.0):
    """Canopy over the Parasol; open_t 0 (furled on the shoulder) .. 1 (fully open overhead)."""
    w = 0.15 + 0.85 * open_t
    rot = -25 * (1 - open_t)
    canopy = "M%s -0.75 Q%s %s 0 -1.15 Q%s %s %s -0.75 " % (f(-w), f(-w), f(-1.0 - 0.1 * open_t), f(w), f(-1.0 - 0.1 * open_t), f(w))
    for i in range(4):
        x1 = w - (i + 0.5) * (2 * w / 4)
        canopy += "Q%s %s %s -0.75 " % (f(x1), f(-0.65), f(w - (i + 1) * (2 * w / 4)))
    canopy += "Z"
    return [g([line([(0, 0.35), (0, -1.1)], stroke=P.INK, sw=0.08), path(canopy, fill=P.ROSE, stroke=P.INK, sw=SW * 0.8),
               path("M0 -1.15 Q%s -0.9 %s -0.75" % (f(-w * 0.4), f(-w * 0.5)), stroke=P.WINE, sw=0.03),
               path("M0 -1.15 Q%s -0.9 %s -0.75" % (f(w * 0.4), f(w * 0.5)), stroke=P.WINE, sw=0.03),
               circle(0, -1.18, 0.05, fill=P.GOLD)], tx=-0.1 * (1 - open_t), rot=rot)]
