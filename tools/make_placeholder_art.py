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
            "phase" (0 to 1) is the point of the walk cycle, so frames phase k/n make a looping clip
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
        return walker_sample(spec, x, y, w, h, fill, edge)
    if kind == "pointer":
        if inside_polygon(x, y, [(0, 0), (w, h / 2), (0, h)]):
            return fill
        return clear
    raise ValueError("unknown kind " + kind)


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


def main():
    only = set(sys.argv[1:])
    OUT.mkdir(parents=True, exist_ok=True)
    seen = {}
    for path in sorted(LISTS.glob("*.json")):
        for spec in json.loads(path.read_text(encoding="utf-8")):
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
