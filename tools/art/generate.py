#!/usr/bin/env python3
"""Writes every sprite of Duskmere into content/art/ and the manifest that lists them.

    python3 tools/art/generate.py            # from the repository root

Everything is drawn from code so frame sequences line up and the palette stays one; the SVGs are
committed, so the build never runs this."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import palette as P  # noqa: E402
from svgkit import Doc, circle, ellipse, rect, poly, line, path, g, f, star_points, annulus_d, arc_d  # noqa: E402
import creatures as C  # noqa: E402
from enemy_looks import ENEMIES, SPECIAL_SEQUENCES  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "content", "art")
PPU = 100

sprites = []
sequences = []


def save(name, doc, pivot=(0.5, 0.5)):
    """name: path under content/art without the extension."""
    rel = name + ".svg"
    full = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as fh:
        fh.write(doc.svg())
    sprites.append({"name": name, "path": "art/" + rel, "size": [doc.w, doc.h], "pivot": [pivot[0], pivot[1]], "pixelsPerUnit": PPU})
    return name


def sequence(name, frames, fps, loop):
    sequences.append({"name": name, "frames": list(frames), "fps": int(fps), "loop": bool(loop)})


# ---------------------------------------------------------------------------------------------
# Enemies

ENEMY_SEQ = {"idle": ("idle", 4, 6, True), "walk": ("walk", 6, 10, True), "death": ("death", 6, 12, False)}


def boss_mark(look):
    # a faint amber rune ring under every boss so they read as bosses at a glance
    return [ellipse(0, 0.86, 0.8, 0.16, stroke=P.AMBER, sw=0.05, opacity=0.7),
            ellipse(0, 0.86, 0.68, 0.12, stroke=P.GOLD, sw=0.025, opacity=0.5)]


def draw_enemy(look, mode, k, n):
    doc = Doc(look["size"], look["size"])
    p = k / n
    if look.get("boss") and mode != "death":
        doc.add(g(boss_mark(look), sx=look["size"] / 2 * 0.92))
    doc.add(C.creature(doc, look, mode, p, k, n))
    return doc


def enemies():
    for kind, look in ENEMIES.items():
        seqs = dict(ENEMY_SEQ)
        seqs.update(SPECIAL_SEQUENCES.get(kind, {}))
        for seq, (mode, n, fps, loop) in seqs.items():
            names = [save("enemies/%s/%s_%d" % (kind, seq, k), draw_enemy(look, mode, k, n)) for k in range(n)]
            sequence("enemies/%s/%s" % (kind, seq), names, fps, loop)
        save("enemies/%s/portrait" % kind, portrait_enemy(look))


def badge(doc, ring=P.AMBER):
    bg = doc.radial([(0, P.DUSK), (0.7, P.INDIGO), (1, P.NIGHT)], cy=0.35)
    r = doc.w / 2 - 4
    doc.add(circle(0, 0, r, fill=bg, stroke=P.INK, sw=6))
    doc.add(circle(0, 0, r - 5, stroke=ring, sw=3, opacity=0.8))
    for i in range(5):  # a few stars of the dusk sky
        a = math.radians(200 + i * 31)
        doc.add(circle(r * 0.7 * math.cos(a), r * 0.7 * math.sin(a), 1.8, fill=P.LANTERN, opacity=0.6))


def portrait_enemy(look):
    doc = Doc(128, 128)
    badge(doc, ring=P.GOLD if look.get("boss") else (P.LEAF if "heart" in look.get("extras", ()) else P.AMBER))
    big = dict(look, size=120)
    doc.add(g(C.creature(doc, big, "idle", 0.25, 0, 4), ty=4))
    return doc


# ---------------------------------------------------------------------------------------------
# Bodrin, the sleeper at the centre

def bodrin(doc, breath=0.0, mood="sleep", t=0.0):
    """Unit box: 1 = 90 px. breath in -1..1; mood sleep | startle | grumble."""
    S = 90
    out = []
    out.append(ellipse(0, 0.35, 0.95, 0.42, fill=P.INK, opacity=0.35))
    # cushion
    cush = doc.radial([(0, P.MAUVE), (0.8, P.DUSK), (1, P.VIOLET)], cy=0.4)
    out.append(ellipse(0, 0.25, 0.92, 0.45, fill=cush, stroke=P.INK, sw=0.05))
    for x in (-0.7, 0.7):
        out.append(circle(x, 0.45, 0.07, fill=P.GOLD, stroke=P.INK, sw=0.025))
    jump = -0.12 * math.sin(math.pi * t) if mood == "startle" else 0.0
    b = 1 + 0.04 * breath
    body = doc.radial([(0, P.CREAM), (0.7, P.mix(P.CREAM, P.LILAC, 0.35)), (1, P.LILAC)], cx=0.4, cy=0.35)
    fig = []
    # round body under a blanket
    fig.append(ellipse(0.05, 0.05, 0.68 * b, 0.42 * b, fill=body, stroke=P.INK, sw=0.05))
    blanket = doc.linear([(0, P.TEAL), (1, P.DEEP_TEAL)])
    fig.append(path("M-0.55 0.0 C-0.3 -0.25 0.45 -0.22 0.72 0.02 C0.75 0.3 0.4 0.45 0.05 0.46 C-0.35 0.46 -0.65 0.3 -0.55 0.0 Z",
                    fill=blanket, stroke=P.INK, sw=0.045))
    for i in range(4):
        fig.append(circle(-0.3 + i * 0.28, 0.2 + 0.05 * (i % 2), 0.045, fill=P.GOLD, opacity=0.9))
    # head on the left, resting on the cushion
    hx, hy = -0.55, -0.1
    fig.append(circle(hx, hy, 0.34, fill=body, stroke=P.INK, sw=0.05))
    fig.append(ellipse(hx - 0.05, hy + 0.1, 0.09, 0.05, fill=P.ROSE, opacity=0.7))
    fig.append(ellipse(hx + 0.22, hy + 0.08, 0.07, 0.045, fill=P.ROSE, opacity=0.7))
    # nightcap
    droop = 0.05 * breath
    fig.append(path("M%s %s C%s %s %s %s %s %s Z" % (f(hx - 0.33), f(hy - 0.08), f(hx - 0.3), f(hy - 0.55), f(hx + 0.25), f(hy - 0.6),
                                                     f(hx + 0.34), f(hy - 0.12)), fill=P.INDIGO, stroke=P.INK, sw=0.045))
    fig.append(path("M%s %s Q%s %s %s %s" % (f(hx + 0.1), f(hy - 0.5), f(hx + 0.55), f(hy - 0.62 + droop), f(hx + 0.6), f(hy - 0.3 + droop)),
                    stroke=P.INK, sw=0.13))
    fig.append(path("M%s %s Q%s %s %s %s" % (f(hx + 0.1), f(hy - 0.5), f(hx + 0.55), f(hy - 0.62 + droop), f(hx + 0.6), f(hy - 0.3 + droop)),
                    stroke=P.INDIGO, sw=0.08))
    fig.append(circle(hx + 0.6, hy - 0.26 + droop, 0.08, fill=P.GOLD, stroke=P.INK, sw=0.03))
    fig.append(rect(hx - 0.36, hy - 0.14, 0.72, 0.1, rx=0.05, fill=P.LILAC, stroke=P.INK, sw=0.03))
    # face
    if mood == "sleep":
        for ex in (hx - 0.12, hx + 0.12):
            fig.append(path("M%s %s Q%s %s %s %s" % (f(ex - 0.07), f(hy + 0.02), f(ex), f(hy + 0.08), f(ex + 0.07), f(hy + 0.02)),
                            stroke=P.INK, sw=0.035))
        mo = 0.03 + 0.03 * (breath + 1) / 2
        fig.append(ellipse(hx + 0.02, hy + 0.18, mo, mo * 1.2, fill=P.WINE, stroke=P.INK, sw=0.02))
    elif mood == "startle":
        for ex in (hx - 0.12, hx + 0.12):
            fig.append(circle(ex, hy + 0.02, 0.07, fill=P.WHITE, stroke=P.INK, sw=0.025))
            fig.append(circle(ex + 0.01, hy + 0.03, 0.035, fill=P.INK))
        fig.append(ellipse(hx + 0.02, hy + 0.2, 0.06, 0.07, fill=P.WINE, stroke=P.INK, sw=0.02))
    else:  # grumble: one eye squinting open
        fig.append(line([(hx - 0.19, hy + 0.02), (hx - 0.05, hy + 0.04)], stroke=P.INK, sw=0.035))
        fig.append(circle(hx + 0.12, hy + 0.03, 0.055, fill=P.WHITE, stroke=P.INK, sw=0.025))
        fig.append(circle(hx + 0.13, hy + 0.04, 0.028, fill=P.INK))
        fig.append(line([(hx + 0.04, hy - 0.06), (hx + 0.2, hy - 0.03)], stroke=P.INK, sw=0.03))
        fig.append(path("M%s %s Q%s %s %s %s" % (f(hx - 0.06), f(hy + 0.2), f(hx + 0.02), f(hy + 0.15), f(hx + 0.1), f(hy + 0.2)),
                        stroke=P.INK, sw=0.03))
    out.append(g(fig, ty=jump))
    return g(out, sx=S)


def zzz(k, n):
    """Three drawn Z letters drifting up from the sleeper's head (paths, not text)."""
    out = []
    for i in range(3):
        t = ((k / n) + i / 3.0) % 1.0
        s = 0.1 + 0.08 * t + 0.02 * i
        x = -0.35 + 0.45 * t + 0.05 * i
        y = -0.5 - 0.45 * t
        d = "M%s %s L%s %s L%s %s L%s %s" % (f(x - s), f(y - s), f(x + s), f(y - s), f(x - s), f(y + s), f(x + s), f(y + s))
        op = min(1.0, 4 * t) * (1 - t)
        out.append(path(d, stroke=P.INK, sw=0.07, opacity=op))
        out.append(path(d, stroke=P.LANTERN, sw=0.04, opacity=op))
    return g(out, sx=90)


