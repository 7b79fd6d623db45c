#!/usr/bin/env python3
"""Writes the placeholder sprites of the default pack.

Every tools/placeholder_art/*.json file lists sprites; each becomes content/Sprites/<name>.png. Run it
from the repository root after editing a list, and commit the pictures. Pure Python (zlib only), so it
runs on a fresh machine.

A list is a JSON array of objects:
  {"name": "Frame_Card", "kind": "frame", "size": [240, 240], "fill": "#3A2A20", "edge": "#C8A060",
   "radius": 28, "border": 6, "shade": 0.25}
Kinds:
  frame     rounded rectangle with an edge line (slice it with a border of about radius + border)
  button    rounded rectangle shaded top to bottom, with an edge line
  disc      filled circle with an edge ring (pieces, dots, round icons)
  icon      disc with a symbol inside: "symbol" is one of diamond, drop, star, bar, cross, ring, coin
  portrait  a figure's silhouette (head and shoulders) on a transparent ground
  pointer   a triangle pointing right (speech-box pointers, arrows)
  solid     a filled rectangle
  walker    one frame of a walking pilgrim with a staff and a hat, in profile on a transparent ground:
            "phase" (0 to 1) is the point of the walk cycle, so frames phase k/n make a looping clip;
            optional "tilt" (degrees, the figure leans back about its feet), "shrink" (scale, 1),
            "drop" (fraction of the height it sinks) and "shift" (fraction of the width it moves right)
            pose a swaying or falling figure
  creature  one frame of an enemy in profile, facing right, on a transparent ground: "body" is ape (a
            hunched long-armed beast with a tail), wolf, bear, snake (a coil with a raised head), bandit
            (a bare-headed man with a sabre) or demon (horned, clawed, in a whirl of wind); "fill" is
            the hide or cloth, "edge" the lighter parts (face, belly, trim) and "ink" the dark ones;
            it walks and poses like the walker, and "squash" (1) flattens it towards its feet
  bust      a round head icon: a disc of "fill" with an "edge" ring, the pilgrim's head and shoulders
            in "ink" (robe), "skin" (face) and "hat"
  soft      a round blob fading out from its centre (snowflakes, mist, dust)
  streak    a thin vertical drop, fading towards its top (rain); "thickness" (fraction of the width, 1)
            keeps a square picture for particles drawn square
  banner    a ribbon with swallow-tail ends and an edge line (slice it with a border of about h / 2)
  landscape a strip that tiles sideways (left and right edges match): "layer" is hills (dawn sky over
            two ranges: "sky" at the top, "fill" at the horizon, ranges "edge" and "ink"), woods (trees
            in "ink" on a ridge of "edge" with a road of "fill", sky transparent) or grass (a foreground
            strip of "fill" with tufts and stones in "edge", mostly transparent); "seed" varies it
  scenery   one piece of an area scene on a transparent ground, in "fill" (walls, leaves, water),
            "edge" (outlines, trim) and "ink" (roofs, trunks): "shape" is hall (a house with curved eaves;
            "floors" stacks storeys into a tower), stall (posts under a striped awning), tree (a round
            crown), pine, field (furrowed strips), river (a winding band), ox (a grazing beast), falls
            (water down a cliff), cloth (a banner on a pole), dial (a 24-hour clock face) or hand (the
            clock's hand, from the centre up)
  cloud     a gust's cloud of puffs with wind streaks behind it: "dir" (right or left) is where it blows
Icon symbols also: gear, question, menu (three bars), exclaim, flame (a wisp of soul fire).
An entry with "clips": "fighter" stands for every frame a fighter's figure plays: <name>_Idle_1_0..1,
_Idle_2_0..1, _Sad_0..1, _Walk_0..3, _Attack_0..2 and _Die_0..2, posed from the entry (a "lies"
entry falls flat instead of toppling over, for beasts on four legs; "lunge", 1, scales how far the
attack leans and steps, for figures as wide as their picture).
Colours are "#RRGGBB" or "#RRGGBBAA".
"""

import json
import math
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
LISTS = ROOT / "tools" / "placeholder_art"
OUT = ROOT / "content" / "Sprites"
SAMPLES = 3  # supersamples per axis


def colour(text, default="#FFFFFF"):
    text = (text or default).lstrip("#")
    if len(text) == 6:
        text += "FF"
    if len(text) != 8:
        raise ValueError("bad colour " + text)
    return tuple(int(text[i:i + 2], 16) for i in range(0, 8, 2))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def rounded_box_distance(x, y, w, h, r):
    # signed distance to a rounded rectangle centred in the picture (negative inside)
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r


