#!/usr/bin/env python3
"""Writes assets/recipes/dressup.json: the girl's wardrobe (pictures "3/1/...", list icons
"3/2/...", skeletons under "dragonbone/dressup_girl/"), and the show's sparkles. Run from the repository
root after changing it: python3 tools/recipes/dressup.py"""
import json
import math

PAL = ["#ff8fb1", "#7ec8e3", "#ffd166", "#95d5b2", "#c3a6ff", "#ffa07a",
       "#f9c74f", "#6fa8dc", "#e5989b", "#b5e48c", "#f4a3ff", "#90e0ef"]
DARK = "#5a3d5c"
parts, pictures, skeletons = [], [], []


def part(name, ops):
    parts.append({"name": name, "ops": ops})


def P(name, at=(0, 0), scale=1.0, **kw):
    op = {"op": "part", "name": name, "at": list(at), "scale": scale}
    op.update(kw)
    return op


def ell(cx, cy, rx, ry, fill, stroke=DARK, line=4):
    return {"op": "ellipse", "rect": [cx - rx, cy - ry, 2 * rx, 2 * ry], "fill": fill,
            "stroke": stroke, "line": line}


def circ(cx, cy, r, fill, stroke=DARK, line=3):
    return {"op": "circle", "c": [cx, cy], "r": r, "fill": fill, "stroke": stroke, "line": line}


def star(cx, cy, r, fill, stroke=DARK, line=3, inner=0.45, points=5):
    return {"op": "star", "c": [cx, cy], "r": r, "inner": inner, "points": points,
            "fill": fill, "stroke": stroke, "line": line}


def path(d, fill=None, stroke=DARK, line=4):
    op = {"op": "path", "d": d, "stroke": stroke, "line": line}
    if fill:
        op["fill"] = fill
    return op


def heart(cx, cy, s, fill):
    return path(f"M {cx} {cy + 0.9 * s} C {cx - 1.1 * s} {cy + 0.2 * s} {cx - 0.9 * s} {cy - 0.8 * s} "
                f"{cx} {cy - 0.35 * s} C {cx + 0.9 * s} {cy - 0.8 * s} {cx + 1.1 * s} {cy + 0.2 * s} {cx} {cy + 0.9 * s} Z",
                fill, line=3)


def shade(hexc, f):
    c = [int(hexc[i:i + 2], 16) for i in (1, 3, 5)]
    c = [max(0, min(255, int(v * f))) for v in c]
    return "#%02x%02x%02x" % tuple(c)


def picture(file, size, ops):
    pictures.append({"file": file, "size": list(size), "ops": ops})


def numbered_picture(prefix, n, size, partname):
    picture(f"{prefix}{n}.png", size, [P(partname, (size[0] / 2, size[1] / 2))])