def bodrin_all():
    n = 8
    names = []
    for k in range(n):
        doc = Doc(200, 200)
        doc.add(bodrin(doc, breath=math.sin(2 * math.pi * k / n)))
        doc.add(zzz(k, n))
        names.append(save("bodrin/sleep_%d" % k, doc))
    sequence("bodrin/sleep", names, 8, True)
    for variant, mood in (("poke_startle", "startle"), ("poke_grumble", "grumble")):
        names = []
        m = 6
        for k in range(m):
            doc = Doc(200, 200)
            doc.add(bodrin(doc, breath=0.5, mood=mood, t=k / (m - 1)))
            if mood == "startle" and k < 4:
                for i in range(3):  # surprise lines
                    a = math.radians(-140 + i * 30)
                    doc.add(line([(-50 + 60 * math.cos(a), -10 + 60 * math.sin(a)), (-50 + 80 * math.cos(a), -10 + 80 * math.sin(a))],
                                 stroke=P.LANTERN, sw=4))
            names.append(save("bodrin/%s_%d" % (variant, k), doc))
        sequence("bodrin/" + variant, names, 10, False)
    doc = Doc(128, 128)
    badge(doc)
    doc.add(g(bodrin(doc), sx=0.55, ty=10))
    save("bodrin/portrait", doc)


# ---------------------------------------------------------------------------------------------
# Rings, slots and paths

def ring_band(index, r_in, r_out, snap=15):
    size = int(round(r_out * 2 * PPU)) + 4
    doc = Doc(size, size)
    R_in, R_out = r_in * PPU, r_out * PPU
    grad = doc.radial([(0, P.VIOLET), (r_in / r_out, P.VIOLET), ((r_in / r_out + 1) / 2, P.mix(P.VIOLET, P.DUSK, 0.5)), (1, P.INDIGO)], r=0.5)
    doc.add(path(annulus_d(0, 0, R_out, R_in), fill=grad))
    doc.add(circle(0, 0, R_out - 3, stroke=P.INK, sw=6))
    doc.add(circle(0, 0, R_in + 2, stroke=P.INK, sw=4))
    doc.add(circle(0, 0, R_out - 10, stroke=P.LILAC, sw=2, opacity=0.35))
    doc.add(circle(0, 0, R_in + 8, stroke=P.AMBER, sw=2, opacity=0.35))
    # grooves at every 15 degrees read as the ring's stepped grid for both boards' snaps
    for i in range(0, 360, snap):
        a = math.radians(i)
        long_ = i % 45 == 0
        r0 = R_out - (28 if long_ else 16)
        doc.add(line([(r0 * math.sin(a), -r0 * math.cos(a)), ((R_out - 8) * math.sin(a), -(R_out - 8) * math.cos(a))],
                     stroke=P.LILAC if long_ else P.MAUVE, sw=3 if long_ else 2, opacity=0.5))
    # scattered tiny lantern stones so large areas are not flat
    for i in range(36):
        a = math.radians(i * 10 + 5 * (i % 3))
        r = R_in + (R_out - R_in) * (0.25 + 0.5 * ((i * 37) % 11) / 10.0)
        doc.add(circle(r * math.sin(a), -r * math.cos(a), 2 + (i % 3), fill=P.DUSK if i % 2 else P.MAUVE, opacity=0.45))
    save("rings/ring_%d" % index, doc)


