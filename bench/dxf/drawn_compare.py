"""Sets the lines the engine draws beside LibreCAD's print of the same file.

Each picture is cut to the box of its ink and scaled into the same grid (the
long side GRID cells), so placement and paper play no part; the engine's
records (lines, arcs, circles, polylines, splines' drawn curves, 3D faces'
edges, ellipses; no text or fills) are drawn into it as one-cell strokes.
Reported: the cells inked in each, and the share of each picture's ink with
no ink of the other within one cell ("missed"): what one draws and the other
does not.
    drawn_compare.py RECORDS.json LIBRECAD.pgm
"""
import json
import math
import sys

GRID = 400


def load_pgm(path):
    data = open(path, "rb").read()
    _, width, height, _, pixels = data.split(maxsplit=4)
    width, height = int(width), int(height)
    pixels = pixels[-width * height:]
    return [(x, height - 1 - y) for y in range(height) for x in range(width) if pixels[y * width + x] < 128]


def curve_points(r):
    g = r.get("geometry") or r
    kind = r.get("type")
    if kind == "Line":
        return [[(g["x1"], g["y1"]), (g["x2"], g["y2"])]]
    if kind in ("Circle", "Arc"):
        a0, a1 = (0.0, 2 * math.pi) if kind == "Circle" else (g["startAngle"], g["endAngle"])
        while a1 <= a0:
            a1 += 2 * math.pi
        n = max(8, int(64 * (a1 - a0) / (2 * math.pi)))
        return [[(g["cx"] + g["r"] * math.cos(a0 + (a1 - a0) * i / n), g["cy"] + g["r"] * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]]
    if kind == "Polyline":
        pts = [(v["x"], v["y"]) for v in g.get("vertices", [])]
        if g.get("closed") and pts:
            pts.append(pts[0])
        return [pts]
    if kind == "Spline":
        curve = g.get("curve") or []
        pts = curve if len(curve) >= 2 else (g.get("controlPoints") if len(g.get("controlPoints", [])) >= 2 else g.get("fitPoints", []))
        return [[(p["x"], p["y"]) for p in pts]]
    if kind == "Solid":
        if "edges" in g:
            return [[(e["x1"], e["y1"]), (e["x2"], e["y2"])] for e in g["edges"]]
        pts = [(p["x"], p["y"]) for p in g.get("vertices", [])]
        return [pts + pts[:1]]
    if kind == "Ellipse":
        s, e = g["startParam"], g["endParam"]
        while e <= s:
            e += 2 * math.pi
        n = 72
        out = []
        for i in range(n + 1):
            t = s + (e - s) * i / n
            out.append((g["cx"] + g["mx"] * math.cos(t) - g["my"] * g["ratio"] * math.sin(t), g["cy"] + g["my"] * math.cos(t) + g["mx"] * g["ratio"] * math.sin(t)))
        return [out]
    if kind in ("PolyFace", "PolyMesh"):
        return [[(e["x1"], e["y1"]), (e["x2"], e["y2"])] for e in g.get("edges", [])]
    return []


def engine_ink(records):
    paths = [p for r in records for p in curve_points(r) if len(p) >= 2]
    return paths


def grid_of(points_or_paths, is_paths):
    if is_paths:
        xs = [x for p in points_or_paths for x, _ in p]
        ys = [y for p in points_or_paths for _, y in p]
    else:
        xs = [x for x, _ in points_or_paths]
        ys = [y for _, y in points_or_paths]
    if not xs:
        return set()
    x0, y0 = min(xs), min(ys)
    span = max(max(xs) - x0, max(ys) - y0) or 1.0
    cell = lambda x, y: (min(GRID - 1, int((x - x0) / span * (GRID - 1) + 0.5)), min(GRID - 1, int((y - y0) / span * (GRID - 1) + 0.5)))
    out = set()
    if not is_paths:
        return {cell(x, y) for x, y in points_or_paths}
    for path in points_or_paths:
        for (ax, ay), (bx, by) in zip(path, path[1:]):
            (i0, j0), (i1, j1) = cell(ax, ay), cell(bx, by)
            steps = max(abs(i1 - i0), abs(j1 - j0), 1)
            for k in range(steps + 1):
                out.add((round(i0 + (i1 - i0) * k / steps), round(j0 + (j1 - j0) * k / steps)))
    return out


def missed(a, b):
    if not a:
        return 0.0
    near = lambda c: any((c[0] + dx, c[1] + dy) in b for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return sum(1 for c in a if not near(c)) / len(a)


def main():
    records = json.load(open(sys.argv[1]))
    ours = grid_of(engine_ink(records), True)
    theirs = grid_of(load_pgm(sys.argv[2]), False)
    print(f"{len(ours):8d} {len(theirs):8d} {100 * missed(ours, theirs):9.1f}% {100 * missed(theirs, ours):9.1f}%")


main()