def inside_polygon(px, py, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def symbol_points(symbol, cx, cy, s):
    if symbol == "diamond":
        return [(cx, cy - s), (cx + s * 0.7, cy), (cx, cy + s), (cx - s * 0.7, cy)]
    if symbol == "star":
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = s if k % 2 == 0 else s * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return pts
    if symbol == "drop":
        pts = [(cx, cy - s)]
        for k in range(0, 181, 15):
            a = math.radians(k)
            pts.append((cx + s * 0.6 * math.cos(a), cy + s * 0.35 + s * 0.6 * math.sin(a)))
        pts[1:] = [(cx + s * 0.6, cy + s * 0.35)] + pts[1:]
        return pts
    if symbol == "bar":
        return [(cx - s * 0.75, cy - s * 0.25), (cx + s * 0.75, cy - s * 0.25), (cx + s * 0.75, cy + s * 0.25), (cx - s * 0.75, cy + s * 0.25)]
    if symbol == "cross":
        a, b = s * 0.25, s * 0.8
        return [(cx - a, cy - b), (cx + a, cy - b), (cx + a, cy - a), (cx + b, cy - a), (cx + b, cy + a), (cx + a, cy + a),
                (cx + a, cy + b), (cx - a, cy + b), (cx - a, cy + a), (cx - b, cy + a), (cx - b, cy - a), (cx - a, cy - a)]
    return []


def sample(spec, x, y, w, h):
    """The colour (r, g, b, a as floats) of one sample point; y grows downwards."""
    kind = spec["kind"]
    fill = colour(spec.get("fill"), "#806040")
    edge = colour(spec.get("edge"), "#E0C080")
    border = float(spec.get("border", 4))
    clear = (0, 0, 0, 0)
    if kind == "solid":
        return fill
    if kind in ("frame", "button"):
        r = float(spec.get("radius", min(w, h) * 0.15))
        d = rounded_box_distance(x, y, w, h, r)
        if d > 0:
            return clear
        if d > -border:
            return edge
        shade = float(spec.get("shade", 0.25 if kind == "button" else 0.1))
        t = y / h
        light = mix(fill, (255, 255, 255, fill[3]), shade * (1 - t))
        return mix(light, (0, 0, 0, fill[3]), shade * t * 0.8)
    if kind in ("disc", "icon"):
        cx, cy = w / 2, h / 2
        rad = min(w, h) / 2 - 0.5
        d = math.hypot(x - cx, y - cy) - rad
        if d > 0:
            return clear
        if d > -border:
            return edge
        base = mix(fill, (255, 255, 255, fill[3]), 0.25 * max(0.0, 1 - math.hypot(x - cx * 0.8, y - cy * 0.7) / rad))
        if kind == "icon":
            symbol = spec.get("symbol", "diamond")
            ink = colour(spec.get("ink"), "#FFF4D8")
            s = rad * 0.55
            if symbol == "ring":
                if abs(math.hypot(x - cx, y - cy) - s * 0.8) < s * 0.22:
                    return ink
            elif symbol == "coin":
                if math.hypot(x - cx, y - cy) < s and not (abs(x - cx) < s * 0.3 and abs(y - cy) < s * 0.3):
                    return ink
            elif symbol in ("gear", "question", "menu", "exclaim", "flame"):
                if glyph_hit(symbol, x - cx, y - cy, s):
                    return ink
            elif inside_polygon(x, y, symbol_points(symbol, cx, cy, s)):
                return ink
        return base
    if kind == "portrait":
        cx = w / 2
        head_r = w * 0.2
        head_cy = h * 0.32
        if math.hypot(x - cx, y - head_cy) < head_r:
            return fill
        # shoulders: the upper half of an ellipse resting on the bottom edge
        ex, ey = w * 0.45, h * 0.42
        if y > h - ey and ((x - cx) / ex) ** 2 + ((y - h) / ey) ** 2 < 1:
            return mix(fill, edge, 0.35)
        if h * 0.42 < y < h * 0.62 and abs(x - cx) < w * 0.09:
            return fill
        return clear
    if kind == "walker":
        if any(key in spec for key in ("tilt", "shrink", "drop", "shift")):
            x, y = posed_point(spec, x, y, w, h)
        return walker_sample(spec, x, y, w, h, fill, edge)
    if kind == "creature":
        if any(key in spec for key in ("tilt", "shrink", "drop", "shift", "squash")):
            x, y = posed_point(spec, x, y, w, h)
        return creature_sample(spec, x, y, w, h, fill, edge)
    if kind == "bust":
        return bust_sample(spec, x, y, w, h, fill, edge, border)
    if kind == "soft":
        d = math.hypot(x - w / 2, y - h / 2) / (min(w, h) / 2)
        if d >= 1:
            return clear
        return (fill[0], fill[1], fill[2], fill[3] * (1 - d) ** 1.6)
    if kind == "streak":
        half = w * float(spec.get("thickness", 1)) / 2
        dx = abs(x - w / 2) / half
        t = y / h
        if dx >= 1 or t <= 0.02 or t >= 0.98:
            return clear
        return (fill[0], fill[1], fill[2], fill[3] * (1 - dx * dx) * min(1.0, t * 1.3) * min(1.0, (1 - t) * 8))
    if kind == "banner":
        t = h / 2
        outer = [(0, 0), (w, 0), (w - t, h / 2), (w, h), (0, h), (t, h / 2)]
        if not inside_polygon(x, y, outer):
            return clear
        b = border
        inner = [(b * 2.2, b), (w - b * 2.2, b), (w - t - b, h / 2), (w - b * 2.2, h - b), (b * 2.2, h - b), (t + b, h / 2)]
        if not inside_polygon(x, y, inner):
            return edge
        shade = float(spec.get("shade", 0.2))
        yt = y / h
        return mix(mix(fill, (255, 255, 255, fill[3]), shade * (1 - yt)), (0, 0, 0, fill[3]), shade * yt * 0.8)
    if kind == "landscape":
        return landscape_sample(spec, x, y, w, h, fill, edge)
    if kind == "scenery":
        return scenery_sample(spec, x, y, w, h, fill, edge)
    if kind in ("corridor", "herb"):
        return maze_sample(spec, x, y, w, h, fill, edge, border)
    if kind == "cloud":
        return cloud_sample(spec, x, y, w, h, fill, edge)
    if kind == "dragon":
        return dragon_sample(spec, x, y, w, h, fill, edge, border)
    if kind in ("cauldron", "flames", "lying"):
        return pot_sample(spec, x, y, w, h, fill, edge, border)
    if kind == "pointer":
        if inside_polygon(x, y, [(0, 0), (w, h / 2), (0, h)]):
            return fill
        return clear
    raise ValueError("unknown kind " + kind)


def maze_sample(spec, x, y, w, h, fill, edge, border):
    """A maze tile or a herb marker; y grows downwards.

    corridor: a square of "fill" (the shelves) with a path of "ink" from the centre to each edge named
    in "opens" (up, down, left, right), lined with "edge".
    herb: a disc of "fill" with an "edge" ring, a leaf of "ink" and an arrow towards "dir".
    """
    ink = colour(spec.get("ink"), "#E8D8B0")
    cx, cy = w / 2, h / 2
    if spec["kind"] == "corridor":
        half = w * 0.19
        ends = {"up": (cx, -1), "down": (cx, h + 1), "left": (-1, cy), "right": (w + 1, cy)}
        def to_segment(b):
            dx, dy = b[0] - cx, b[1] - cy
            t = max(0.0, min(1.0, ((x - cx) * dx + (y - cy) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - cx - t * dx, y - cy - t * dy)
        opens = spec.get("opens", [])
        d = min([math.hypot(x - cx, y - cy) if opens else 1e9] + [to_segment(ends[o]) for o in opens]) - half
        if d < -border:
            return ink
        if d < 0:
            return edge
        inset = min(x, y, w - x, h - y)
        return mix(fill, (0, 0, 0, 255), 0.35 if inset < border else 0.0)
    rad = min(w, h) / 2 - 0.5
    r = math.hypot(x - cx, y - cy)
    if r > rad:
        return (0, 0, 0, 0)
    if r > rad - border:
        return edge
    turn = {"right": 0, "up": 90, "left": 180, "down": 270}[spec.get("dir", "up")]
    a = math.radians(turn)
    # the point in the frame where the arrow points along +u
    u = (x - cx) * math.cos(a) - (y - cy) * math.sin(a)
    v = (x - cx) * math.sin(a) + (y - cy) * math.cos(a)
    s = rad * 0.62
    if inside_polygon(u, v, [(s, 0), (s * 0.2, -s * 0.62), (s * 0.2, -s * 0.24), (-s * 0.8, -s * 0.24),
                             (-s * 0.8, s * 0.24), (s * 0.2, s * 0.24), (s * 0.2, s * 0.62)]):
        return ink
    return fill


def cloud_sample(spec, x, y, w, h, fill, edge):
    """A gust's cloud: four puffs of "fill" over a flat base, shaded towards "edge" at the bottom, with
    three wind streaks of "edge" trailing behind it on the side it comes from ("dir": left or right is
    where it blows towards)."""
    u = x if spec.get("dir", "right") == "right" else w - x
    puffs = [(0.46, 0.50, 0.24), (0.64, 0.42, 0.22), (0.80, 0.56, 0.16), (0.32, 0.60, 0.16)]
    inside = min(math.hypot(u - px * w, y - py * h) - r * w for px, py, r in puffs)
    if inside < 0 or (0.30 * w < u < 0.86 * w and 0.56 * h < y < 0.74 * h):
        return mix(fill, edge, max(0.0, min(1.0, (y / h - 0.35) * 1.6)))
    for sy, end in ((0.36, 0.24), (0.56, 0.14), (0.74, 0.20)):
        if 0.02 * w < u < end * w and abs(y - sy * h) < h * 0.025:
            return edge
    return (0, 0, 0, 0)
def dragon_sample(spec, x, y, w, h, fill, edge, border):
    """The pieces of the dragon whack; y grows downwards, parts in fractions of the picture.

    part "head": a dragon's head seen from the front, horns, eyes and nostrils in "ink"; with "broken" a
    cracked horn and a scar. part "jelly": a jellyfish's dome over wavy tentacles. part "hammer": a
    wooden mallet leaning right. part "hole": a dark pit; part "lip": its near rim.
    """
    clear = (0, 0, 0, 0)
    ink = colour(spec.get("ink"), "#201810")
    part = spec.get("part", "head")
    u, v = x / w, y / h

    def oval(cx, cy, rx, ry):
        return ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 < 1

    if part == "hole":
        if oval(0.5, 0.5, 0.5, 0.5):
            return mix(fill, (0, 0, 0, 255), max(0.0, 0.6 - abs(v - 0.5)))
        return clear
    if part == "lip":
        if oval(0.5, 0.0, 0.5, 1.0) and not oval(0.5, 0.0, 0.44, 0.55):
            return mix(fill, edge, 0.5 * (1 - v))
        return clear
    if part == "hammer":
        head = inside_polygon(u, v, [(0.05, 0.18), (0.6, 0.02), (0.72, 0.4), (0.17, 0.56)])
        if head:
            if not inside_polygon(u, v, [(0.09, 0.21), (0.57, 0.07), (0.67, 0.38), (0.2, 0.51)]):
                return edge
            return mix(fill, (255, 255, 255, 255), 0.2 * (1 - v))
        if thick_segment(x, y, (0.42 * w, 0.32 * h), (0.92 * w, 0.95 * h), 0.05 * w):
            return colour(spec.get("ink"), "#8A5A2A")
        return clear
    if part == "jelly":
        if oval(0.5, 0.42, 0.42, 0.32) and v < 0.5:
            if oval(0.5, 0.42, 0.36, 0.26):
                return mix(fill, (255, 255, 255, 255), 0.35 * (1 - v * 2))
            return edge
        for k in range(5):
            cx = 0.22 + k * 0.14 + 0.04 * math.sin(v * 18 + k)
            if 0.48 < v < 0.95 and abs(u - cx) < 0.025:
                return mix(edge, fill, 0.4)
        if oval(0.38, 0.35, 0.05, 0.05) or oval(0.62, 0.35, 0.05, 0.05):
            return ink
        return clear
    broken = bool(spec.get("broken"))
    horn_l = inside_polygon(u, v, [(0.28, 0.28), (0.14, 0.02), (0.38, 0.22)])
    horn_r = inside_polygon(u, v, [(0.72, 0.28), (0.86, 0.02), (0.62, 0.22)])
    if broken and horn_r and v < 0.16:
        horn_r = False
    if horn_l or horn_r:
        return colour(spec.get("horn"), "#E8D8A0")
    face = oval(0.5, 0.5, 0.36, 0.3) or oval(0.5, 0.78, 0.26, 0.2)
    if not face:
        return clear
    if oval(0.36, 0.44, 0.06, 0.07) or oval(0.64, 0.44, 0.06, 0.07):
        return (255, 240, 120, 255) if not (oval(0.36, 0.45, 0.025, 0.05) or oval(0.64, 0.45, 0.025, 0.05)) else ink
    if oval(0.43, 0.8, 0.03, 0.025) or oval(0.57, 0.8, 0.03, 0.025):
        return ink
    if broken and thick_segment(x, y, (0.3 * w, 0.58 * h), (0.46 * w, 0.72 * h), 0.012 * w):
        return ink
    light = mix(fill, (255, 255, 255, 255), 0.25 * max(0.0, 1 - v * 1.5))
    return mix(light, edge, 0.35) if not (oval(0.5, 0.5, 0.33, 0.27) or oval(0.5, 0.78, 0.23, 0.17)) else light
def pot_sample(spec, x, y, w, h, fill, edge, border):
    """The pot escape's pieces; y grows downwards.

    cauldron: a round-bellied pot of "fill" with a rim of "edge" across its top and two ears; with
    "water" true only the water inside it, "ink", bubbling (the boiling overlay).
    flames: tongues of fire in "fill" with hot cores of "edge", rising from a bed of logs in "ink".
    lying: the pilgrim's bust (kind bust, same fields) turned on its side, head to the right, so that a
    quarter turn the other way stands it up.
    """
    clear = (0, 0, 0, 0)
    ink = colour(spec.get("ink"), "#3A2A1C")
    cx = w / 2
    if spec["kind"] == "lying":
        return bust_sample(spec, y * w / h, w - x * h / w, w, h, fill, edge, border)
    if spec["kind"] == "cauldron":
        rim_y = h * 0.12
        belly = ((x - cx) / (w * 0.46)) ** 2 + ((y - h * 0.42) / (h * 0.56)) ** 2
        inside = belly < 1 and y > rim_y
        if spec.get("water"):
            if not inside or y < rim_y + h * 0.04:
                return clear
            bubble = (math.sin(x * 0.21) * math.sin(y * 0.17 + x * 0.05) + 1) / 2
            return mix(ink, (255, 255, 255, ink[3]), 0.35 * bubble ** 3)
        if abs(y - rim_y) < h * 0.06 and abs(x - cx) < w * 0.49:
            return edge if abs(y - rim_y) < h * 0.06 - border else mix(edge, (0, 0, 0, 255), 0.4)
        for ear in (-1, 1):
            if abs(math.hypot(x - cx - ear * w * 0.47, y - h * 0.28) - h * 0.09) < border * 1.3:
                return edge
        if inside:
            light = max(0.0, 1 - math.hypot(x - cx * 0.7, y - h * 0.35) / (w * 0.5))
            return mix(mix(fill, (0, 0, 0, 255), 0.35 * y / h), (255, 255, 255, 255), 0.25 * light)
        return clear
    # flames
    if y > h * 0.8:
        for k in (-1, 1):
            if abs((y - h * 0.9) + k * (x - cx) * 0.12) < h * 0.07 and abs(x - cx) < w * 0.45:
                return ink
        return clear
    u = x / w
    tongues = 5
    phase = (u * tongues) % 1.0
    top = h * (0.15 + 0.35 * abs(math.sin(u * 7.3)) + 0.4 * abs(phase - 0.5))
    if y < top:
        return clear
    t = (y - top) / max(1.0, h * 0.8 - top)
    core = abs(phase - 0.5) < 0.18 * t
    return mix(fill, edge, 0.8 if core else 0.15 * t)


def thick_segment(px, py, a, b, half):
    # true within `half` of the segment a-b
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1.0)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) < half


def walker_sample(spec, x, y, w, h, fill, edge):
    clear = (0, 0, 0, 0)
    ink = colour(spec.get("ink"), "#8A6A40")
    phase = float(spec.get("phase", 0)) * 2 * math.pi
    swing = math.sin(phase)
    bob = abs(math.cos(phase)) * h * 0.015
    cx = w * 0.48
    hip = (cx, h * 0.62 - bob)
    # legs first: the far leg darker, swinging opposite the near one
    for sign, tone in ((-1, 0.45), (1, 0.0)):
        foot = (cx + sign * swing * w * 0.13, h * 0.9)
        knee = ((hip[0] + foot[0]) / 2 + w * 0.02, (hip[1] + foot[1]) / 2)
        if thick_segment(x, y, hip, knee, w * 0.035) or thick_segment(x, y, knee, foot, w * 0.032):
            return mix(fill, (0, 0, 0, 255), tone)
    # staff, held ahead and swaying with the step
    hand = (cx + w * 0.16, h * 0.45 - bob)
    if thick_segment(x, y, (hand[0] + swing * w * 0.03, h * 0.18 - bob), (hand[0] - swing * w * 0.05, h * 0.9), w * 0.014):
        return ink
    # robe: a trapezoid from the shoulders to the knees
    top, bottom = h * 0.33 - bob, h * 0.72 - bob
    if top < y < bottom:
        t = (y - top) / (bottom - top)
        half = w * (0.1 + 0.08 * t)
        if abs(x - cx) < half:
            return mix(fill, edge, 0.25 * t)
    # arm to the staff
    if thick_segment(x, y, (cx + w * 0.02, h * 0.38 - bob), hand, w * 0.03):
        return mix(fill, edge, 0.15)
    # head and the wide hat above it
    if math.hypot(x - cx, y - (h * 0.26 - bob)) < w * 0.065:
        return mix(edge, (255, 255, 255, 255), 0.2)
    hat_y = h * 0.2 - bob
    if hat_y - h * 0.05 < y < hat_y and abs(x - cx) < w * 0.19 * (1 - (hat_y - y) / (h * 0.055)):
        return edge
    return clear


def creature_sample(spec, x, y, w, h, fill, edge):
    """An enemy's figure; every part is given in fractions of the picture, the feet on the line 0.9."""
    clear = (0, 0, 0, 0)
    ink = colour(spec.get("ink"), "#3A2A1A")
    body = spec.get("body", "ape")
    phase = float(spec.get("phase", 0)) * 2 * math.pi
    sw = math.sin(phase)
    bob = abs(math.cos(phase)) * 0.015
    u, v = x / w, y / h
    dark = mix(fill, (0, 0, 0, 255), 0.4)
    light = mix(fill, edge, 0.5)

    def oval(cx, cy, rx, ry):
        return ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 < 1

    def limb(a, b, half):
        return thick_segment(x, y, (a[0] * w, a[1] * h), (b[0] * w, b[1] * h), half * w)

    def poly(*pts):
        return inside_polygon(u, v, pts)

    if body == "wolf":
        b = 0.6 - bob
        if limb((0.66, b), (0.67 + 0.07 * sw, 0.9), 0.035) or limb((0.36, b), (0.35 - 0.07 * sw, 0.9), 0.04):
            return fill
        if poly((0.74, b - 0.1), (0.78, b - 0.2), (0.81, b - 0.1)):
            return ink
        if oval(0.85, b - 0.05, 0.06, 0.003) or oval(0.835, b - 0.075, 0.018, 0.01):
            return edge
        if oval(0.8, b - 0.07, 0.1, 0.055) or poly((0.82, b - 0.1), (0.98, b - 0.04), (0.82, b - 0.01)):
            return mix(fill, edge, 0.15)
        if limb((0.66, b - 0.02), (0.78, b - 0.07), 0.07):
            return fill
        if oval(0.5, b, 0.27, 0.075):
            return mix(fill, edge, 0.45) if v > b + 0.02 else fill
        if limb((0.26, b - 0.02), (0.1, b - 0.1 + 0.02 * sw), 0.045):
            return light if u < 0.15 else fill
        if limb((0.62, b), (0.6 - 0.07 * sw, 0.9), 0.032) or limb((0.4, b), (0.41 + 0.07 * sw, 0.9), 0.036):
            return dark
        return clear
    if body == "bear":
        b = 0.58 - bob
        if limb((0.68, b + 0.04), (0.69 + 0.05 * sw, 0.89), 0.075) or limb((0.3, b + 0.04), (0.29 - 0.05 * sw, 0.89), 0.08):
            return fill
        if oval(0.84, b - 0.13, 0.035, 0.022) or oval(0.72, b - 0.13, 0.035, 0.022):
            return ink
        if oval(0.88, b - 0.07, 0.02, 0.012) and u > 0.9:
            return ink
        if oval(0.9, b - 0.06, 0.07, 0.035):
            return edge
        if oval(0.8, b - 0.08, 0.12, 0.085):
            return fill
        if abs(math.hypot((u - 0.7) / 0.1, (v - b) / 0.075) - 1) < 0.22 and u > 0.66:
            return edge
        if oval(0.48, b, 0.33, 0.16):
            return mix(fill, (255, 255, 255, 255), 0.08 * max(0.0, (b - v) / 0.16))
        if limb((0.62, b + 0.04), (0.6 - 0.05 * sw, 0.89), 0.07) or limb((0.38, b + 0.04), (0.39 + 0.05 * sw, 0.89), 0.07):
            return dark
        return clear
    if body == "snake":
        sway = 0.03 * sw
        if limb((0.79, 0.39 - bob), (0.9, 0.37 - bob), 0.01) or limb((0.9, 0.37 - bob), (0.94, 0.35 - bob), 0.008) or \
                limb((0.9, 0.37 - bob), (0.94, 0.395 - bob), 0.008):
            return colour("#D03A2A")
        if oval(0.75, 0.37 - bob, 0.02, 0.012):
            return colour("#F0E060")
        if oval(0.72, 0.385 - bob, 0.1, 0.045):
            return fill
        neck = [(0.66, 0.42 - bob), (0.58 + sway, 0.52), (0.66 - sway, 0.66), (0.62, 0.78)]
        for a, c in zip(neck, neck[1:]):
            if limb(a, c, 0.07):
                return light if u > (a[0] + c[0]) / 2 + 0.03 else fill
        ring = math.hypot((u - 0.45) / 0.33, (v - 0.82) / 0.075)
        if ring < 1:
            stripe = math.sin((u * 9 + 4 * sw) * math.pi) > 0.6
            return mix(fill, ink, 0.5) if stripe else fill
        if limb((0.14, 0.84), (0.05, 0.8 - 0.02 * sw), 0.025):
            return dark
        return clear
    if body == "bandit":
        skin = colour(spec.get("skin"), "#D8A878")
        hip = (0.46, 0.62 - bob)
        steel = colour("#DCE2E8")
        hand = (0.68, 0.44 - bob)
        if limb(hand, (0.9, 0.2 - bob), 0.03) or limb((0.9, 0.2 - bob), (0.93, 0.14 - bob), 0.018):
            return steel
        if limb((0.64, 0.47 - bob), (0.72, 0.41 - bob), 0.02):
            return ink
        if limb((0.52, 0.38 - bob), hand, 0.04):
            return mix(fill, edge, 0.15)
        if abs(v - (0.29 - bob)) < 0.012 and math.hypot(u - 0.5, v - (0.3 - bob)) < 0.1:
            return edge
        if math.hypot((u - 0.5) / 0.085, (v - (0.31 - bob)) / 0.06) < 1:
            return ink if v < 0.285 - bob else skin
        if math.hypot(u - 0.45, (v - (0.22 - bob)) * 0.75) < 0.045:
            return ink
        for sign, tone in ((1, 0.0), (-1, 0.45)):
            foot = (0.46 + sign * sw * 0.13, 0.9)
            knee = ((hip[0] + foot[0]) / 2 + 0.03, (hip[1] + foot[1]) / 2)
            if limb(hip, knee, 0.045) or limb(knee, foot, 0.04):
                return mix(ink, (0, 0, 0, 255), tone)
            if sign == 1:
                top, bottom = 0.37 - bob, 0.64 - bob
                if top < v < bottom and abs(u - 0.48) < 0.16 + 0.04 * (v - top) / (bottom - top):
                    return edge if abs(v - (0.55 - bob)) < 0.015 else fill
        return clear
    if body == "demon":
        eye = colour(spec.get("eye"), "#F04A2A")
        if limb((0.6, 0.46 - bob), (0.84, 0.56 + 0.03 * sw - bob), 0.05):
            return fill
        for k in range(3):
            if limb((0.84, 0.56 + 0.03 * sw - bob), (0.93, 0.5 + 0.05 * k + 0.03 * sw - bob), 0.012):
                return edge
        if poly((0.57, 0.27 - bob), (0.55, 0.13 - bob), (0.62, 0.25 - bob)) or poly((0.68, 0.26 - bob), (0.76, 0.13 - bob), (0.74, 0.28 - bob)):
            return edge
        if oval(0.7, 0.33 - bob, 0.025, 0.014) or oval(0.6, 0.33 - bob, 0.022, 0.013):
            return eye
        if oval(0.67, 0.39 - bob, 0.06, 0.018):
            return ink if not (abs(u - 0.64) < 0.01 or abs(u - 0.7) < 0.01) else edge
        if oval(0.65, 0.34 - bob, 0.12, 0.085):
            return mix(fill, edge, 0.2)
        if limb((0.42, 0.66), (0.38 - 0.06 * sw, 0.9), 0.06) or limb((0.54, 0.66), (0.58 + 0.06 * sw, 0.9), 0.06):
            return dark
        if oval(0.47, 0.55 - bob, 0.24, 0.16):
            return mix(fill, ink, 0.3 * max(0.0, (v - 0.5) / 0.2))
        if limb((0.36, 0.46 - bob), (0.22, 0.6 - 0.03 * sw), 0.045):
            return dark
        swirl = math.hypot((u - 0.48) / 0.42, (v - 0.86) / 0.05)
        if abs(swirl - 1) < 0.12 and math.sin(u * 14 + 3 * sw) > -0.2:
            return (edge[0], edge[1], edge[2], 150)
        return clear
    if body == "shade":
        if abs(u - 0.52) < 0.02 and oval(0.56, 0.3, 0.014, 0.008):
            return edge
        if oval(0.56, 0.3, 0.02, 0.01) or oval(0.48, 0.3, 0.02, 0.01):
            return edge
        if math.hypot((u - 0.5) / 0.11, (v - 0.3) / 0.08) < 1:
            return ink
        if 0.34 < v < 0.9 and abs(u - 0.5) < 0.12 + 0.16 * (v - 0.34) / 0.56 + 0.01 * math.sin(v * 60 + phase):
            return mix(fill, (0, 0, 0, 255), 0.25 * (v - 0.34) / 0.56)
        return clear
    # ape: a hunched biped whose long arms nearly reach the ground
    hip = (0.44, 0.68 - bob)
    if limb((0.6, 0.46 - bob), (0.74 + 0.05 * sw, 0.85), 0.04):
        return mix(fill, edge, 0.1)
    if oval(0.73, 0.38 - bob, 0.012, 0.01) or oval(0.67, 0.38 - bob, 0.012, 0.01):
        return ink
    if oval(0.7, 0.41 - bob, 0.07, 0.05):
        return edge
    if oval(0.64, 0.38 - bob, 0.12, 0.085):
        return fill
    for sign, tone in ((1, 0.0), (-1, 0.4)):
        foot = (0.46 + sign * 0.1 * sw, 0.9)
        knee = (0.52 + sign * 0.04 * sw, 0.78)
        if limb(hip, knee, 0.05) or limb(knee, foot, 0.045):
            return mix(fill, (0, 0, 0, 255), tone)
        if sign == 1 and oval(0.48, 0.56 - bob, 0.2, 0.14):
            return mix(fill, edge, 0.3) if u > 0.55 and v > 0.55 else fill
    if limb((0.4, 0.47 - bob), (0.3 - 0.04 * sw, 0.84), 0.036):
        return dark
    if limb((0.3, 0.64), (0.14, 0.58), 0.025) or limb((0.14, 0.58), (0.12, 0.44 + 0.02 * sw), 0.022):
        return dark
    return clear


def glyph_hit(symbol, dx, dy, s):
    # dx, dy from the icon's centre (y down); s is the symbol's half size
    r = math.hypot(dx, dy)
    if symbol == "gear":
        a = math.atan2(dy, dx)
        tooth = s * (0.78 if math.cos(8 * a) > 0.2 else 0.6)
        return s * 0.26 < r < tooth
    if symbol == "menu":
        return abs(dx) < s * 0.75 and any(abs(dy - k * s * 0.5) < s * 0.13 for k in (-1, 0, 1))
    if symbol == "exclaim":
        return (abs(dx) < s * 0.16 and -s * 0.85 < dy < s * 0.3) or math.hypot(dx, dy - s * 0.68) < s * 0.17
    if symbol == "flame":
        # a round foot narrowing to a tip bent to one side, with a hollow core
        foot = math.hypot(dx, dy - s * 0.3) < s * 0.55
        t = (s * 0.3 - dy) / (s * 1.3)
        tongue = 0 < t < 1 and abs(dx - s * 0.3 * t * t) < s * 0.55 * (1 - t) ** 0.8
        core = math.hypot(dx, dy - s * 0.36) < s * 0.2
        return (foot or tongue) and not core
    if symbol == "question":
        # a hook: the upper part of a ring, a stem down the middle, a dot below
        ring = abs(math.hypot(dx, dy + s * 0.38) - s * 0.42) < s * 0.15 and (dy < -s * 0.38 or dx > 0)
        stem = abs(dx) < s * 0.15 and -s * 0.02 < dy < s * 0.38
        dot = math.hypot(dx, dy - s * 0.7) < s * 0.16
        return ring or stem or dot
    return False


def posed_point(spec, x, y, w, h):
    # maps a point of the posed picture back onto the upright figure
    tilt = math.radians(float(spec.get("tilt", 0)))
    shrink = float(spec.get("shrink", 1))
    drop = float(spec.get("drop", 0)) * h
    fx, fy = w * 0.48, h * 0.9
    px, py = x - fx - float(spec.get("shift", 0)) * w, y - fy - drop
    # the figure turns about its feet; a positive tilt lays the head towards the left
    c, s = math.cos(tilt), math.sin(tilt)
    qx, qy = c * px - s * py, s * px + c * py
    return fx + qx / shrink, fy + qy / (shrink * float(spec.get("squash", 1)))


def bust_sample(spec, x, y, w, h, fill, edge, border):
    clear = (0, 0, 0, 0)
    cx, cy = w / 2, h / 2
    rad = min(w, h) / 2 - 0.5
    d = math.hypot(x - cx, y - cy) - rad
    if d > 0:
        return clear
    if d > -border:
        return edge
    robe = colour(spec.get("ink"), "#B8742E")
    skin = colour(spec.get("skin"), "#F0D0A8")
    hat = colour(spec.get("hat"), "#D8B878")
    # shoulders: an ellipse resting on the bottom of the disc, with a collar line
    if ((x - cx) / (w * 0.4)) ** 2 + ((y - h * 1.02) / (h * 0.34)) ** 2 < 1:
        if abs(x - cx) < w * 0.04 + (y - h * 0.7) * 0.3 and y > h * 0.7:
            return mix(robe, (255, 255, 255, 255), 0.35)
        return mix(robe, (0, 0, 0, 255), 0.1 * (y / h))
    # the hat: a wide flat cone over the head
    hat_bottom, hat_top = h * 0.36, h * 0.2
    if hat_top < y < hat_bottom:
        t = (hat_bottom - y) / (hat_bottom - hat_top)
        if abs(x - cx) < w * 0.34 * (1 - t) + w * 0.03:
            return mix(hat, (0, 0, 0, 255), 0.12 * (1 - t))
    if math.hypot(x - cx, y - h * 0.5) < w * 0.16:
        return skin
    if y > h * 0.6 and abs(x - cx) < w * 0.07:
        return mix(skin, (0, 0, 0, 255), 0.12)
    return mix(fill, (255, 255, 255, fill[3]), 0.22 * max(0.0, 1 - math.hypot(x - cx, y - cy * 0.6) / rad))


def wave(u, seed, terms):
    # a sum of sines whose periods divide the picture's width, so the value at u = 0 equals u = 1
    v = 0.0
    for k, amp in terms:
        v += amp * math.sin(2 * math.pi * (k * u + ((seed * 0.618 + k * 0.371) % 1.0)))
    return v


def hash01(i, seed):
    n = (i * 374761393 + seed * 668265263) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def wrapped(dx, w):
    # the shortest sideways distance on a strip that wraps around
    return (dx + w / 2) % w - w / 2


def landscape_sample(spec, x, y, w, h, fill, edge):
    clear = (0, 0, 0, 0)
    layer = spec.get("layer", "hills")
    ink = colour(spec.get("ink"), "#405030")
    seed = int(spec.get("seed", 1))
    u = x / w
    t = y / h
    if layer == "hills":
        sky = colour(spec.get("sky"), "#3A3A5A")
        far = 0.47 + wave(u, seed, [(1, 0.05), (3, 0.03), (7, 0.012)])
        near = 0.58 + wave(u, seed + 5, [(2, 0.04), (5, 0.02), (11, 0.008)])
        if t > near:
            return mix(ink, (0, 0, 0, 255), 0.25 * (t - near) / (1 - near))
        if t > far:
            return mix(edge, ink, 0.35 * (t - far) / max(0.01, near - far))
        sun = colour(spec.get("sun"), "#FFE8B0")
        ds = math.hypot(wrapped(x - w * 0.68, w), y - h * 0.4) / (h * 0.06)
        if ds < 1:
            return sun
        horizon = 0.55
        base = mix(sky, fill, min(1.0, t / horizon) ** 1.4)
        if ds < 3:
            base = mix(base, sun, 0.35 * (1 - (ds - 1) / 2) ** 2)
        # two thin bands of cloud
        for cy0, k in ((0.18, 4), (0.3, 3)):
            band = cy0 + wave(u, seed + k, [(k, 0.01)])
            if abs(t - band) < 0.008 + 0.006 * (1 + math.sin(2 * math.pi * (k * 2 * u + 0.3 * seed))):
                return mix(base, (255, 240, 220, 255), 0.35)
        return base
    if layer == "woods":
        ridge = 0.6 + wave(u, seed, [(1, 0.02), (3, 0.012)])
        road_top = 0.66 + wave(u, seed + 2, [(2, 0.006)])
        road_bottom = 0.84 + wave(u, seed + 3, [(1, 0.008)])
        # trees along the ridge, spaced round the strip so the last one wraps to the first
        count = int(spec.get("trees", 9))
        for i in range(count):
            tx = (i + 0.2 + 0.6 * hash01(i, seed)) * w / count
            size = 0.12 + 0.13 * hash01(i + 50, seed)
            base_y = h * (ridge + 0.01)
            dx = wrapped(x - tx, w)
            top = base_y - size * h
            pine = hash01(i + 99, seed) > 0.55
            trunk = abs(dx) < w * 0.006 + 1.0 and top + size * h * 0.55 < y < base_y
            if pine:
                if top < y < base_y - size * h * 0.2:
                    frac = (y - top) / (size * h * 0.8)
                    if abs(dx) < size * h * 0.28 * frac:
                        return mix(ink, (0, 0, 0, 255), 0.15 * frac)
            else:
                cyy = top + size * h * 0.35
                if math.hypot(dx, (y - cyy) * 1.15) < size * h * 0.36:
                    return mix(ink, (255, 255, 255, 255), 0.1 * max(0.0, (cyy - y) / (size * h * 0.36)))
            if trunk:
                return mix(ink, (60, 40, 20, 255), 0.6)
        if t < ridge:
            return clear
        if road_top < t < road_bottom:
            edge_line = min(t - road_top, road_bottom - t)
            ruts = abs(((t - road_top) / (road_bottom - road_top)) - 0.5) < 0.04
            if edge_line < 0.01:
                return mix(fill, (0, 0, 0, 255), 0.3)
            if ruts:
                return mix(fill, (0, 0, 0, 255), 0.12)
            return mix(fill, (255, 255, 255, 255), 0.06 * (1 + math.sin(2 * math.pi * 13 * u + t * 40)))
        shade = 0.18 if t > road_bottom else 0.0
        return mix(edge, (0, 0, 0, 255), shade + 0.05 * math.sin(2 * math.pi * 17 * u + t * 25))
    if layer == "grass":
        strip = 0.9 + wave(u, seed, [(2, 0.012), (5, 0.006)])
        stones = int(spec.get("stones", 4))
        for i in range(stones):
            sx = (i + 0.5 * hash01(i, seed)) * w / stones
            rw, rh = w * (0.025 + 0.02 * hash01(i + 7, seed)), h * (0.035 + 0.02 * hash01(i + 9, seed))
            dx = wrapped(x - sx, w)
            if (dx / rw) ** 2 + ((y - h * 0.93) / rh) ** 2 < 1:
                return mix(edge, (255, 255, 255, 255), 0.2 * max(0.0, -(y - h * 0.93) / rh))
        if t > strip:
            return mix(fill, (0, 0, 0, 255), 0.3 * (t - strip) / (1 - strip))
        # tufts: blades whose height follows a wrapping wave
        blades = int(spec.get("blades", 120))
        k = u * blades
        i = int(math.floor(k)) % blades
        frac = k - math.floor(k)
        height = 0.04 + 0.1 * hash01(i, seed) * (0.5 + 0.5 * math.sin(2 * math.pi * (3 * i / blades + 0.1 * seed)))
        lean = (hash01(i + 300, seed) - 0.5) * 0.6
        tip = strip - height
        if tip < t <= strip:
            along = (strip - t) / height
            centre = 0.5 + lean * along
            if abs(frac - centre) < 0.32 * (1 - along):
                return mix(fill, (255, 255, 255, 255), 0.15 * along)
        return clear
    raise ValueError("unknown layer " + layer)


def roof_hit(x, y, cx, half, top, bottom):
    # a roof of curved eaves: wider at the bottom, the tips turned up
    if not top < y < bottom:
        return False
    t = (y - top) / (bottom - top)
    reach = half * (0.35 + 0.65 * t ** 0.7)
    lift = (bottom - top) * 0.35 * ((abs(x - cx) / half) ** 3 if half > 0 else 0)
    return abs(x - cx) < reach and y < bottom - lift * (1 - t) + 0.5


def scenery_sample(spec, x, y, w, h, fill, edge):
    clear = (0, 0, 0, 0)
    ink = colour(spec.get("ink"), "#3A2A22")
    shape = spec.get("shape", "hall")
    seed = int(spec.get("seed", 1))
    cx = w / 2
    line = max(1.5, w * 0.012)
    if shape == "hall":
        floors = int(spec.get("floors", 1))
        storey = h / (floors + 0.15)
        for k in range(floors):
            bottom = h - k * storey
            shrink = 1 - 0.14 * k
            roof_top = bottom - storey
            roof_bottom = roof_top + storey * 0.4
            wall_half = w * 0.36 * shrink
            if roof_hit(x, y, cx, w * 0.5 * shrink, roof_top, roof_bottom):
                if y > roof_bottom - line * 1.5:
                    return edge
                return mix(ink, (255, 255, 255, 255), 0.12 * (y - roof_top) / (roof_bottom - roof_top))
            if roof_bottom <= y < bottom and abs(x - cx) < wall_half:
                if abs(abs(x - cx) - wall_half) < line or bottom - y < line:
                    return edge
                if k == 0 and abs(x - cx) < wall_half * 0.28 and y > bottom - storey * 0.42:
                    return mix(ink, (0, 0, 0, 255), 0.3)
                if abs(abs(x - cx) - wall_half * 0.62) < wall_half * 0.16 and bottom - storey * 0.5 < y < bottom - storey * 0.22:
                    return mix(edge, (0, 0, 0, 255), 0.35)
                return mix(fill, (0, 0, 0, 255), 0.12 * (y - roof_bottom) / (bottom - roof_bottom))
        return clear
    if shape == "stall":
        top, awning = h * 0.3, h * 0.5
        if top < y < awning and abs(x - cx) < w * 0.48 * (0.8 + 0.2 * (y - top) / (awning - top)):
            stripe = int((x / w) * 8) % 2 == 0
            return edge if stripe else fill
        if awning <= y < h and any(abs(x - px) < line * 1.4 for px in (w * 0.12, w * 0.88)):
            return ink
        if h * 0.78 < y < h * 0.84 and abs(x - cx) < w * 0.42:
            return mix(ink, (255, 255, 255, 255), 0.15)
        return clear
    if shape == "tree":
        if abs(x - cx) < w * 0.06 and y > h * 0.5:
            return ink
        for i in range(5):
            ox = (hash01(i, seed) - 0.5) * w * 0.5
            oy = (hash01(i + 10, seed) - 0.5) * h * 0.25
            r = w * (0.22 + 0.1 * hash01(i + 20, seed))
            if math.hypot(x - cx - ox, y - h * 0.36 - oy) < r:
                return mix(fill, (255, 255, 255, 255), 0.12 * max(0.0, (h * 0.36 + oy - y) / r))
        return clear
    if shape == "pine":
        if abs(x - cx) < w * 0.05 and y > h * 0.8:
            return ink
        for k in range(3):
            top = h * (0.05 + 0.22 * k)
            bottom = top + h * 0.38
            if top < y < bottom and abs(x - cx) < w * 0.48 * (y - top) / (bottom - top) * (0.7 + 0.15 * k):
                return mix(fill, (0, 0, 0, 255), 0.1 * k)
        return clear
    if shape == "field":
        top = h * 0.35
        if y < top:
            return clear
        t = (y - top) / (h - top)
        left, right = w * 0.18 * (1 - t), w - w * 0.18 * (1 - t)
        if not left < x < right:
            return clear
        furrow = math.sin((y - top) / (h - top) * math.pi * 9) > 0.55
        return mix(fill, (0, 0, 0, 255), 0.25) if furrow else fill
    if shape == "river":
        mid = h * 0.6 + math.sin(x / w * math.pi * 2 + seed) * h * 0.12
        half = h * 0.16 + x / w * h * 0.08
        if abs(y - mid) < half:
            glint = abs(math.sin(x / w * 40 + y / h * 9)) > 0.96
            return mix(fill, (255, 255, 255, 255), 0.45) if glint else mix(fill, (0, 0, 0, 255), 0.15 * (y - mid + half) / (2 * half))
        if abs(y - mid) < half + line * 1.5:
            return edge
        return clear
    if shape == "ox":
        body = ((x - w * 0.46) / (w * 0.3)) ** 2 + ((y - h * 0.5) / (h * 0.2)) ** 2 < 1
        head = ((x - w * 0.8) / (w * 0.1)) ** 2 + ((y - h * 0.58) / (h * 0.12)) ** 2 < 1
        horn = thick_segment(x, y, (w * 0.8, h * 0.48), (w * 0.9, h * 0.36), line * 1.2)
        legs = h * 0.6 < y < h * 0.92 and any(abs(x - lx) < w * 0.035 for lx in (w * 0.25, w * 0.35, w * 0.58, w * 0.66))
        if horn:
            return edge
        if body or head or legs:
            return mix(fill, (0, 0, 0, 255), 0.2 * (y / h))
        return clear
    if shape == "falls":
        rock = abs(x - cx) > w * 0.2 and y > h * (0.1 + 0.2 * hash01(int(x / w * 6), seed))
        if abs(x - cx) < w * 0.2 and y > h * 0.05:
            streak = math.sin(x / w * 60) > 0.3
            return mix(fill, (255, 255, 255, 255), 0.5 if streak else 0.1)
        if rock and abs(x - cx) < w * 0.48:
            return mix(ink, (255, 255, 255, 255), 0.1 * (1 - y / h))
        if y > h * 0.9:
            return mix(fill, (255, 255, 255, 255), 0.3)
        return clear
    if shape == "cloth":
        if abs(x - w * 0.15) < line * 1.3:
            return ink
        top, bottom = h * 0.08, h * 0.7
        if w * 0.15 < x < w * 0.85 and top < y < bottom - (x - w * 0.15) / w * h * 0.25 * (1 + math.sin(x / w * 6)):
            if y - top < line * 2:
                return edge
            return mix(fill, (0, 0, 0, 255), 0.15 * (x / w))
        return clear
    if shape == "dial":
        cy = h / 2
        rad = min(w, h) / 2 - 0.5
        r = math.hypot(x - cx, y - cy)
        if r > rad:
            return clear
        if r > rad - line * 2.5:
            return edge
        a = (math.degrees(math.atan2(x - cx, cy - y)) + 360) % 360
        tick = min(a % 15, 15 - a % 15)
        if r > rad * 0.78 and tick < (2.2 if a % 90 < 1 or a % 90 > 89 else 1.0):
            return ink
        # the night half darker than the day half
        night = a < 75 or a > 285
        base = mix(fill, (0, 0, 0, 255), 0.22) if night else fill
        if r < line * 2.2:
            return ink
        return base
    if shape == "hand":
        if thick_segment(x, y, (cx, h / 2), (cx, h * 0.1), line * 1.4):
            return ink
        if math.hypot(x - cx, y - h / 2) < line * 2.5:
            return edge
        return clear
    raise ValueError("unknown scenery shape " + shape)


def render(spec):
    w, h = spec["size"]
    rows = []
    n = SAMPLES
    for py in range(h):
        row = bytearray([0])
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = sample(spec, px + (sx + 0.5) / n, py + (sy + 0.5) / n, w, h)
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            if acc[3] > 0:
                row += bytes([int(round(acc[0] / acc[3])), int(round(acc[1] / acc[3])), int(round(acc[2] / acc[3])),
                              int(round(255 * acc[3] / (n * n)))])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return w, h, b"".join(rows)


def png(w, h, raw):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


FIGHTER_POSES = [
    ("Idle_1_0", {"phase": 0.0}), ("Idle_1_1", {"phase": 0.03}),
    ("Idle_2_0", {"phase": 0.0, "tilt": 2.5}), ("Idle_2_1", {"phase": 0.0, "tilt": -2.5}),
    ("Sad_0", {"phase": 0.0, "tilt": -6.0, "drop": 0.04}), ("Sad_1", {"phase": 0.0, "tilt": -8.0, "drop": 0.06}),
    ("Walk_0", {"phase": 0.0}), ("Walk_1", {"phase": 0.25}), ("Walk_2", {"phase": 0.5}), ("Walk_3", {"phase": 0.75}),
    ("Attack_0", {"phase": 0.0, "tilt": -8.0}), ("Attack_1", {"phase": 0.25, "tilt": -16.0, "shift": 0.12}),
    ("Attack_2", {"phase": 0.5, "tilt": -6.0, "shift": 0.04}),
    ("Die_0", {"tilt": 18, "shrink": 0.94, "drop": 0.02}), ("Die_1", {"tilt": 52, "shrink": 0.76, "shift": 0.26, "drop": 0.03}),
    ("Die_2", {"tilt": 86, "shrink": 0.62, "shift": 0.38}),
]
# beasts on four legs sink flat instead of toppling over their heels
LYING_DEATH = {"Die_0": {"squash": 0.75, "drop": 0.0}, "Die_1": {"squash": 0.45, "shift": 0.04},
               "Die_2": {"squash": 0.25, "shift": 0.06}}


def expanded(spec):
    """The frames one list entry stands for."""
    if spec.get("clips") != "fighter":
        return [spec]
    base = {k: v for k, v in spec.items() if k not in ("clips", "lies", "lunge")}
    lunge = float(spec.get("lunge", 1))
    frames = []
    for suffix, pose in FIGHTER_POSES:
        if spec.get("lies") and suffix in LYING_DEATH:
            pose = dict(LYING_DEATH[suffix], phase=0.0)
        elif suffix.startswith("Attack"):
            # a wide figure leans and steps less, so that its head stays in the picture
            pose = {k: v * lunge if k in ("tilt", "shift") else v for k, v in pose.items()}
        frames.append(dict(base, name=spec["name"] + "_" + suffix, **pose))
    return frames


def main():
    only = set(sys.argv[1:])
    OUT.mkdir(parents=True, exist_ok=True)
    seen = {}
    for path in sorted(LISTS.glob("*.json")):
        for spec in (frame for entry in json.loads(path.read_text(encoding="utf-8")) for frame in expanded(entry)):
            name = spec["name"]
            if name in seen:
                raise SystemExit(f"{path.name}: sprite {name} is already listed in {seen[name]}")
            seen[name] = path.name
            if only and name not in only:
                continue
            target = OUT / (name + ".png")
            target.write_bytes(png(*render(spec)))
            print("wrote", target.relative_to(ROOT))


if __name__ == "__main__":
    main()