def rings():
    ring_band(1, 1.0, 3.5)
    ring_band(2, 3.5, 5.5)
    # centre disc under Bodrin
    doc = Doc(204, 204)
    doc.add(circle(0, 0, 100, fill=doc.radial([(0, P.mix(P.DUSK, P.AMBER, 0.25)), (0.7, P.VIOLET), (1, P.INDIGO)]), stroke=P.INK, sw=4))
    doc.add(circle(0, 0, 88, stroke=P.AMBER, sw=2, opacity=0.4))
    save("rings/centre", doc)
    # faint path dot and arrow
    doc = Doc(16, 16)
    doc.add(circle(0, 0, 5, fill=P.LANTERN, opacity=0.45))
    doc.add(circle(0, 0, 2.5, fill=P.LANTERN, opacity=0.7))
    save("rings/path_dot", doc)
    # slot marker states: empty/open, selected, hidden-closed
    for state in ("open", "selected", "closed"):
        doc = Doc(80, 80)
        if state == "closed":
            doc.add(circle(0, 0, 26, fill=P.INDIGO, stroke=P.INK, sw=3, opacity=0.6))
            doc.add(circle(0, 0, 14, stroke=P.DUSK, sw=3, opacity=0.6))
        else:
            glow = P.AMBER if state == "open" else P.MINT
            doc.add(circle(0, 0, 36 if state == "selected" else 32, fill=doc.radial([(0, glow, 0.45), (1, glow, 0.0)])))
            doc.add(circle(0, 0, 26, fill=doc.radial([(0, P.DUSK), (1, P.VIOLET)]), stroke=P.INK, sw=3))
            doc.add(circle(0, 0, 22, stroke=glow, sw=3))
            for i in range(4):
                a = 45 + i * 90
                doc.add(path(arc_d(0, 0, 30 if state == "selected" else 28, a - 18, a + 18), stroke=glow, sw=4))
            doc.add(line([(-8, 0), (8, 0)], stroke=P.LANTERN, sw=4))
            doc.add(line([(0, -8), (0, 8)], stroke=P.LANTERN, sw=4))
        save("rings/slot_%s" % state, doc)
    # tower base images per upgrade level: front rim, rear plate, inhibition dome
    trims = [P.STONE, P.AMBER, P.GOLD]
    for lvl in range(3):
        doc = Doc(112, 112)
        doc.add(path("M-46 20 A46 20 0 0 0 46 20 L46 28 A46 20 0 0 1 -46 28 Z", fill=P.shade(P.STONE, 0.3), stroke=P.INK, sw=3))
        doc.add(path("M-46 20 A46 20 0 0 0 46 20", stroke=trims[lvl], sw=4))
        for i in range(lvl + 1):
            doc.add(circle(-14 * lvl + i * 28, 34, 4, fill=trims[lvl], stroke=P.INK, sw=1.5))
        save("rings/tower_base_front_%d" % lvl, doc)
        doc = Doc(112, 112)
        doc.add(ellipse(0, 20, 46, 20, fill=doc.radial([(0, P.STONE), (1, P.SLATE)]), stroke=P.INK, sw=3))
        doc.add(ellipse(0, 20, 36, 14, stroke=trims[lvl], sw=2, opacity=0.7))
        save("rings/tower_base_rear_%d" % lvl, doc)
        doc = Doc(112, 112)
        doc.add(path("M-48 24 A48 52 0 0 1 48 24 Z", fill=P.MINT, fill_opacity=0.3, stroke=P.MINT, sw=3))
        doc.add(path("M-30 -10 A34 30 0 0 1 0 -24", stroke=P.WHITE, sw=4, opacity=0.6))
        for i in range(3 + lvl):
            a = math.radians(200 + i * 140 / (2 + lvl))
            doc.add(circle(40 * math.cos(a), 24 + 44 * math.sin(a), 3, fill=P.MINT))
        save("rings/inhibit_dome_%d" % lvl, doc)


# ---------------------------------------------------------------------------------------------
# Towers

TOWER_COL = {"Base": P.CREAM, "Power": P.AMBER, "Bubble": P.SKY, "Ice": P.ICE, "Wave": P.LILAC, "Oil": P.BARK,
             "Missile": P.EMBER, "Laser": P.ROSE, "Zapper": P.SPARK}


def tower_body(doc, kind, lvl, shot):
    """Unit box, 1 = 44 px; shot 0..1 is the flash of a shot (0 resting)."""
    col = TOWER_COL[kind]
    trim = [P.STONE, P.AMBER, P.GOLD][lvl]
    out = []
    body_g = doc.linear([(0, P.mix(col, P.WHITE, 0.2)), (1, P.shade(col, 0.35))], x1=0, y1=0, x2=1, y2=0)
    recoil = 0.08 * math.sin(math.pi * shot)
    h = 0.55 + 0.12 * lvl  # taller with every level
    # body: a rounded keep on the plinth
    out.append(path("M-0.5 0.35 L-0.42 %s Q0 %s 0.42 %s L0.5 0.35 Z" % (f(-h + 0.1), f(-h - 0.05), f(-h + 0.1)), fill=body_g, stroke=P.INK, sw=0.07))
    out.append(rect(-0.52, 0.12, 1.04, 0.12, rx=0.05, fill=trim, stroke=P.INK, sw=0.04))
    if lvl >= 1:
        out.append(rect(-0.46, -h + 0.18, 0.92, 0.08, rx=0.04, fill=trim, stroke=P.INK, sw=0.03))
    # per-kind top piece
    top = -h
    if kind == "Base":
        out.append(g([rect(-0.12, -0.45, 0.24, 0.45, rx=0.06, fill=P.SLATE, stroke=P.INK, sw=0.06),
                      rect(-0.16, -0.5, 0.32, 0.1, rx=0.04, fill=trim, stroke=P.INK, sw=0.04)], ty=top + 0.05 + recoil))
        out.append(rect(-0.12, -0.05, 0.24, 0.2, rx=0.05, fill=P.LANTERN, stroke=P.INK, sw=0.04))
    elif kind == "Power":
        r = 0.22 + 0.04 * lvl + 0.06 * shot
        out.append(path("M-0.3 %s Q-0.35 %s -0.12 %s M0.3 %s Q0.35 %s 0.12 %s" % (f(top + 0.1), f(top - 0.2), f(top - 0.35), f(top + 0.1),
                                                                           f(top - 0.2), f(top - 0.35)), stroke=P.INK, sw=0.1))
        out.append(circle(0, top - 0.15, r + 0.08, fill=P.AMBER, opacity=0.35 + 0.4 * shot))
        out.append(circle(0, top - 0.15, r, fill=doc.radial([(0, P.WHITE), (0.4, P.LANTERN), (1, P.EMBER)]), stroke=P.INK, sw=0.05))
    elif kind == "Bubble":
        r = 0.3 + 0.04 * lvl
        out.append(circle(0, top - 0.1, r, fill=P.SKY, fill_opacity=0.35, stroke=P.INK, sw=0.06))
        out.append(path(arc_d(0, top - 0.1, r * 0.7, 200, 250), stroke=P.WHITE, sw=0.06))
        for i, (x, y, rr) in enumerate(((-0.08, 0.0, 0.07), (0.1, -0.12, 0.05), (0.0, -0.25, 0.04))):
            out.append(circle(x, top - 0.1 + y, rr, stroke=P.WHITE, sw=0.03))
        b = 0.06 + 0.14 * shot
        out.append(circle(0.05, top - 0.1 - r - b, b, fill=P.ICE, fill_opacity=0.4, stroke=P.WHITE, sw=0.03, opacity=1 if shot > 0 else 0))
    elif kind == "Ice":
        flash = P.mix(P.ICE, P.WHITE, shot)
        for x, hh, w in ((-0.22, 0.35, 0.14), (0.22, 0.32, 0.13), (0.0, 0.6 + 0.1 * lvl, 0.18)):
            out.append(poly([(x - w, top + 0.2), (x, top + 0.2 - hh), (x + w, top + 0.2)], fill=flash, stroke=P.INK, sw=0.05))
            out.append(line([(x, top + 0.18 - hh * 0.8), (x, top + 0.15)], stroke=P.WHITE, sw=0.03))
    elif kind == "Wave":
        out.append(path("M-0.36 %s Q0 %s 0.36 %s Z" % (f(top + 0.1), f(top - 0.35), f(top + 0.1)), fill=P.DUSK, stroke=P.INK, sw=0.06))
        out.append(circle(0, top - 0.05, 0.08, fill=P.MINT, stroke=P.INK, sw=0.03))
        for i in range(1 + lvl):
            rr = 0.25 + i * 0.13 + 0.2 * shot
            out.append(path(arc_d(0, top - 0.05, rr, 215, 325), stroke=P.MINT, sw=0.05, opacity=1 - 0.5 * shot))
    elif kind == "Oil":
        out.append(ellipse(0, top + 0.08, 0.4, 0.14, fill=P.OIL, stroke=P.INK, sw=0.05))
        out.append(path("M0.3 %s L0.55 %s L0.58 %s L0.34 %s Z" % (f(top + 0.1), f(top - 0.12), f(top - 0.04), f(top + 0.2)),
                        fill=P.shade(P.BARK, 0.2), stroke=P.INK, sw=0.04))
        out.append(ellipse(-0.05, top + 0.06, 0.28, 0.08, fill=P.INK))
        if shot > 0:
            out.append(ellipse(0.6, top + 0.05 + 0.2 * shot, 0.05, 0.08, fill=P.OIL, stroke=P.AMBER, sw=0.02))
    elif kind == "Missile":
        out.append(rect(-0.38, top - 0.15, 0.76, 0.3, rx=0.06, fill=P.SLATE, stroke=P.INK, sw=0.05))
        count = lvl + 1
        for i in range(count):
            x = (i - (count - 1) / 2) * 0.24
            gone = shot > 0.2 and i == count - 1
            if gone:
                out.append(circle(x, top - 0.35, 0.1 + 0.1 * shot, fill=P.HAZE, opacity=0.8 * (1 - shot * 0.5)))
                continue
            out.append(path("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (f(x - 0.07), f(top), f(x - 0.07), f(top - 0.35), f(x), f(top - 0.5),
                                                                    f(x + 0.07), f(top - 0.35), f(x + 0.07), f(top)),
                            fill=P.CREAM, stroke=P.INK, sw=0.04))
            out.append(rect(x - 0.07, top - 0.3, 0.14, 0.06, fill=P.EMBER))
    elif kind == "Laser":
        out.append(poly([(-0.1, top + 0.1), (-0.16, top - 0.25), (0.16, top - 0.25), (0.1, top + 0.1)], fill=P.SLATE, stroke=P.INK, sw=0.05))
        gem = P.mix(P.ROSE, P.WHITE, shot)
        out.append(poly([(0, top - 0.62 - 0.06 * lvl), (0.17, top - 0.35), (0, top - 0.2), (-0.17, top - 0.35)], fill=gem, stroke=P.INK, sw=0.05))
        out.append(circle(0, top - 0.4, 0.12 + 0.2 * shot, fill=P.ROSE, opacity=0.3 + 0.5 * shot))
    elif kind == "Zapper":
        out.append(rect(-0.07, top - 0.45, 0.14, 0.5, fill=P.shade(P.AMBER, 0.4), stroke=P.INK, sw=0.04))
        for i in range(3 + lvl):
            out.append(ellipse(0, top - 0.05 - i * 0.11, 0.2 - i * 0.02, 0.04, stroke=P.AMBER, sw=0.04))
        out.append(circle(0, top - 0.55, 0.14 + 0.03 * lvl, fill=doc.radial([(0, P.WHITE), (0.5, P.SPARK), (1, P.AMBER)]), stroke=P.INK, sw=0.05))
        if shot > 0:
            for i in range(4):
                a = math.radians(i * 90 + 45)
                out.append(line([(0.18 * math.cos(a), top - 0.55 + 0.18 * math.sin(a)), (0.3 * math.cos(a + 0.3), top - 0.55 + 0.3 * math.sin(a + 0.3)),
                                 (0.42 * math.cos(a), top - 0.55 + 0.42 * math.sin(a))], stroke=P.SPARK, sw=0.04, opacity=shot))
    # lantern window at the front; brighter at higher levels
    out.append(path("M-0.1 0.1 L-0.1 -0.08 Q0 -0.18 0.1 -0.08 L0.1 0.1 Z", fill=P.mix(P.AMBER, P.LANTERN, lvl / 2), stroke=P.INK, sw=0.035))
    if lvl == 2:
        out.append(poly(star_points(0, top - 0.05 if kind in ("Missile", "Oil") else 0.3, 0.09, 0.04), fill=P.GOLD, stroke=P.INK, sw=0.02))
    return out


