#!/usr/bin/env python3
"""Writes assets/recipes/stepend.json: the four balloons that rise when a step is finished
("stepend/qiu1.png" to "qiu4.png"). Each is a shiny balloon of its own colour with its own
motif (heart, star, dots, crown), a knot and a curly string, so the four tell apart at a
glance. The step end shows them at twice the small scale. Run from the repository root after
changing it: python3 tools/recipes/stepend.py"""
import json

W, H = 84, 148          # the picture
CX = W / 2
TOP, MID, TIP = 4, 46, 100   # balloon top, widest row, bottom tip
HALF = 38                    # half the widest row

# colour, rim, motif
BALLOONS = [
    ("#ff7aa8", "#c2416f", "heart"),
    ("#6cc4f0", "#2f7fb0", "star"),
    ("#ffd34e", "#c08f12", "dots"),
    ("#9fe08a", "#4f9a3c", "crown"),
]


def body_path():
    l, r = CX - HALF, CX + HALF
    return (f"M {CX} {TOP} C {CX + 30} {TOP} {r} {TOP + 20} {r} {MID} "
            f"C {r} {MID + 26} {CX + 20} {TIP - 10} {CX} {TIP} "
            f"C {CX - 20} {TIP - 10} {l} {MID + 26} {l} {MID} "
            f"C {l} {TOP + 20} {CX - 30} {TOP} {CX} {TOP} Z")


def heart(cx, cy, s, fill):
    return {"op": "path", "fill": fill, "stroke": "#ffffff", "line": 3,
            "d": f"M {cx} {cy + 0.9 * s} C {cx - 1.1 * s} {cy + 0.2 * s} {cx - 0.9 * s} {cy - 0.8 * s} "
                 f"{cx} {cy - 0.35 * s} C {cx + 0.9 * s} {cy - 0.8 * s} {cx + 1.1 * s} {cy + 0.2 * s} "
                 f"{cx} {cy + 0.9 * s} Z"}


def motif(kind, rim):
    y = MID + 6
    if kind == "heart":
        return [heart(CX, y, 16, "#ffffff")]
    if kind == "star":
        return [{"op": "star", "c": [CX, y], "r": 19, "inner": 0.45, "points": 5,
                 "fill": "#ffffff", "stroke": rim, "line": 2}]
    if kind == "dots":
        dots = [(CX, y), (CX - 20, y - 18), (CX + 20, y - 18), (CX - 18, y + 20),
                (CX + 18, y + 20), (CX, y - 32)]
        return [{"op": "circle", "c": [x, yy], "r": 6, "fill": "#ffffff"} for x, yy in dots]
    if kind == "crown":
        b, t = y + 12, y - 14
        pts = [[CX - 20, b], [CX - 20, t], [CX - 10, y - 2], [CX, t - 6], [CX + 10, y - 2],
               [CX + 20, t], [CX + 20, b]]
        return [{"op": "poly", "pts": pts, "fill": "#ffffff", "stroke": rim, "line": 2},
                {"op": "circle", "c": [CX, y + 4], "r": 4, "fill": rim}]
    raise ValueError(kind)


def balloon(n, colour, rim, kind):
    ops = [
        # the string, curling down from the knot
        {"op": "path", "d": f"M {CX} {TIP + 6} C {CX - 9} {TIP + 16} {CX + 9} {TIP + 26} {CX} {TIP + 34} "
                            f"C {CX - 7} {TIP + 40} {CX + 5} {TIP + 44} {CX} {H - 2}",
         "stroke": "#7a6a80", "line": 2.5},
        # the knot under the tip
        {"op": "path", "d": f"M {CX} {TIP - 2} L {CX - 7} {TIP + 8} L {CX + 7} {TIP + 8} Z",
         "fill": rim, "stroke": rim, "line": 2},
        {"op": "path", "d": body_path(), "fill": colour, "stroke": rim, "line": 3},
        # a soft glow in the upper left and a bright glint on it
        {"op": "group", "translate": [CX - 14, MID - 18], "sx": 0.8, "sy": 1.1,
         "ops": [{"op": "radial", "c": [0, 0], "r": 26, "inner": "#ffffffa0", "outer": "#ffffff00"}]},
    ] + motif(kind, rim) + [
        {"op": "ellipse", "rect": [CX - 26, TOP + 12, 12, 22], "fill": "#ffffffd0"},
    ]
    return {"file": f"stepend/qiu{n}.png", "size": [W, H],
            "_": f"Balloon {n} of the step end: {kind} on {colour}.", "ops": ops}


recipe = {
    "_": "The balloons of a finished step. Written by tools/recipes/stepend.py.",
    "pictures": [balloon(n, c, r, k) for n, (c, r, k) in enumerate(BALLOONS, 1)],
}

with open("assets/recipes/stepend.json", "w") as f:
    json.dump(recipe, f, indent=1)
    f.write("\n")