def skeleton(prefix, n, size, partname, motion, extra=()):
    """An armature of one drawing that moves as `motion` says, with optional sparkles."""
    base = prefix.rsplit("/", 1)[1]
    name = f"{base}{n}"
    sk_parts = [{"name": "item", "size": list(size), "ops": [P(partname, (size[0] / 2, size[1] / 2))]}]
    bones = [{"name": "root"}, {"name": "item", "parent": "root", "x": motion.get("px", 0),
                                "y": motion.get("py", 0)}]
    slots = [{"name": "item", "bone": "item", "part": "item", "x": -motion.get("px", 0),
              "y": -motion.get("py", 0)}]
    anim = {"item": {}}
    T = motion.get("frames", 90)
    if "rotate" in motion:
        a = motion["rotate"]
        anim["item"]["rotate"] = [[0, -a], [T // 2, a], [T, -a]]
    if "scale" in motion:
        sx, sy = motion["scale"]
        anim["item"]["scale"] = [[0, 1, 1], [T // 2, sx, sy], [T, 1, 1]]
    if "translate" in motion:
        dx, dy = motion["translate"]
        anim["item"]["translate"] = [[0, 0, 0], [T // 2, dx, dy], [T, 0, 0]]
    for i, (x, y, c) in enumerate(extra):
        sk_parts.append({"name": f"spark{i}", "size": [40, 40],
                         "ops": [star(20, 20, 17, c, "#ffffff", 2, 0.4, 4)]}) if i == 0 else None
        bones.append({"name": f"spark{i}", "parent": "root", "x": x, "y": y})
        slots.append({"name": f"spark{i}", "bone": f"spark{i}", "part": "spark0"})
        off = (i * 17) % T
        anim[f"spark{i}"] = {"scale": [[0, 0.2, 0.2], [(off + T // 3) % T or 1, 1, 1], [T, 0.2, 0.2]],
                             "rotate": [[0, 0], [T, 90]]}
    skeletons.append({"dir": f"{prefix}{n}", "name": name, "parts": sk_parts, "bones": bones,
                      "slots": slots,
                      "animations": [{"name": "animation", "duration": T, "playTimes": 0,
                                      "bones": anim}]})


def icon(prefix, n, partname, size, scale, bg):
    """A list icon: the item on a soft rounded card."""
    picture(f"{prefix}{n}.png", (140, 140), [
        {"op": "rrect", "rect": [4, 4, 132, 132], "r": 26, "fill": bg, "stroke": "#ffffff", "line": 5},
        P(partname, (70, 70), scale)])


HAIR = ["#f6d16b", "#8b5a2b", "#2f2a3a", "#d9541e", "#ff8fc8", "#5aa9e6",
        "#9b6ad6", "#d8dce6", "#f39c42", "#3a2418"]


def hair_parts():
    # Ten styles: 1 long straight, 2 curly, 3 twin tails, 4 wavy, 5 big bun, 6 short bob,
    # 7 side ponytail, 8 braids, 9 pixie with a bow, 10 long with a fringe (the start).
    for n in range(1, 11):
        c = HAIR[n - 1]
        d = shade(c, 0.72)
        lit = shade(c, 0.84)
        if n == 10:  # her own hair, from the character sheet
            c, d, lit = "@girl.hair.base", "@girl.hair.line", "@girl.hair.shade"
        # Back hair in its container (560 x 640, centre = head centre + (0, 60)), y down.
        cx, cy = 280, 260  # the head centre in the back container
        back = []
        if n in (1, 10):
            back = [path(f"M {cx-200} {cy-40} C {cx-240} {cy+200} {cx-220} {cy+330} {cx-160} {cy+360} "
                         f"L {cx+160} {cy+360} C {cx+220} {cy+330} {cx+240} {cy+200} {cx+200} {cy-40} Z", c, d, 5)]
        elif n == 2:
            for i in range(9):
                a = math.pi * (0.05 + 0.9 * i / 8)
                back.append(circ(cx - 215 * math.cos(a) * 1.0, cy + 40 + 250 * math.sin(a) * 0.9, 70, c, d, 4))
        elif n == 3:
            back = [ell(cx - 215, cy + 150, 70, 190, c, d, 5), ell(cx + 215, cy + 150, 70, 190, c, d, 5),
                    circ(cx - 180, cy - 30, 26, "#ff6fa3"), circ(cx + 180, cy - 30, 26, "#ff6fa3")]
        elif n == 4:
            back = [path(f"M {cx-200} {cy-40} Q {cx-270} {cy+60} {cx-210} {cy+140} Q {cx-260} {cy+230} {cx-200} {cy+330} "
                         f"L {cx+200} {cy+330} Q {cx+260} {cy+230} {cx+210} {cy+140} Q {cx+270} {cy+60} {cx+200} {cy-40} Z", c, d, 5)]
        elif n == 5:
            back = [circ(cx, cy - 230, 110, c, d, 5), ell(cx, cy - 150, 60, 26, "#ff8fb1")]
        elif n == 8:
            for side in (-1, 1):
                for i in range(5):
                    back.append(ell(cx + side * 190, cy + 80 + i * 58, 42, 36, c, d, 4))
                back.append(circ(cx + side * 190, cy + 380, 16, "#7ec8e3"))
        for op in back:
            if op.get("fill") == c:
                op["shade"] = lit
        part(f"dress/toufa_hou{n}", [{"op": "group", "translate": [-280, -320], "ops": back}])
        # Front hair in its container (460 x 440, centre = head centre - (0, 60)).
        fx, fy = 230, 280  # head centre
        front = [path(f"M {fx-192} {fy+10} C {fx-210} {fy-270} {fx+210} {fy-270} {fx+192} {fy+10} "
                      f"C {fx+150} {fy-70} {fx+60} {fy-110} {fx} {fy-100} C {fx-60} {fy-110} {fx-150} {fy-70} {fx-190} {fy+10} Z", c, d, 5)]
        fringe = {
            1: f"M {fx-170} {fy-60} Q {fx-80} {fy-40} {fx} {fy-110} Q {fx+80} {fy-40} {fx+170} {fy-60}",
            2: f"M {fx-170} {fy-50} Q {fx-120} {fy-10} {fx-90} {fy-90} Q {fx-40} {fy-20} {fx} {fy-100} Q {fx+40} {fy-20} {fx+90} {fy-90} Q {fx+120} {fy-10} {fx+170} {fy-50}",
            3: f"M {fx-170} {fy-60} L {fx-110} {fy-40} L {fx-60} {fy-90} L {fx} {fy-40} L {fx+60} {fy-90} L {fx+110} {fy-40} L {fx+170} {fy-60}",
            4: f"M {fx-175} {fy-40} Q {fx-60} {fy-40} {fx+40} {fy-120} Q {fx+120} {fy-50} {fx+175} {fy-40}",
            5: f"M {fx-170} {fy-70} Q {fx} {fy-30} {fx+170} {fy-70}",
            6: f"M {fx-185} {fy+40} Q {fx-150} {fy-60} {fx-40} {fy-60} Q {fx+60} {fy-30} {fx+120} {fy-80} Q {fx+180} {fy-40} {fx+185} {fy+40}",
            7: f"M {fx-170} {fy-60} Q {fx+40} {fy-20} {fx+170} {fy-90}",
            8: f"M {fx-170} {fy-60} Q {fx-85} {fy-30} {fx} {fy-100} Q {fx+85} {fy-30} {fx+170} {fy-60}",
            9: f"M {fx-180} {fy-20} L {fx-120} {fy-70} L {fx-60} {fy-40} L {fx} {fy-80} L {fx+60} {fy-40} L {fx+120} {fy-70} L {fx+180} {fy-20}",
            10: f"M {fx-170} {fy-50} Q {fx-90} {fy-30} {fx-40} {fy-100} Q {fx} {fy-40} {fx+40} {fy-100} Q {fx+90} {fy-30} {fx+170} {fy-50}",
        }[n]
        sx0, sy0 = fringe.split()[1:3]
        front.append(path(fringe + f" C {fx+150} {fy-230} {fx-150} {fy-230} {sx0} {sy0} Z", c, d, 5))
        if n == 6:
            front += [ell(fx - 185, fy + 60, 40, 110, c, d, 5), ell(fx + 185, fy + 60, 40, 110, c, d, 5)]
        if n == 7:
            front += [ell(fx + 230 - 20, fy - 40, 50, 150, c, d, 5), circ(fx + 190, fy - 160, 24, "#ffd166")]
        if n == 9:
            front += [path(f"M {fx+60} {fy-170} L {fx+150} {fy-210} L {fx+150} {fy-130} Z M {fx+60} {fy-170} L {fx-30} {fy-210} L {fx-30} {fy-130} Z", "#ff5d8f", DARK, 4),
                      circ(fx + 60, fy - 170, 18, "#ff5d8f")]
        if n == 4:
            front += [ell(fx - 200, fy + 80, 36, 120, c, d, 5), ell(fx + 200, fy + 80, 36, 120, c, d, 5)]
        for op in front:
            if op.get("fill") == c:
                op["shade"] = lit
        front.append(path(f"M {fx-120} {fy-150} Q {fx-40} {fy-190} {fx+40} {fy-175}", None, "#ffffff88", 8))
        part(f"dress/toufaqian{n}", [{"op": "group", "translate": [-230, -220], "ops": front}])


def limb(d, width):
    """An arm as a rounded stroke: the skin's outline, then the skin, then a soft shade line."""
    return [path(d, None, "@girl.skin.line", width + 8), path(d, None, "@girl.skin.lit", width)]


def hand(cx, cy, flip=1):
    """A small mitten hand with a thumb, seen from the front."""
    return [{"op": "ellipse", "rect": [cx - 24, cy - 22, 48, 46], "fill": "@girl.skin.lit",
             "shade": "@girl.skin.shade", "stroke": "@girl.skin.line", "line": 4},
            {"op": "ellipse", "rect": [cx + flip * 12 - 9, cy - 26, 18, 26], "fill": "@girl.skin.lit",
             "stroke": "@girl.skin.line", "line": 4},
            path(f"M {cx - 10} {cy + 8} L {cx - 10} {cy + 18} M {cx + 2} {cy + 10} L {cx + 2} {cy + 20}",
                 None, "@girl.skin.line", 3)]


def body_parts():
    # The body in G space (y down, face centre 0,0): neck, rounded shoulders, a short-sleeved
    # top that follows her waist, one arm down holding what she carries at (-200, 440), the
    # other bent with its hand on her hip.
    top, top_d, top_s = "#fff6f0", "#d8c8c0", "#eadcd6"
    left = "M -116 254 Q -176 284 -188 344 Q -198 394 -200 426"
    right = "M 116 254 Q 186 280 202 336 Q 212 388 150 420"
    part("dress/body", [
        {"op": "rrect", "rect": [-34, 150, 68, 96], "r": 22, "fill": "@girl.skin.lit",
         "shade": "@girl.skin.shade", "stroke": "@girl.skin.line", "line": 4},
        {"op": "ellipse", "rect": [-34, 214, 68, 22], "fill": "@girl.skin.shade/90"},
        *limb(left, 38), *limb(right, 38),
        path("M -184 356 Q -192 390 -194 416", None, "@girl.skin.shade", 10),
        path("M 196 352 Q 198 380 176 402", None, "@girl.skin.shade", 10),
        {"op": "path", "d": "M -64 228 Q -118 230 -134 262 Q -146 302 -114 334 Q -96 372 -100 434 "
                            "L 100 434 Q 96 372 114 334 Q 146 302 134 262 Q 118 230 64 228 "
                            "Q 0 276 -64 228 Z",
         "fill": top, "shade": top_s, "stroke": top_d, "line": 4},
        path("M -80 380 Q 0 396 80 380", None, top_s, 6),
        {"op": "ellipse", "rect": [-166, 236, 74, 60], "fill": top, "shade": top_s, "stroke": top_d, "line": 4},
        {"op": "ellipse", "rect": [92, 236, 74, 60], "fill": top, "shade": top_s, "stroke": top_d, "line": 4},
        path("M -150 258 Q -130 248 -110 258 M 110 258 Q 130 248 150 258", None, "#ffffff", 5),
        *hand(-200, 440, 1), *hand(148, 420, -1),
    ])


def tail_parts():
    for n in range(1, 9):
        c = PAL[(n * 5) % 12]
        d = shade(c, 0.7)
        if n == 1:  # the sea-blue tail she wears on the home screen
            c, d = "#7ec8e3", shade("#7ec8e3", 0.7)
        body = path("M -124 -190 Q -150 -60 -72 30 Q -32 70 -22 92 L 22 92 Q 32 70 72 30 Q 150 -60 124 -190 Z", c, d, 5)
        body["shade"] = shade(c, 0.8)
        ops = [body]
        for row in range(5):
            for col in range(-3, 4):
                x = col * 40 + (row % 2) * 20
                y = -150 + row * 48
                if abs(x) < 104 - row * 18:
                    ops.append(path(f"M {x-18} {y} Q {x} {y+20} {x+18} {y}", None, shade(c, 0.82), 3))
        ops.append(path("M -70 -150 Q -96 -60 -44 10", None, "#ffffff70", 10))
        fin = {1: "M 0 190 Q -150 170 -170 250 Q -60 230 0 210 Q 60 230 170 250 Q 150 170 0 190 Z",
               2: "M 0 190 L -160 160 L -120 230 L 0 210 L 120 230 L 160 160 Z",
               3: "M 0 190 Q -120 120 -160 230 Q -80 200 0 215 Q 80 200 160 230 Q 120 120 0 190 Z",
               4: "M 0 190 C -100 190 -180 200 -150 250 C -100 230 -40 220 0 210 C 40 220 100 230 150 250 C 180 200 100 190 0 190 Z",
               5: "M 0 195 L -170 230 L -90 200 L -150 170 Z M 0 195 L 170 230 L 90 200 L 150 170 Z",
               6: "M 0 190 Q -170 210 -130 260 Q -60 220 0 215 Q 60 220 130 260 Q 170 210 0 190 Z",
               7: "M 0 190 Q -90 150 -140 200 Q -150 250 -80 240 Q -30 215 0 212 Q 30 215 80 240 Q 150 250 140 200 Q 90 150 0 190 Z",
               8: "M 0 190 L -180 200 L -140 250 L -60 225 L 0 240 L 60 225 L 140 250 L 180 200 Z"}[n]
        fin_op = path(fin, shade(c, 1.15), d, 5)
        fin_op["shade"] = shade(c, 0.9)
        ops.append({"op": "group", "translate": [0, -100], "ops": [fin_op]})
        if n in (3, 6, 8):
            ops += [star(-50, -40, 16, "#ffffff"), star(40, 40, 14, "#ffffff")]
        part(f"dress/yuwei{n}", ops)


def skirt_parts():
    for n in range(1, 9):
        c = PAL[(n * 7 + 1) % 12]
        d = shade(c, 0.7)
        if n == 1:
            ops = [path("M -120 -110 L 120 -110 Q 200 40 210 110 Q 0 140 -210 110 Q -200 40 -120 -110 Z", c, d, 5)]
        elif n == 2:  # tutu
            ops = [path("M -120 -110 L 120 -110 L 220 40 Q 0 80 -220 40 Z", shade(c, 1.1), d, 4),
                   path("M -130 -70 L 130 -70 L 210 90 Q 0 130 -210 90 Z", c, d, 4)]
        elif n == 3:  # pleats
            pts = "M -120 -110 L 120 -110 L 200 110 L -200 110 Z"
            ops = [path(pts, c, d, 5)] + [path(f"M {x*0.6} -110 L {x} 110", None, d, 3) for x in (-150, -90, -30, 30, 90, 150)]
        elif n == 4:  # scallops with dots
            ops = [path("M -120 -110 L 120 -110 L 200 80 L -200 80 Z", c, d, 5)] + \
                  [circ(x, 90, 26, c, d, 4) for x in (-170, -100, -30, 40, 110, 175)] + \
                  [circ(x, y, 9, "#ffffff", "#ffffff", 1) for x, y in ((-80, -40), (0, 10), (80, -40), (-120, 40), (120, 40))]
        elif n == 5:  # ruffles
            ops = [path(f"M {-120-i*30} {-110+i*70} L {120+i*30} {-110+i*70} Q {160+i*30} {-40+i*70} {120+i*30} {-30+i*70} Q 0 {-10+i*70} {-120-i*30} {-30+i*70} Q {-160-i*30} {-40+i*70} {-120-i*30} {-110+i*70} Z",
                        shade(c, 1 - 0.08 * i), d, 4) for i in range(3)]
        elif n == 6:  # tulip
            ops = [path("M -120 -110 Q -240 40 -150 110 Q -40 60 0 120 Q 40 60 150 110 Q 240 40 120 -110 Z", c, d, 5),
                   path("M 0 -110 Q 30 20 0 120", None, d, 3)]
        elif n == 7:  # starry night
            ops = [path("M -120 -110 L 120 -110 Q 210 40 215 110 Q 0 140 -215 110 Q -210 40 -120 -110 Z", "#4a4e9c", "#2c2f66", 5)] + \
                  [star(x, y, 14, "#ffd166", "#ffffff", 2) for x, y in ((-90, -40), (40, -70), (120, 40), (-30, 40), (-150, 80), (70, 90))]
        else:  # stripes
            ops = [path("M -120 -110 L 120 -110 Q 200 40 210 110 Q 0 140 -210 110 Q -200 40 -120 -110 Z", c, d, 5)] + \
                  [path(f"M {-130 - i*18} {-80 + i*50} Q 0 {-60 + i*50} {130 + i*18} {-80 + i*50}", None, "#ffffff", 10) for i in range(4)]
        ops.append({"op": "rrect", "rect": [-125, -125, 250, 30], "r": 12, "fill": shade(c, 0.85), "stroke": d, "line": 4})
        for op in ops:
            if op.get("fill") and op["fill"].startswith("#") and len(op["fill"]) == 7 and op["op"] == "path":
                op.setdefault("shade", shade(op["fill"], 0.82))
        part(f"dress/qunzi{n}", ops)


def dress_parts():
    for n in range(1, 13):
        c = PAL[(n - 1) % 12]
        d = shade(c, 0.68)
        hem = ["Q 0 280 -230 230", "L 170 230 L 120 250 L 60 230 L 0 250 L -60 230 L -120 250 L -170 230 L -230 230",
               "Q 0 300 -230 230"][n % 3]
        sk = f"M -110 20 L 110 20 Q 200 130 230 230 {hem} Q -200 130 -110 20 Z"
        ops = [path(sk, c, d, 5),
               # the bodice follows her: a scooped neck, rounded shoulders, a narrow waist
               path("M -66 -214 Q -118 -212 -132 -182 Q -144 -142 -114 -110 Q -96 -70 -100 30 "
                    "L 100 30 Q 96 -70 114 -110 Q 144 -142 132 -182 Q 118 -212 66 -214 "
                    "Q 0 -168 -66 -214 Z", shade(c, 0.92), d, 5),
               {"op": "rrect", "rect": [-118, 10, 236, 30], "r": 12, "fill": shade(c, 0.75), "stroke": d, "line": 4}]
        deco = n % 6
        if deco == 0:
            ops += [star(x, y, 18, "#ffd166", "#ffffff", 2) for x, y in ((-100, 100), (40, 150), (130, 200), (-40, 200), (0, -120))]
        elif deco == 1:
            ops += [heart(0, -130, 34, "#ff5d8f")] + [circ(x, 150, 10, "#ffffff", "#ffffff", 1) for x in (-150, -75, 0, 75, 150)]
        elif deco == 2:
            ops += [path("M -40 25 L 0 0 L 40 25 L 0 50 Z", "#ff5d8f", DARK, 3), circ(0, 25, 12, "#ffd166")]
            ops += [path(f"M {-180 + i*60} 200 Q {-150 + i*60} 170 {-120 + i*60} 200", None, "#ffffff", 5) for i in range(7)]
        elif deco == 3:
            ops += [ell(x, y, 22, 14, "#ffffff", "#ffffff", 1) for x, y in ((-120, 120), (-40, 170), (60, 110), (140, 190), (0, 60))]
            ops += [path("M -80 -230 Q -110 -280 -40 -250 M 80 -230 Q 110 -280 40 -250", None, d, 6)]
        elif deco == 4:
            ops += [{"op": "group", "translate": [0, -120], "ops": [star(0, 0, 30, "#ffffff", d, 3, 0.5, 6)]}]
            ops += [path(f"M -200 {120+i*40} Q 0 {150+i*40} 200 {120+i*40}", None, shade(c, 1.2), 8) for i in range(3)]
        else:
            ops += [circ(x, -120 + (x % 3) * 10, 14, "#ffffff", d, 2) for x in (-60, -20, 20, 60)]
            ops += [path("M -230 230 Q -120 180 0 230 Q 120 180 230 230", None, "#ffffff", 8)]
        ops += [{"op": "ellipse", "rect": [-168, -210, 76, 60], "fill": shade(c, 1.1), "stroke": d, "line": 4},
                {"op": "ellipse", "rect": [92, -210, 76, 60], "fill": shade(c, 1.1), "stroke": d, "line": 4}]
        for op in ops:
            if op.get("fill") and op["fill"].startswith("#") and len(op["fill"]) == 7 and op["op"] == "path":
                op.setdefault("shade", shade(op["fill"], 0.82))
        part(f"dress/lianyiqun{n}", ops)
    cape = path("M -150 -250 Q -300 0 -280 250 Q -210 226 -140 250 Q -70 226 0 250 Q 70 226 140 250 "
                "Q 210 226 280 250 Q 300 0 150 -250 Z", "#7b2cbf", "#4a1a75", 6)
    cape["shade"] = "#521d8a"
    part("dress/pifeng", [cape] +
         [path(f"M {x * 0.45} -230 Q {x * 0.8} 0 {x} 244", None, "#5e1f9c", 6) for x in (-210, -70, 70, 210)] +
         [star(x, y, 16, "#ffd166", "#ffffff", 2) for x, y in ((-200, 100), (200, 80), (-150, 200), (160, 210))])


def ornament_parts():
    g = "#ffd166"
    toushi = {
        1: [path("M -90 40 L -100 -40 L -50 0 L 0 -60 L 50 0 L 100 -40 L 90 40 Z", g, "#c99a2e", 4), circ(0, 10, 14, "#ff5d8f")],
        2: [path("M -110 50 Q 0 -60 110 50", None, "#c0c8d8", 12), star(0, -5, 32, "#b8e0ff", "#7ea8d0", 3, 0.5, 6)],
        3: [circ(x, 30 - abs(x) * 0.25, 24, PAL[i], DARK, 3) for i, x in enumerate((-100, -50, 0, 50, 100))],
        4: [path("M 0 10 L -90 -40 L -90 60 Z M 0 10 L 90 -40 L 90 60 Z", "#ff5d8f", DARK, 4), circ(0, 10, 20, "#ff8fb1")],
        5: [star(0, 10, 50, "#ffd166", "#c99a2e", 4), circ(0, 10, 10, "#ffffff")],
        6: [path("M -110 50 Q 0 -40 110 50", None, "#ff8fb1", 16), heart(0, -10, 36, "#ff5d8f")],
        7: [path("M -70 40 Q -70 -50 0 -50 Q 70 -50 70 40 Z", "#ffc2d1", DARK, 4)] +
           [path(f"M 0 40 L {x} -40", None, DARK, 3) for x in (-45, -15, 15, 45)],
        8: [circ(x, 40 - 50 * math.cos(x / 130), 12, "#ffffff", "#c0b8c8", 2) for x in range(-110, 111, 22)],
        9: [path("M -20 50 Q -40 -20 10 -60 Q 30 0 -20 50 Z", "#7ec8e3", "#3a7ca5", 4), path("M -20 50 Q 0 -10 10 -60", None, "#3a7ca5", 3),
            path("M 30 50 Q 40 -10 90 -40 Q 80 20 30 50 Z", "#95d5b2", "#4a8c6a", 4)],
        10: [path("M 0 10 Q -90 -80 -100 10 Q -90 80 0 10 Z", "#c3a6ff", DARK, 4), path("M 0 10 Q 90 -80 100 10 Q 90 80 0 10 Z", "#f4a3ff", DARK, 4),
             ell(0, 10, 10, 30, DARK, DARK, 1)],
    }
    for n, ops in toushi.items():
        part(f"dress/toushi{n}", ops)
    for n in range(1, 11):
        c = PAL[(n * 3) % 12]
        one = {
            1: [circ(0, 40, 20, "#fdfcf8", "#c0b8c8", 3)],
            2: [star(0, 40, 24, "#ffd166", "#c99a2e", 3)],
            3: [heart(0, 40, 22, "#ff5d8f")],
            4: [circ(0, 45, 28, None, "#ffd166", 6)],
            5: [path("M 0 10 L 18 45 L 0 80 L -18 45 Z", "#7ec8e3", "#3a7ca5", 3)],
            6: [path("M -22 60 Q 0 10 22 60 Z", "#ffc2d1", DARK, 3)],
            7: [path("M 10 18 Q -40 45 10 72 Q -14 45 10 18 Z", "#fff3b0", "#c99a2e", 3)],
            8: [circ(0, 40, 10, "#ffd166", "#c99a2e", 2)] + [circ(16 * math.cos(a), 40 + 16 * math.sin(a), 10, "#ff8fb1", DARK, 2) for a in (0, 1.26, 2.51, 3.77, 5.03)],
            9: [circ(0, 25, 9, c), circ(0, 50, 11, c), circ(0, 78, 13, c)],
            10: [path("M -14 20 L 14 20 L 20 90 L -20 90 Z", "#e63946", "#9d0208", 3)],
        }[n]
        ops = []
        for side in (-170, 170):
            ops.append(path(f"M {side} -10 L {side} 15", None, "#c99a2e", 3))
            ops.append({"op": "group", "translate": [side, -10], "ops": one})
        part(f"dress/erhuan{n}", ops)
        # The earring alone, for its icon.
        part(f"dress/erhuan_one{n}", [{"op": "group", "translate": [0, -50], "ops": one}])
    for n in range(1, 11):
        c = PAL[(n * 5 + 2) % 12]
        chain = path("M -100 -50 Q 0 40 100 -50", None, "#ffd166" if n % 2 else "#d8dce6", 6)
        pend = {
            1: [heart(0, 30, 26, "#ff5d8f")], 2: [star(0, 30, 28, "#ffd166", "#c99a2e")],
            3: [circ(x, -50 + (1 - (x / 100) ** 2) * 70, 11, "#fdfcf8", "#c0b8c8", 2) for x in range(-90, 91, 20)],
            4: [path("M 0 5 L 25 30 L 0 60 L -25 30 Z", "#7ec8e3", "#3a7ca5", 4)],
            5: [path("M -26 50 Q 0 -10 26 50 Z", "#ffc2d1", DARK, 3)],
            6: [path("M 8 4 Q -44 32 8 60 Q -16 32 8 4 Z", "#fff3b0", "#c99a2e", 3)],
            7: [circ(0, 30, 12, "#ffd166")] + [circ(18 * math.cos(a), 30 + 18 * math.sin(a), 12, c, DARK, 2) for a in (0, 1.26, 2.51, 3.77, 5.03)],
            8: [circ(0, 20, 14, None, "#c99a2e", 5), {"op": "rrect", "rect": [-5, 30, 10, 36], "r": 3, "fill": "#ffd166", "stroke": "#c99a2e", "line": 2}],
            9: [path("M 0 0 Q 28 40 0 60 Q -28 40 0 0 Z", "#90e0ef", "#3a7ca5", 3)],
            10: [path("M 0 30 L -34 10 L -34 50 Z M 0 30 L 34 10 L 34 50 Z", c, DARK, 3), circ(0, 30, 10, c)],
        }[n]
        part(f"dress/xianglian{n}", [chain] + pend)
    held = {
        1: [path("M 0 -20 L 0 120", None, "#c99a2e", 10), star(0, -60, 50, "#ffd166", "#c99a2e", 4)],
        2: [path("M 0 -20 L 0 120", None, "#ff8fb1", 10), heart(0, -60, 48, "#ff5d8f")],
        3: [path("M 0 -10 L 0 120", None, "#4a8c6a", 8)] + [circ(30 * math.cos(a), -50 + 30 * math.sin(a), 22, "#ffc2d1", DARK, 3) for a in (0, 1.26, 2.51, 3.77, 5.03)] + [circ(0, -50, 16, "#ffd166")],
        4: [path("M 0 -20 L 0 120", None, "#d8dce6", 10), path("M 0 -115 L 35 -60 L 0 -5 L -35 -60 Z", "#b8e0ff", "#7ea8d0", 4)],
        5: [path("M 0 60 L -90 -60 Q 0 -120 90 -60 Z", "#ff8fb1", DARK, 4)] + [path(f"M 0 60 L {x} -80", None, DARK, 2) for x in (-50, 0, 50)],
        6: [{"op": "rrect", "rect": [-8, 0, 16, 120], "r": 6, "fill": "#c99a2e", "stroke": DARK, "line": 3}, circ(0, -50, 55, "#c3a6ff", DARK, 5), circ(0, -50, 42, "#e8f6ff", "#ffffff", 2)],
        7: [path("M 0 0 L 0 120", None, "#ffffff", 8), circ(0, -50, 55, "#ff5d8f", DARK, 4), path("M -40 -50 Q -20 -90 0 -50 Q 20 -10 40 -50", None, "#ffffff", 8)],
        8: [path("M -60 40 Q -70 -80 0 -90 Q 70 -80 60 40 Z", "#ffc2d1", DARK, 4)] + [path(f"M 0 40 L {x} -70", None, DARK, 3) for x in (-40, -15, 15, 40)],
        9: [path("M 0 10 Q -8 60 0 120", None, DARK, 3), ell(0, -50, 50, 62, "#7ec8e3", "#3a7ca5", 4), path("M -20 -80 Q -10 -95 5 -90", None, "#ffffff", 6)],
        10: [path("M -10 120 L -20 0 M 10 120 L 20 0 M 0 120 L 0 -10", None, "#4a8c6a", 6)] + [circ(x, y, 22, PAL[i], DARK, 3) for i, (x, y) in enumerate(((-30, -30), (30, -30), (0, -60), (-45, 10), (45, 10)))],
    }
    for n, ops in held.items():
        part(f"dress/shouchi{n}", ops)


hair_parts(); body_parts(); tail_parts(); skirt_parts(); dress_parts(); ornament_parts()

# Wardrobe sizes (the container sizes in "dress.csb" and "show.csb").
HOU, QIAN = (560, 640), (460, 440)
SIZES = {"toushi": (240, 160), "erhuan": (420, 160), "xianglian": (240, 140), "qunzi": (460, 280),
         "lianyiqun": (480, 540), "shouchi": (180, 280), "yuwei": (400, 480)}

for n in range(1, 11):
    if n in (5, 10):
        numbered_picture("3/1/toufaqian", n, QIAN, f"dress/toufaqian{n}")
    else:
        skeleton("dragonbone/dressup_girl/toufaqian", n, QIAN, f"dress/toufaqian{n}", {"scale": [1.0, 1.015], "py": -100, "frames": 100})
    if n in (1, 10):
        numbered_picture("3/1/toufa_hou", n, HOU, f"dress/toufa_hou{n}")
    elif n in (2, 3, 4, 5, 8):
        skeleton("dragonbone/dressup_girl/toufa_hou", n, HOU, f"dress/toufa_hou{n}", {"scale": [1.02, 1.0], "py": -200, "frames": 110})
    for kind in ("toushi", "erhuan", "xianglian", "shouchi"):
        numbered_picture(f"3/1/{kind}", n, SIZES[kind], f"dress/{kind}{n}")
for n in range(1, 13):
    if n in (5, 9):
        numbered_picture("3/1/LIANYIQUN", n, SIZES["lianyiqun"], f"dress/lianyiqun{n}")
    else:
        skeleton("dragonbone/dressup_girl/LIANYIQUN", n, SIZES["lianyiqun"], f"dress/lianyiqun{n}",
                 {"translate": [0, 4], "py": -230, "frames": 80},
                 [(-120, 80, "#ffffff"), (110, 150, "#ffffff"), (0, 210, "#ffffff"), (-60, -100, "#ffffff")])
for n in range(1, 9):
    if n in (1, 2, 5, 6, 7, 8):
        skeleton("dragonbone/dressup_girl/qunzi", n, SIZES["qunzi"], f"dress/qunzi{n}", {"scale": [1.05, 0.98], "py": -110, "frames": 70})
    else:
        numbered_picture("3/1/qunzi", n, SIZES["qunzi"], f"dress/qunzi{n}")
    skeleton("dragonbone/dressup_girl/yuwei", n, SIZES["yuwei"], f"dress/yuwei{n}", {"scale": [1.04, 1.0], "py": -190, "frames": 90})
picture("3/1/pifeng.png", (600, 540), [P("dress/pifeng", (300, 270))])
picture("3/1/body.png", (460, 300), [P("dress/body", (230, -180))])
picture("3/1/face.png", (360, 400), [P("girl/face", (180, 200)), P("girl/eyes_open", (180, 190)), P("girl/brows", (180, 190))])

# List icons.
ICONS = [("toufa_ui", 10, "dress/toufaqian", 0.28, (0, 20)), ("toushi_ui", 10, "dress/toushi", 0.5, (0, 0)),
         ("xianlian_ui", 10, "dress/xianglian", 0.55, (0, -5)), ("erhuan_ui", 10, "dress/erhuan_one", 1.1, (0, 0)),
         ("qunzi_ui", 8, "dress/qunzi", 0.27, (0, 0)), ("lianyi_ui", 12, "dress/lianyiqun", 0.22, (0, 0)),
         ("yuwei_ui", 8, "dress/yuwei", 0.24, (0, -6)), ("shouchi_ui", 10, "dress/shouchi", 0.45, (0, 0))]
for prefix, count, pname, scale, off in ICONS:
    for n in range(1, count + 1):
        ops = [{"op": "rrect", "rect": [4, 4, 132, 132], "r": 26, "fill": "#fff4fa", "stroke": "#ffb3d1", "line": 5}]
        if prefix == "toufa_ui":
            ops.append(P(f"dress/toufa_hou{n}", (70, 70 + 60 * scale + 60 * scale), scale))
            ops.append(P("girl/face", (70, 70 + 60 * scale), scale))
        ops.append(P(f"{pname}{n}", (70 + off[0], 70 + off[1]), scale))
        picture(f"3/2/{prefix}{n}.png", (140, 140), ops)

particles = []
for i, (cols, kind) in enumerate(((("#ffd166ff", "#ff8fb100"), 5), (("#c3a6ffff", "#7ec8e300"), 4)), 1):
    particles.append({"file": f"particle/zhanshi{i}.plist", "_": "A burst of stars over the show.",
                      "texture": {"file": f"particle/zhanshi{i}.png", "size": [48, 48],
                                  "ops": [{"op": "star", "c": [24, 25], "r": 21, "inner": 0.45 if kind == 5 else 0.35, "points": kind,
                                           "fill": "#ffffff", "stroke": "#ffffffaa", "line": 2}]},
                      "params": {"duration": 0.6, "emissionRate": 80, "maxParticles": 60, "particleLifespan": 1.2,
                                 "particleLifespanVariance": 0.3, "angle": 90, "angleVariance": 180, "speed": 220,
                                 "speedVariance": 60, "gravityy": -120, "startParticleSize": 40, "startParticleSizeVariance": 12,
                                 "finishParticleSize": 8, "rotationStart": 0, "rotationStartVariance": 180, "rotationEnd": 180,
                                 "rotationEndVariance": 90, "startColor": cols[0], "finishColor": cols[1]}})
out = {"_": "The girl's wardrobe for the dress-up and show screens, "
            "and the show's sparkles. Written by tools/recipes/dressup.py.",
       "parts": parts, "pictures": pictures, "skeletons": skeletons, "particles": particles}
with open("assets/recipes/dressup.json", "w") as f:
    json.dump(out, f, indent=1)
print(len(parts), "parts", len(pictures), "pictures", len(skeletons), "skeletons")

# ---- the tray's category buttons and the layouts -------------------------------------------
BUTTONS = [("toufa", "dress/toufaqian1", 0.26, (0, 24)), ("toushi", "dress/toushi1", 0.5, (0, 0)),
           ("xianglian", "dress/xianglian2", 0.6, (0, -6)), ("erhuan", "dress/erhuan_one3", 1.2, (0, 0)),
           ("qunzi", "dress/qunzi2", 0.27, (0, 0)), ("lianyiqun", "dress/lianyiqun1", 0.22, (0, 0)),
           ("weiba", "dress/yuwei1", 0.24, (0, -6)), ("shouchi", "dress/shouchi1", 0.45, (0, 0))]
extra = []
for i, (name, pname, scale, off) in enumerate(BUTTONS):
    c = PAL[(i * 2) % 12]
    extra.append({"file": f"3/2/btn_{name}.png", "size": [150, 150], "ops": [
        {"op": "circle", "c": [75, 75], "r": 70, "fill": c, "stroke": "#ffffff", "line": 6},
        {"op": "circle", "c": [75, 75], "r": 56, "fill": "#ffffffd0"},
        {"op": "part", "name": pname, "at": [75 + off[0], 75 + off[1]], "scale": scale}]})
extra.append({"file": "3/2/tray_bg.png", "size": [768, 200], "ops": [
    {"op": "rrect", "rect": [6, 6, 756, 188], "r": 40, "fill": "#ffffffc8", "stroke": "#ffb3d1", "line": 6}]})
out["pictures"] += extra
with open("assets/recipes/dressup.json", "w") as f:
    json.dump(out, f, indent=1)


def node(name, pos, size, children=(), kind="node", **kw):
    n = {"type": kind, "name": name, "position": list(pos)}
    if size:
        n["size"] = list(size)
    n.update(kw)
    if children:
        n["children"] = list(children)
    return n


def sprite(name, file, pos, **kw):
    n = {"type": "sprite", "name": name, "file": file, "position": list(pos)}
    n.update(kw)
    return n


def layout(file, note, root, design=(768, 1024)):
    with open(f"assets/layouts/{file}", "w") as f:
        json.dump({"format": "lumo-layout", "version": 1, "design": list(design), "_": note,
                   "root": root}, f, indent=1)


# The girl in her own space (face centre at 0, 0, y down) -> her node (560 x 1100, y up).
GW, GH, GBOTTOM = 560, 1100, 830


def g(gx, gy):
    return (280 + gx, GBOTTOM - gy)


def box(name, gc, size, children=()):
    x, y = g(*gc)
    return node(name, (x - size[0] / 2, y - size[1] / 2), size, children)


def girl(scale, pos, face_file="3/1/face.png"):
    kids = [
        box("weiba", (0, 620), SIZES["yuwei"]),
        box("toufa_hou", (0, 60), HOU),
        box("lianyiqun_hou", (0, 430), (600, 540), [sprite("pifeng", "3/1/pifeng.png", (300, 270))]),
        sprite("body", "3/1/body.png", g(0, 320)),
        box("qunzi", (0, 545), SIZES["qunzi"]),
        box("lianyiqun", (0, 445), SIZES["lianyiqun"]),
        box("xianglian", (0, 270), SIZES["xianglian"]),
        box("face", (0, 0), (360, 400), [sprite("face_pic", face_file, (180, 200))]),
        box("erhuan", (0, 50), SIZES["erhuan"]),
        box("toufa_qian", (0, -60), QIAN),
        box("toushi", (0, -235), SIZES["toushi"]),
        box("shouchi", (-200, 380), SIZES["shouchi"]),
    ]
    return node("girl", (pos[0] + GW * scale / 2, pos[1] + GH * scale / 2), (GW, GH), kids, scale=scale, anchor=[0.5, 0.5])


def prince(scale, pos):
    """The prince as his dress-up screen lays him out, in a box that a tap can hit."""
    with open("assets/layouts/prince_dress.csb") as f:
        src = json.load(f)["root"]
    him = next(c for c in src["children"] if c["name"] == "prince")
    W, H, OX, OY = 600, 1120, 300, 560
    kids = []
    for c in him["children"]:
        c = dict(c)
        x, y = c.get("position", [0, 0])
        c["position"] = [x + OX, y + OY]
        kids.append(c)
    return node("prince", (pos[0] + W * scale / 2, pos[1] + H * scale / 2), (W, H), kids,
                scale=scale, anchor=[0.5, 0.5])


layout("dress.csb", "The girl's dress-up: the girl with every wardrobe container, left of the item list.",
       node("dress", (0, 0), (768, 1024), [girl(0.68, (290 - 280 * 0.68, 190))]))
layout("show.csb", "The show: the girl and the prince side by side.",
       node("show", (0, 0), (768, 1024), [prince(0.62, (560 - 280 * 0.62, 120)), girl(0.62, (215 - 280 * 0.62, 120))]))

pages = [BUTTONS[:4], BUTTONS[4:]]
tool = []
for p, group in enumerate(pages, 1):
    tool.append(node(f"tool{p}", ((p - 1) * 768, 0), None,
                     [sprite(name, f"3/2/btn_{name}.png", (114 + i * 180, 100), tag=i + 1)
                      for i, (name, *_rest) in enumerate(group)]))
layout("dress_ui.csb", "The dress-up tray: eight category buttons on two pages.",
       node("dress_ui", (0, 0), (768, 200), [sprite("bg", "3/2/tray_bg.png", (384, 100)),
                                              node("tool", (0, 0), None, tool)]))