def tower_doc(kind, lvl, shot):
    doc = Doc(112, 112)
    doc.add(g(tower_body(doc, kind, lvl, shot), sx=44, ty=16))
    if shot > 0:
        doc.add(circle(0, -24, 36 * shot, fill=TOWER_COL[kind], opacity=0.15 * (1 - shot) + 0.05))
    return doc


def towers():
    for kind in TOWER_COL:
        for lvl in range(3):
            rest = save("towers/%s/level_%d" % (kind, lvl), tower_doc(kind, lvl, 0.0))
            frames = [save("towers/%s/shot_%d_%d" % (kind, lvl, k), tower_doc(kind, lvl, s)) for k, s in enumerate((0.6, 1.0, 0.5))]
            sequence("towers/%s/shot_%d" % (kind, lvl), frames + [rest], 16, False)
        doc = Doc(128, 128)
        badge(doc, ring=TOWER_COL[kind])
        doc.add(g(tower_body(doc, kind, 2, 0.0), sx=42, ty=16))
        save("towers/%s/portrait" % kind, doc)
    projectiles()


def projectiles():
    # Base: a lantern pellet
    doc = Doc(24, 24)
    doc.add(circle(0, 0, 10, fill=P.AMBER, opacity=0.35))
    doc.add(circle(0, 0, 6, fill=P.LANTERN, stroke=P.INK, sw=2))
    save("projectiles/base_pellet", doc)
    # Power: a glowing orb and its trail puff
    doc = Doc(36, 36)
    doc.add(circle(0, 0, 16, fill=doc.radial([(0, P.AMBER, 0.6), (1, P.EMBER, 0.0)])))
    doc.add(circle(0, 0, 9, fill=doc.radial([(0, P.WHITE), (0.5, P.LANTERN), (1, P.AMBER)]), stroke=P.INK, sw=2))
    save("projectiles/power_orb", doc)
    doc = Doc(24, 24)
    doc.add(circle(0, 0, 10, fill=doc.radial([(0, P.GOLD, 0.9), (1, P.EMBER, 0.0)])))
    save("projectiles/power_trail", doc)
    # Bubble
    doc = Doc(36, 36)
    doc.add(circle(0, 0, 15, fill=P.SKY, fill_opacity=0.35, stroke=P.WHITE, sw=2.5))
    doc.add(path(arc_d(0, 0, 10, 200, 260), stroke=P.WHITE, sw=3))
    doc.add(circle(6, 6, 2, fill=P.WHITE, opacity=0.8))
    save("projectiles/bubble", doc)
    # Ice shard, pointing right
    doc = Doc(36, 18)
    doc.add(poly([(-16, 0), (-6, -6), (16, 0), (-6, 6)], fill=doc.linear([(0, P.SKY), (1, P.WHITE)], x2=1, y2=0), stroke=P.INK, sw=1.5))
    doc.add(line([(-8, 0), (12, 0)], stroke=P.WHITE, sw=1.5))
    save("projectiles/ice_shard", doc)
    # Oil drop and puddle (puddle: 1 world unit across; the effect scales it to the area)
    doc = Doc(24, 28)
    doc.add(path("M0 -12 C5 -4 9 2 9 5 A9 9 0 0 1 -9 5 C-9 2 -5 -4 0 -12 Z", fill=P.OIL, stroke=P.INK, sw=2))
    doc.add(ellipse(-3, 3, 2, 3, fill=P.AMBER, opacity=0.7))
    save("projectiles/oil_drop", doc)
    doc = Doc(100, 100)
    doc.add(path("M-44 0 C-46 -22 -20 -40 4 -38 C30 -42 48 -18 44 4 C46 26 22 42 -2 40 C-26 44 -46 22 -44 0 Z",
                 fill=doc.radial([(0, P.shade(P.OIL, 0.2), 0.9), (0.8, P.OIL, 0.85), (1, P.OIL, 0.5)])))
    doc.add(ellipse(-12, -12, 12, 6, fill=P.AMBER, opacity=0.35))
    doc.add(ellipse(14, 10, 6, 3, fill=P.LILAC, opacity=0.4))
    save("projectiles/oil_puddle", doc)
    # Missile, pointing right, and its blast frames
    doc = Doc(44, 20)
    doc.add(poly([(-16, -3), (-22, -8), (-14, -3)], fill=P.EMBER, stroke=P.INK, sw=1.2))
    doc.add(poly([(-16, 3), (-22, 8), (-14, 3)], fill=P.EMBER, stroke=P.INK, sw=1.2))
    doc.add(path("M-16 -4 L10 -4 Q20 0 10 4 L-16 4 Z", fill=P.CREAM, stroke=P.INK, sw=1.5))
    doc.add(rect(-2, -4, 4, 8, fill=P.EMBER))
    doc.add(ellipse(-20, 0, 4, 2.5, fill=P.GOLD))
    save("projectiles/missile", doc)
    names = []
    for k in range(6):
        t = k / 5
        doc = Doc(128, 128)
        doc.add(circle(0, 0, 20 + 40 * t, fill=P.AMBER, opacity=0.5 * (1 - t)))
        doc.add(poly(star_points(0, 0, 22 + 38 * t, 12 + 22 * t, 8, rot=k * 8), fill=P.GOLD if t < 0.5 else P.HAZE, opacity=1 - 0.8 * t))
        doc.add(circle(0, 0, 12 + 10 * t, fill=P.LANTERN if t < 0.4 else P.LILAC, opacity=1 - t))
        for i in range(6):
            a = math.radians(i * 60 + 15)
            r = 24 + 36 * t
            doc.add(circle(r * math.cos(a), r * math.sin(a), 6 * (1 - t) + 2, fill=P.HAZE, opacity=0.8 * (1 - t)))
        names.append(save("projectiles/blast_%d" % k, doc))
    sequence("projectiles/blast", names, 16, False)
    # Laser beam segment: one world unit long from its left edge (the tower scales it)
    doc = Doc(100, 24)
    doc.add(rect(-50, -10, 100, 20, rx=10, fill=doc.linear([(0, P.ROSE, 0.0), (0.5, P.ROSE, 0.8), (1, P.ROSE, 0.0)])))
    doc.add(rect(-50, -4, 100, 8, rx=4, fill=P.WHITE, opacity=0.95))
    save("projectiles/laser_beam", doc, pivot=(0.0, 0.5))
    # Zapper ray: a zigzag bolt one world unit long, four flickering frames
    names = []
    for k in range(4):
        doc = Doc(100, 40)
        pts = [(-50, 0)]
        for i in range(1, 8):
            pts.append((-50 + i * 12.5, ((i * 7 + k * 5) % 9 - 4) * 3.2))
        pts.append((50, 0))
        doc.add(line(pts, stroke=P.SPARK, sw=8, opacity=0.35))
        doc.add(line(pts, stroke=P.SPARK, sw=4))
        doc.add(line(pts, stroke=P.WHITE, sw=1.5))
        names.append(save("projectiles/zapper_ray_%d" % k, doc, pivot=(0.0, 0.5)))
    sequence("projectiles/zapper_ray", names, 20, False)
    # Wave ring: an annulus, 2 world units across at scale 1
    doc = Doc(200, 200)
    doc.add(path(annulus_d(0, 0, 98, 78), fill=doc.radial([(0, P.LILAC, 0), (0.78, P.LILAC, 0.0), (0.88, P.MINT, 0.7), (1, P.LILAC, 0.0)])))
    doc.add(circle(0, 0, 88, stroke=P.WHITE, sw=2, opacity=0.6))
    save("projectiles/wave_ring", doc)
    # Barrier beams between linked slots (1 world unit long; the barrier scales them)
    for kind, col in (("laser", P.ROSE), ("ice", P.SKY)):
        doc = Doc(100, 20)
        doc.add(rect(-50, -8, 100, 16, rx=8, fill=doc.linear([(0, col, 0.2), (0.5, col, 0.7), (1, col, 0.2)])))
        doc.add(line([(-50, 0), (50, 0)], stroke=P.WHITE, sw=3, opacity=0.8))
        save("barriers/%s_beam" % kind, doc)
        doc = Doc(100, 20)
        doc.add(rect(-50, -9, 100, 18, rx=9, fill=P.WHITE, opacity=0.6))
        save("barriers/%s_blink" % kind, doc)


# ---------------------------------------------------------------------------------------------
# Particles, effects and pickups

def particles():
    doc = Doc(32, 32)
    doc.add(poly(star_points(0, 0, 14, 4, 4), fill=P.LANTERN))
    doc.add(circle(0, 0, 4, fill=P.WHITE))
    save("fx/spark", doc)
    doc = Doc(48, 48)
    doc.add(circle(0, 0, 22, fill=doc.radial([(0, P.HAZE, 0.9), (1, P.HAZE, 0.0)])))
    save("fx/puff", doc)
    doc = Doc(16, 16)
    doc.add(circle(0, 0, 7, fill=doc.radial([(0, P.WHITE, 1), (1, P.LANTERN, 0)])))
    save("fx/glow_dot", doc)
    doc = Doc(32, 32)
    for i in range(3):
        doc.add(g([line([(0, -13), (0, 13)], stroke=P.ICE, sw=3), line([(-4, -9), (0, -5), (4, -9)], stroke=P.ICE, sw=2),
                   line([(-4, 9), (0, 5), (4, 9)], stroke=P.ICE, sw=2)], rot=i * 60))
    doc.add(circle(0, 0, 3, fill=P.WHITE))
    save("fx/frost", doc)
    doc = Doc(32, 32)
    doc.add(path("M0 -12 C5 -4 8 1 8 4 A8 8 0 0 1 -8 4 C-8 1 -5 -4 0 -12 Z", fill=P.SKY, fill_opacity=0.7, stroke=P.WHITE, sw=1.5))
    save("fx/slow_drop", doc)
    doc = Doc(32, 32)
    doc.add(line([(-10, 4), (0, -6), (10, 4)], stroke=P.AMBER, sw=4))
    doc.add(line([(-10, 12), (0, 2), (10, 12)], stroke=P.GOLD, sw=4))
    save("fx/speed_up", doc)
    doc = Doc(48, 48)
    doc.add(path("M0 -20 L16 -13 L16 0 Q14 14 0 21 Q-14 14 -16 0 L-16 -13 Z", fill=P.TEAL, fill_opacity=0.55, stroke=P.MINT, sw=3))
    save("fx/shield", doc)
    doc = Doc(40, 56)
    doc.add(path("M0 -24 C12 -14 14 4 0 24 C-4 10 -12 0 -6 -10 C-4 -16 -2 -20 0 -24 Z", fill=doc.radial([(0, P.WHITE), (0.6, P.MINT), (1, P.TEAL)]),
                 opacity=0.85))
    save("fx/wisp", doc)
    # the shadow a flyer casts on the board below it
    doc = Doc(64, 24)
    doc.add(ellipse(0, 0, 30, 10, fill=doc.radial([(0, P.INK, 0.75), (0.7, P.INK, 0.45), (1, P.INK, 0.0)])))
    save("fx/shadow", doc)
    # frame sequences: hit, freeze, death puff, slot opening, coin spin
    def seq(name, n, fps, draw, size=64):
        names = []
        for k in range(n):
            doc = Doc(size, size)
            draw(doc, 0.85 * k / (n - 1))  # the effect fades the rest; a blank last frame shows nothing
            names.append(save("fx/%s_%d" % (name, k), doc))
        sequence("fx/" + name, names, fps, False)

    def hit(doc, t):
        doc.add(poly(star_points(0, 0, 10 + 20 * t, 4 + 6 * t, 6, rot=30 * t), fill=P.LANTERN, opacity=1 - t))
        for i in range(6):
            a = math.radians(i * 60)
            doc.add(line([((8 + 14 * t) * math.cos(a), (8 + 14 * t) * math.sin(a)), ((14 + 16 * t) * math.cos(a), (14 + 16 * t) * math.sin(a))],
                         stroke=P.AMBER, sw=3, opacity=1 - t))
    seq("hit", 4, 20, hit)

    def freeze(doc, t):
        for i in range(6):
            a = math.radians(i * 60 + 30)
            r = 10 + 16 * t
            doc.add(poly([(r * math.cos(a - 0.2), r * math.sin(a - 0.2)), ((r + 10) * math.cos(a), (r + 10) * math.sin(a)),
                           (r * math.cos(a + 0.2), r * math.sin(a + 0.2))], fill=P.ICE, stroke=P.SKY, sw=1.5, opacity=1 - 0.7 * t))
        doc.add(circle(0, 0, 10 + 10 * t, fill=P.ICE, opacity=0.5 * (1 - t)))
    seq("freeze", 5, 16, freeze)

    def slow(doc, t):
        for i in range(3):
            a = math.radians(i * 120 + 200 * t)
            doc.add(circle(18 * math.cos(a), 18 * math.sin(a) - 8 * t, 6 - 3 * t, fill=P.SKY, fill_opacity=0.6, stroke=P.WHITE, sw=1.5))
        doc.add(path(arc_d(0, 0, 12, 360 * t, 360 * t + 200), stroke=P.SKY, sw=3, opacity=0.8))
    seq("slow", 5, 12, slow)

    def death(doc, t):
        for i in range(7):
            a = math.radians(i * 51 + 10)
            r = 6 + 22 * t
            doc.add(circle(r * math.cos(a), r * math.sin(a), 9 * (1 - t) + 3, fill=P.HAZE, opacity=0.85 * (1 - t)))
        doc.add(g(path("M0 -12 C6 -7 7 2 0 12 C-2 5 -6 0 -3 -5 Z", fill=P.MINT, opacity=1 - t), ty=-20 * t))
    seq("death", 6, 14, death)

    def slot_open(doc, t):
        doc.add(circle(0, 0, 8 + 36 * t, stroke=P.AMBER, sw=6 * (1 - t) + 1, opacity=1 - t))
        doc.add(circle(0, 0, 30 * (1 - t) + 4, fill=P.LANTERN, opacity=0.5 * (1 - t)))
        for i in range(8):
            a = math.radians(i * 45 + 90 * t)
            r = 14 + 30 * t
            doc.add(g(poly(star_points(0, 0, 6, 2.5, 4), fill=P.GOLD, opacity=1 - t), tx=r * math.cos(a), ty=r * math.sin(a)))
    seq("slot_open", 6, 14, slot_open, size=96)

    names = []
    for k in range(6):  # coin spin
        doc = Doc(48, 48)
        w = abs(math.cos(math.pi * k / 6))
        coin(doc, 18, w=max(0.12, w))
        names.append(save("fx/coin_spin_%d" % k, doc))
    sequence("fx/coin_spin", names, 12, True)

    def lives_lost(doc, t):
        doc.add(g(heart_frag(P.ROSE), tx=-10 - 10 * t, ty=-4 + 14 * t, rot=-25 * t, sx=16, opacity=1 - t))
        doc.add(g(heart_frag(P.ROSE, right=True), tx=10 + 10 * t, ty=-4 + 14 * t, rot=25 * t, sx=16, opacity=1 - t))
    seq("lives_lost", 5, 12, lives_lost)

    def lives_gained(doc, t):
        doc.add(g(C.heart_shape(P.LEAF), ty=10 - 22 * t, sx=12 + 6 * t, opacity=1 - 0.8 * t))
        for i in range(4):
            a = math.radians(i * 90 + 45)
            doc.add(g(poly(star_points(0, 0, 5, 2, 4), fill=P.LANTERN, opacity=1 - t), tx=(10 + 16 * t) * math.cos(a), ty=(10 + 16 * t) * math.sin(a)))
    seq("lives_gained", 5, 12, lives_gained)


def heart_frag(col, right=False):
    d = ("M0 0.85 C0.95 0.2 1.0 -0.55 0.5 -0.8 C0.2 -0.95 0 -0.7 0 -0.5 L0.12 -0.1 L-0.08 0.3 Z" if right else
         "M0 0.85 C-0.95 0.2 -1.0 -0.55 -0.5 -0.8 C-0.2 -0.95 0 -0.7 0 -0.5 L0.12 -0.1 L-0.08 0.3 Z")
    return [path(d, fill=col, stroke=P.INK, sw=0.12)]


def coin(doc, r, w=1.0):
    doc.add(g([circle(0, 0, r, fill=doc.radial([(0, P.LANTERN), (0.7, P.GOLD), (1, P.AMBER)], cx=0.4, cy=0.35), stroke=P.INK, sw=r * 0.14),
               circle(0, 0, r * 0.68, stroke=P.AMBER, sw=r * 0.1),
               path("M%s %s L%s %s L%s %s L%s %s Z" % (f(0), f(-r * 0.4), f(r * 0.3), f(0), f(0), f(r * 0.4), f(-r * 0.3), f(0)), fill=P.LANTERN,
                    stroke=P.AMBER, sw=r * 0.06)], sx=w, sy=1))


# ---------------------------------------------------------------------------------------------
# UI pieces

def ui():
    doc = Doc(64, 64)
    coin(doc, 26)
    save("ui/coin", doc)
    doc = Doc(64, 64)
    doc.add(g(C.heart_shape(P.ROSE), sx=26, ty=2))
    save("ui/heart", doc)
    doc = Doc(64, 64)
    doc.add(g([path("M0 0.85 C-0.95 0.2 -1.0 -0.55 -0.5 -0.8 C-0.2 -0.95 0 -0.7 0 -0.5 C0 -0.7 0.2 -0.95 0.5 -0.8 C1.0 -0.55 0.95 0.2 0 0.85 Z",
                    fill=P.INDIGO, stroke=P.MAUVE, sw=0.12)], sx=26, ty=2))
    save("ui/heart_empty", doc)
    for state, top, bottom in (("button", P.MAUVE, P.DUSK), ("button_pressed", P.DUSK, P.VIOLET), ("button_disabled", P.SLATE, P.INDIGO)):
        doc = Doc(240, 88)
        doc.add(rect(-116, -38, 232, 80, rx=30, fill=P.INK, opacity=0.5))
        doc.add(rect(-116, -42, 232, 80, rx=30, fill=doc.linear([(0, top), (1, bottom)]), stroke=P.INK, sw=4))
        doc.add(rect(-106, -36, 212, 22, rx=11, fill=P.WHITE, opacity=0.12 if state != "button_pressed" else 0.05))
        doc.add(rect(-112, -38, 224, 72, rx=27, stroke=P.AMBER if state == "button" else P.LILAC, sw=2, opacity=0.6))
        save("ui/" + state, doc)
    doc = Doc(480, 360)
    doc.add(rect(-232, -172, 464, 344, rx=36, fill=P.INK, opacity=0.45))
    doc.add(rect(-236, -176, 464, 344, rx=36, fill=doc.linear([(0, P.VIOLET), (1, P.INDIGO)]), stroke=P.INK, sw=5))
    doc.add(rect(-224, -164, 440, 320, rx=28, stroke=P.AMBER, sw=2, opacity=0.5))
    for x, y in ((-200, -140), (184, -140), (-200, 124), (184, 124)):
        doc.add(circle(x, y, 5, fill=P.GOLD, opacity=0.8))
    save("ui/panel", doc)
    # A halo around a slot the tutorials point at; clear in the middle so the marker reads.
    doc = Doc(128, 128)
    doc.add(circle(0, 0, 62, fill=doc.radial([(0, P.LANTERN, 0.1), (0.45, P.LANTERN, 0.95), (0.7, P.GOLD, 0.45), (1, P.GOLD, 0)])))
    save("ui/slot_glow", doc)

    def round_button(name, draw):
        doc = Doc(96, 96)
        doc.add(circle(0, 3, 42, fill=P.INK, opacity=0.45))
        doc.add(circle(0, 0, 42, fill=doc.linear([(0, P.MAUVE), (1, P.DUSK)]), stroke=P.INK, sw=4))
        doc.add(circle(0, 0, 36, stroke=P.AMBER, sw=2, opacity=0.6))
        draw(doc)
        save("ui/" + name, doc)
    round_button("pause", lambda d: d.add(rect(-15, -18, 10, 36, rx=3, fill=P.LANTERN, stroke=P.INK, sw=2),
                                          rect(5, -18, 10, 36, rx=3, fill=P.LANTERN, stroke=P.INK, sw=2)))
    round_button("play", lambda d: d.add(poly([(-11, -20), (20, 0), (-11, 20)], fill=P.LANTERN, stroke=P.INK, sw=2.5)))
    round_button("fast_forward", lambda d: d.add(poly([(-22, -17), (1, 0), (-22, 17)], fill=P.LANTERN, stroke=P.INK, sw=2.5),
                                                 poly([(0, -17), (23, 0), (0, 17)], fill=P.LANTERN, stroke=P.INK, sw=2.5)))
    round_button("close", lambda d: d.add(line([(-14, -14), (14, 14)], stroke=P.LANTERN, sw=8), line([(-14, 14), (14, -14)], stroke=P.LANTERN, sw=8)))
    for state in ("full", "empty"):
        doc = Doc(96, 96)
        pts = star_points(0, 3, 42, 19)
        if state == "full":
            doc.add(poly(pts, fill=doc.radial([(0, P.LANTERN), (0.6, P.GOLD), (1, P.AMBER)], cy=0.4), stroke=P.INK, sw=4))
            doc.add(poly(star_points(0, 3, 24, 11), fill=P.LANTERN, opacity=0.5))
        else:
            doc.add(poly(pts, fill=P.INDIGO, stroke=P.INK, sw=4))
            doc.add(poly(star_points(0, 3, 36, 16), stroke=P.DUSK, sw=3))
        save("ui/star_%s" % state, doc)
    doc = Doc(64, 12)
    doc.add(rect(-31, -5, 62, 10, rx=5, fill=P.INK, opacity=0.8))
    save("ui/lifebar_back", doc)
    doc = Doc(64, 12)
    doc.add(rect(-30, -4, 60, 8, rx=4, fill=doc.linear([(0, P.MINT), (1, P.TEAL)])))
    save("ui/lifebar_fill", doc, pivot=(0.0, 0.5))
    # sector warning: an arrow pointing inwards (down), pulsing in three frames
    names = []
    for k in range(3):
        doc = Doc(96, 96)
        a = 0.5 + 0.25 * k
        doc.add(circle(0, 0, 40, fill=P.EMBER, opacity=0.25 * a))
        doc.add(poly([(-24, -22), (0, 4), (24, -22), (24, -4), (0, 22), (-24, -4)], fill=P.AMBER, stroke=P.INK, sw=3, opacity=a + 0.2))
        names.append(save("ui/warning_%d" % k, doc))
    sequence("ui/warning", names + names[-2:0:-1], 8, True)
    # the friendly creature's warning: the same arrow in mint over a small heart, so it reads
    # "do not shoot what comes here"
    names = []
    for k in range(3):
        doc = Doc(96, 96)
        a = 0.5 + 0.25 * k
        doc.add(circle(0, 0, 40, fill=P.TEAL, opacity=0.25 * a))
        doc.add(poly([(-24, -26), (0, 0), (24, -26), (24, -8), (0, 18), (-24, -8)], fill=P.MINT, stroke=P.INK, sw=3, opacity=a + 0.2))
        doc.add(g(C.heart_shape(P.ROSE), sx=11, ty=30, opacity=a + 0.2))
        names.append(save("ui/warning_friend_%d" % k, doc))
    sequence("ui/warning_friend", names + names[-2:0:-1], 8, True)


def loading_eye(open_amt, look):
    """One of the two loading-screen eyes: open_amt 0 is shut (a sleepy curve), 1 wide open."""
    doc = Doc(180, 180)
    doc.add(circle(0, 0, 82, fill=P.AMBER, opacity=0.10 + 0.08 * open_amt))
    rx, ry = 70, 48
    if open_amt <= 0.05:
        doc.add(path("M%s 0 Q0 %s %s 0" % (f(-rx), f(ry * 0.7), f(rx)), stroke=P.HAZE, sw=8))
        for k in (-1, 0, 1):
            x = 34 * k
            doc.add(line([(x, 24), (x * 1.25, 40)], stroke=P.HAZE, sw=5))
        return doc
    h = ry * open_amt
    doc.add(ellipse(0, 0, rx, h, fill=P.CREAM, stroke=P.INK, sw=6))
    r = min(30, h * 0.85)
    cx = look * (rx - r - 8)
    doc.add(circle(cx, 4 * open_amt, r, fill=doc.radial([(0, P.MINT), (1, P.DEEP_TEAL)]), stroke=P.INK, sw=3))
    doc.add(circle(cx, 4 * open_amt, r * 0.5, fill=P.INK))
    doc.add(circle(cx + r * 0.35, 4 * open_amt - r * 0.35, r * 0.2, fill=P.WHITE))
    doc.add(path("M%s 0 Q0 %s %s 0" % (f(-rx - 4), f(-h * 2.1), f(rx + 4)), stroke=P.HAZE, sw=7))
    return doc


def loading():
    # wakes, looks left and right, blinks: the loop of the loading screen's eyes
    steps = ((0, 0), (0.3, 0), (0.7, 0), (1, 0), (1, -1), (1, -1), (1, 1), (1, 1), (1, 0), (0.4, 0), (0, 0), (0, 0))
    names = [save("ui/loading/eye_%d" % k, loading_eye(o, lk)) for k, (o, lk) in enumerate(steps)]
    sequence("ui/loading/eye", names, 8, True)
    # the publisher's mark on the first splash: a crescent moon holding a lantern under three stars
    doc = Doc(640, 640)
    doc.add(circle(0, 0, 300, fill=doc.radial([(0, P.VIOLET), (1, P.NIGHT)]), stroke=P.DUSK, sw=8))
    doc.add(path("M-40 -230 A230 230 0 1 0 180 150 A190 190 0 1 1 -40 -230 Z", fill=doc.linear([(0, P.LANTERN), (1, P.AMBER)]),
                 stroke=P.INK, sw=8))
    doc.add(line([(40, -60), (40, 10)], stroke=P.INK, sw=6))
    doc.add(circle(40, 70, 70, fill=P.GOLD, opacity=0.25))
    doc.add(rect(8, 20, 64, 96, rx=16, fill=doc.linear([(0, P.LANTERN), (1, P.EMBER)]), stroke=P.INK, sw=6))
    doc.add(rect(0, 10, 80, 16, rx=6, fill=P.BARK, stroke=P.INK, sw=4))
    for x, y, r in ((-60, -150, 26), (110, -190, 20), (170, -90, 14)):
        doc.add(poly(star_points(x, y, r, r * 0.45), fill=P.LANTERN, stroke=P.INK, sw=3))
    save("ui/logo_publisher", doc)


# ---------------------------------------------------------------------------------------------
# Power-ups and the bonus creature

def powerups():
    def pu(name, draw):
        doc = Doc(128, 128)
        badge(doc, ring=P.MINT)
        draw(doc)
        save("powerups/%s/portrait" % name, doc)

    def rewind(d):
        d.add(circle(0, 0, 34, fill=P.CREAM, stroke=P.INK, sw=4))
        d.add(line([(0, 0), (0, -22)], stroke=P.INK, sw=5), line([(0, 0), (14, 8)], stroke=P.INK, sw=4))
        d.add(path(arc_d(0, 0, 44, 200, 330), stroke=P.AMBER, sw=7))
        d.add(poly([(-44, -28), (-30, -14), (-50, -6)], fill=P.AMBER, stroke=P.INK, sw=2))
    pu("Rewind", rewind)

    def freeze(d):
        for i in range(6):
            d.add(g([line([(0, -40), (0, 40)], stroke=P.ICE, sw=7), line([(-10, -28), (0, -18), (10, -28)], stroke=P.ICE, sw=5)], rot=i * 60))
        d.add(circle(0, 0, 8, fill=P.WHITE))
    pu("Freeze", freeze)

    def fart(d):
        for x, y, r in ((-18, 8, 20), (10, 12, 18), (0, -10, 22), (24, -6, 14), (-28, -10, 12)):
            d.add(circle(x, y, r, fill=P.MINT, fill_opacity=0.75, stroke=P.TEAL, sw=3))
        for x in (-10, 14):
            d.add(line([(x - 6, -6), (x + 6, -2)], stroke=P.DEEP_TEAL, sw=3))
    pu("Fart", fart)

    def goodnight(d):
        d.add(path("M10 -38 A38 38 0 1 0 30 22 A30 30 0 1 1 10 -38 Z", fill=P.LANTERN, stroke=P.INK, sw=3))
        for x, y in ((26, -26), (36, 4), (-34, -30)):
            d.add(poly(star_points(x, y, 8, 3.5), fill=P.GOLD))
    pu("GoodNight", goodnight)

    def centrifuge(d):
        for i in range(3):
            d.add(g(path(arc_d(0, 0, 34, 0, 100), stroke=P.MINT if i % 2 else P.AMBER, sw=8), rot=i * 120))
            d.add(g(poly([(34, -6), (44, 6), (24, 8)], fill=P.MINT if i % 2 else P.AMBER), rot=i * 120 + 100))
        d.add(circle(0, 0, 12, fill=P.LILAC, stroke=P.INK, sw=3))
    pu("Centrifuge", centrifuge)

    def upgrade(d):
        d.add(poly([(0, -42), (32, -6), (14, -6), (14, 36), (-14, 36), (-14, -6), (-32, -6)], fill=P.GOLD, stroke=P.INK, sw=4))
        d.add(poly(star_points(0, 8, 10, 4.5), fill=P.LANTERN))
    pu("Upgrade", upgrade)


def bonus_creature(doc, p, caught=0.0):
    """A lantern moth carrying a coin: tapping it pays out."""
    S = 34
    out = []
    flap = 40 * math.sin(2 * math.pi * p)
    out.append(ellipse(0, 0.95, 0.4, 0.08, fill=P.INK, opacity=0.3))
    for sgn in (-1, 1):
        w = g([ellipse(0, -0.45, 0.3, 0.5, fill=P.LILAC, stroke=P.INK, sw=0.06),
               circle(0, -0.55, 0.12, fill=P.AMBER)], rot=sgn * (30 + flap * 0.6))
        out.append(w)
    out.append(ellipse(0, 0, 0.2, 0.42, fill=P.DUSK, stroke=P.INK, sw=0.06))
    out.append(circle(0, -0.45, 0.2, fill=P.MAUVE, stroke=P.INK, sw=0.06))
    out.append(circle(-0.07, -0.48, 0.05, fill=P.WHITE))
    out.append(circle(0.07, -0.48, 0.05, fill=P.WHITE))
    out.append(path("M-0.05 -0.62 Q-0.2 -0.9 -0.3 -0.85 M0.05 -0.62 Q0.2 -0.9 0.3 -0.85", stroke=P.INK, sw=0.04))
    out.append(circle(0, 0.45, 0.2, fill=P.LANTERN, opacity=0.4 + 0.3 * abs(math.sin(2 * math.pi * p))))
    bag = [circle(0, 0.55, 0.22, fill=P.GOLD, stroke=P.INK, sw=0.05), line([(0, 0.3), (0, 0.35)], stroke=P.INK, sw=0.05)]
    out += bag
    return g(out, sx=S * (1 + 0.3 * caught), opacity=1 - caught)


def bonus():
    names = []
    for k in range(4):
        doc = Doc(80, 80)
        doc.add(g(bonus_creature(doc, k / 4), ty=4 * math.sin(2 * math.pi * k / 4)))
        names.append(save("bonus/walk_%d" % k, doc))
    sequence("bonus/walk", names, 10, True)
    names = []
    for k in range(5):
        t = k / 4
        doc = Doc(80, 80)
        doc.add(bonus_creature(doc, 0.25, caught=t))
        for i in range(6):
            a = math.radians(i * 60)
            doc.add(g(poly(star_points(0, 0, 6, 2.5, 4), fill=P.GOLD, opacity=t * (1 - t) * 4),
                      tx=(10 + 25 * t) * math.cos(a), ty=(10 + 25 * t) * math.sin(a)))
        names.append(save("bonus/hit_%d" % k, doc))
    sequence("bonus/hit", names, 12, False)


def keep_hand_drawn():
    """Sprites drawn by hand (listed in the manifest, not made here) stay as they are."""
    path_ = os.path.join(ART, "manifest.json")
    if not os.path.exists(path_):
        return
    with open(path_, encoding="utf-8") as fh:
        old = json.load(fh)
    made = {s["name"] for s in sprites}
    for s in old.get("sprites", []):
        if s["name"] not in made and os.path.exists(os.path.join(ROOT, "content", s["path"])):
            sprites.append(s)
    made_seq = {s["name"] for s in sequences}
    sequences.extend(s for s in old.get("sequences", []) if s["name"] not in made_seq)


def main():
    enemies()
    bodrin_all()
    rings()
    towers()
    particles()
    ui()
    loading()
    powerups()
    bonus()
    keep_hand_drawn()
    manifest = {"version": 1, "pixelsPerUnit": PPU, "sprites": sorted(sprites, key=lambda s: s["name"]),
                "sequences": sorted(sequences, key=lambda s: s["name"])}
    with open(os.path.join(ART, "manifest.json"), "w", encoding="utf-8") as fh:
        json.dump(manifest, fh, indent=1)
        fh.write("\n")
    print("%d sprites, %d sequences" % (len(sprites), len(sequences)))


if __name__ == "__main__":
    main()
