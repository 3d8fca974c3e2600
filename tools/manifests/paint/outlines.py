# One piece of tools/manifests/paint.py (run that from the repository root).
import json, math

INK = "#2E2A33"
LW = 12.5

def r(v): 
    v = round(v, 1)
    return int(v) if v == int(v) else v

def fmt(*vals): return " ".join(str(r(v)) for v in vals)

def S(op):  # stroke style
    op["stroke"] = "$ink"; op["lineWidth"] = "$w"; return op

def path(d): return S({"op": "path", "d": d})
def circle(cx, cy, rr): return S({"op": "circle", "cx": r(cx), "cy": r(cy), "r": r(rr)})
def dot(cx, cy, rr): return {"op": "circle", "cx": r(cx), "cy": r(cy), "r": r(rr), "fill": "$ink"}
def ellipse(cx, cy, rx, ry, rot=0):
    o = {"op": "ellipse", "cx": r(cx), "cy": r(cy), "rx": r(rx), "ry": r(ry)}
    if rot: o["rotate"] = rot
    return S(o)
def rect(x, y, w, h, rr=0):
    o = {"op": "rect", "x": r(x), "y": r(y), "w": r(w), "h": r(h)}
    if rr: o["r"] = rr
    return S(o)
def line(*pts): return S({"op": "line", "points": [[r(x), r(y)] for x, y in pts]})
def poly(*pts): return S({"op": "poly", "points": [[r(x), r(y)] for x, y in pts]})
def star(cx, cy, rr, inner=0.45, rot=0, n=5):
    o = {"op": "star", "cx": r(cx), "cy": r(cy), "r": r(rr), "inner": inner}
    if rot: o["rotate"] = rot
    if n != 5: o["points"] = n
    return S(o)
def arc(cx, cy, rr, a, b): return S({"op": "arc", "cx": r(cx), "cy": r(cy), "r": r(rr), "from": a, "to": b})

def polyd(pts, closed=False):
    d = "M " + fmt(*pts[0]) + "".join(" L " + fmt(*p) for p in pts[1:])
    return d + (" Z" if closed else "")

def bez(p0, p1, p2, p3, n=60):
    out = []
    for i in range(n + 1):
        t = i / n; u = 1 - t
        out.append((u**3*p0[0] + 3*u*u*t*p1[0] + 3*u*t*t*p2[0] + t**3*p3[0],
                    u**3*p0[1] + 3*u*u*t*p1[1] + 3*u*t*t*p2[1] + t**3*p3[1]))
    return out

def on_circle(cx, cy, rr, deg):
    a = math.radians(deg); return (cx + rr*math.cos(a), cy + rr*math.sin(a))

def x_at_y(pts, y, pick=min):
    xs = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if (y0 - y) * (y1 - y) <= 0 and y0 != y1:
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    return pick(xs)

def y_at_x(pts, x, pick=max):
    ys = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if (x0 - x) * (x1 - x) <= 0 and x0 != x1:
            ys.append(y0 + (x - x0) * (y1 - y0) / (x1 - x0))
    return pick(ys)

def sides(centre, half):
    """The two offset lines, half apart either way, along a centre polyline."""
    left, right = [], []
    n = len(centre)
    for i, (x, y) in enumerate(centre):
        a = centre[max(i - 1, 0)]; b = centre[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]; L = math.hypot(dx, dy)
        nx, ny = -dy / L, dx / L
        left.append((x + nx*half, y + ny*half)); right.append((x - nx*half, y - ny*half))
    return left, right

def round_end(c, side, half):
    """The half circle round an end point c, from the side point towards the other side."""
    a0 = math.atan2(side[1] - c[1], side[0] - c[0])
    return [(c[0] + half*math.cos(a0 - math.pi*k/12), c[1] + half*math.sin(a0 - math.pi*k/12)) for k in range(1, 12)]

def tube(centre, half):
    """A closed outline around a centre polyline, with round ends."""
    left, right = sides(centre, half)
    return polyd(left + round_end(centre[-1], left[-1], half) + right[::-1] + round_end(centre[0], right[0], half),
                 True)

def open_tube(centre, half):
    """Two sides along a centre polyline joined by a round end at its last point, open at its first."""
    left, right = sides(centre, half)
    return polyd(left + round_end(centre[-1], left[-1], half) + right[::-1])

def scallop(cx, cy, rx, ry, n, bulge, start=0):
    pts = [(cx + rx*math.cos(start + 2*math.pi*k/n), cy + ry*math.sin(start + 2*math.pi*k/n)) for k in range(n + 1)]
    d = "M " + fmt(*pts[0])
    dense = []
    for a, b in zip(pts, pts[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        c = (cx + (mx - cx)*bulge, cy + (my - cy)*bulge)
        d += " Q " + fmt(*c) + " " + fmt(*b)
        for i in range(21):
            t = i / 20
            dense.append(((1-t)**2*a[0] + 2*(1-t)*t*c[0] + t*t*b[0], (1-t)**2*a[1] + 2*(1-t)*t*c[1] + t*t*b[1]))
    return d + " Z", dense

pictures = {}

# 0: a sleepy crescent moon among stars (also shown on a black board).
def moon():
    O, Ro = (560, 500), 300
    I, Ri = (705, 425), 255
    dx, dy = I[0] - O[0], I[1] - O[1]; dist = math.hypot(dx, dy)
    a = (Ro*Ro - Ri*Ri + dist*dist) / (2*dist); h = math.sqrt(Ro*Ro - a*a)
    mx, my = O[0] + a*dx/dist, O[1] + a*dy/dist
    p1 = (mx + h*dy/dist, my - h*dx/dist); p2 = (mx - h*dy/dist, my + h*dx/dist)
    a1 = math.atan2(p1[1]-O[1], p1[0]-O[0]); a2 = math.atan2(p2[1]-O[1], p2[0]-O[0])
    if a2 < a1: a2 += 2*math.pi
    outer = [(O[0] + Ro*math.cos(a1 + (a2-a1)*k/80 ), O[1] + Ro*math.sin(a1 + (a2-a1)*k/80)) for k in range(81)]
    # outer goes the long way through the left? choose the arc that passes x < O.x
    if min(p[0] for p in outer) > O[0] - Ro + 5:
        a2 -= 2*math.pi
        outer = [(O[0] + Ro*math.cos(a1 + (a2-a1)*k/80), O[1] + Ro*math.sin(a1 + (a2-a1)*k/80)) for k in range(81)]
    b1 = math.atan2(p2[1]-I[1], p2[0]-I[0]); b2 = math.atan2(p1[1]-I[1], p1[0]-I[0])
    inner = [(I[0] + Ri*math.cos(b1 + (b2-b1)*k/80), I[1] + Ri*math.sin(b1 + (b2-b1)*k/80)) for k in range(81)]
    if max(p[0] for p in inner) > I[0]:
        b2 += 2*math.pi if b2 < b1 else -2*math.pi
        inner = [(I[0] + Ri*math.cos(b1 + (b2-b1)*k/80), I[1] + Ri*math.sin(b1 + (b2-b1)*k/80)) for k in range(81)]
    ops = [path(polyd(outer + inner[1:], True)),
           arc(345, 470, 30, 20, 160), arc(375, 575, 50, 30, 140),
           star(900, 255, 80, rot=8), star(985, 520, 50, rot=-10), star(905, 735, 58, rot=15),
           star(730, 555, 40, rot=-5), star(280, 220, 42, rot=12),
           circle(1010, 360, 12), circle(780, 270, 10), circle(990, 680, 10)]
    return ops
pictures[0] = ("A sleepy crescent moon with a closed eye and a smile among five stars.", moon())

# 1: a house with a chimney, windows, a door and two tulips.
def house():
    ops = [line((190, 790), (1060, 790)),
           path("M 360 470 V 790 H 860 V 470"),
           poly((320, 470), (610, 215), (900, 470)),
           path("M 742 331 V 250 H 802 V 384"),
           circle(820, 200, 24), circle(870, 175, 16),
           path("M 560 790 V 690 Q 560 635 610 635 Q 660 635 660 690 V 790"), dot(640, 718, 8),
           rect(410, 540, 110, 100, 10), line((465, 540), (465, 640)), line((410, 590), (520, 590)),
           rect(700, 540, 110, 100, 10), line((755, 540), (755, 640)), line((700, 590), (810, 590)),
           circle(610, 380, 42), line((610, 338), (610, 422)), line((568, 380), (652, 380))]
    for x in (240, 1005):
        ops += [line((x, 715), (x, 790)),
                path(f"M {x-32} 690 L {x-32} 645 L {x-16} 665 L {x} 640 L {x+16} 665 L {x+32} 645 L {x+32} 690 Q {x+32} 718 {x} 718 Q {x-32} 718 {x-32} 690 Z"),
                path(f"M {x} 765 Q {x+30} 735 {x+42} 745 Q {x+30} 770 {x} 765 Z")]
    return ops
pictures[1] = ("A house with a pointed roof, a chimney with smoke, two windows, a round attic window, a door and a tulip on each side.", house())

# 2: a smiling sun with twelve triangle rays.
def sun():
    c = (625, 495)
    ops = [circle(*c, 175)]
    for k in range(12):
        a = 15 + 30*k
        p = on_circle(*c, 205, a - 9); q = on_circle(*c, 205, a + 9); t = on_circle(*c, 312, a)
        ops.append(poly(p, t, q))
    ops += [ellipse(565, 450, 18, 27), ellipse(685, 450, 18, 27),
            arc(625, 505, 80, 25, 155), circle(530, 540, 22), circle(720, 540, 22)]
    return ops
pictures[2] = ("A smiling sun with round cheeks and twelve pointed rays.", sun())

# 3: a flower in a pot.
def flower():
    c = (625, 360)
    pts = []
    for k in range(241):
        th = 2*math.pi*k/240
        rr = 72 + 118*abs(math.sin(4*th))**0.6
        pts.append((c[0] + rr*math.cos(th), c[1] + rr*math.sin(th)))
    ops = [path(polyd(pts, True)), circle(*c, 72), circle(600, 345, 8), circle(650, 345, 8), arc(625, 370, 28, 20, 160),
           line((625, 432), (625, 652)),
           path("M 625 590 Q 700 520 780 560 Q 705 625 625 590 Z"),
           path("M 625 545 Q 550 475 470 515 Q 545 580 625 545 Z"),
           rect(485, 652, 280, 52, 14),
           path("M 508 704 L 545 822 H 705 L 742 704")]
    return ops
pictures[3] = ("A flower with eight round petals and a smiling middle, two leaves on its stem, in a flower pot.", flower())

# 4: a fish with fins, scales and bubbles.
def fish():
    top = [(300, 495), (390, 320), (660, 300), (800, 495)]
    bot = [(800, 495), (660, 690), (390, 670), (300, 495)]
    tb, bb = bez(*top), bez(*bot)
    f1, f2 = tb[27], tb[45]
    g1, g2 = bb[15], bb[30]
    ops = [path(f"M 300 495 C 390 320 660 300 800 495 C 660 690 390 670 300 495 Z"),
           path("M 792 495 L 975 365 Q 935 495 975 625 Z"),
           path(f"M {fmt(*f1)} Q 560 220 {fmt(*f2)}"),
           path(f"M {fmt(*g1)} Q 660 700 {fmt(*g2)}"),
           circle(395, 460, 32), dot(402, 462, 13),
           path("M 305 520 Q 330 530 350 518"),
           path("M 480 395 Q 525 495 480 595"),
           arc(580, 450, 34, 0, 180), arc(650, 450, 34, 0, 180), arc(615, 520, 34, 0, 180), arc(685, 520, 34, 0, 180),
           circle(235, 410, 20), circle(220, 330, 14), circle(248, 265, 10)]
    return ops
pictures[4] = ("A round fish swimming left, with a big eye, top and bottom fins, a tail, scales and three bubbles.", fish())

# 5: a little car.
def car():
    dy = 40
    d = ("M 220 {a} V 560 Q 220 530 250 525 L 380 510 L 470 390 Q 485 370 510 370 H 760 Q 785 370 800 390 "
         "L 880 510 L 1000 525 Q 1030 530 1030 560 V {a} H 960 C 960 560 780 560 780 {a} H 470 C 470 560 290 560 290 {a} Z")
    body = d.format(a=650)
    ops = [{"op": "group", "translate": [0, dy], "ops": [
        path(body),
        path("M 500 505 L 565 415 H 625 V 505 Z"), path("M 655 505 V 415 H 745 L 805 505 Z"),
        line((640, 525), (640, 640)), line((580, 555), (610, 555)), line((670, 555), (700, 555)),
        circle(380, 665, 72), circle(380, 665, 28), circle(870, 665, 72), circle(870, 665, 28),
        circle(995, 575, 18), rect(222, 560, 26, 34, 8)]}]
    return ops
pictures[5] = ("A small car with two windows, two doors, round wheels with hubs and a headlight.", car())

# 6: an apple tree.
def tree():
    d, dense = scallop(625, 405, 300, 215, 12, 1.22, start=math.pi/2 + math.pi/12)
    yl = y_at_x(dense, 585); yr = y_at_x(dense, 665)
    ops = [path(d),
           path(f"M 585 {r(yl)} Q 590 720 565 820 H 685 Q 660 720 665 {r(yr)}"),
           line((300, 820), (950, 820))]
    for x, y in ((520, 340), (730, 320), (640, 470), (450, 480), (800, 470), (610, 250)):
        ops += [circle(x, y, 30), line((x, y - 30), (x + 8, y - 46))]
    ops += [circle(850, 790, 30), line((850, 760), (858, 744)),
            path("M 360 820 Q 365 790 378 780"), path("M 390 820 Q 392 795 404 786"),
            path("M 900 820 Q 895 792 884 782")]
    return ops
pictures[6] = ("An apple tree with a cloud-shaped crown holding six apples, one apple on the grass.", tree())

# 7: a sitting cat.
def cat():
    hc, hr = (560, 370), 130
    l1, l2 = on_circle(*hc, hr, -152), on_circle(*hc, hr, -108)
    r1, r2 = on_circle(*hc, hr, -72), on_circle(*hc, hr, -28)
    b1, b2 = on_circle(*hc, hr, 118), on_circle(*hc, hr, 62)
    side = bez((660, 812), (770, 812), (760, 570), b2, 200)
    sx = x_at_y(side, 745, max)
    tail_c = bez((sx, 745), (870, 800), (920, 690), (870, 600), 30) + bez((870, 600), (850, 560), (880, 520), (915, 540), 12)[1:]
    ops = [circle(*hc, hr),
           path(f"M {fmt(*l1)} L 455 185 L {fmt(*l2)}"), path(f"M {fmt(*r1)} L 665 185 L {fmt(*r2)}"),
           path(f"M {fmt(*on_circle(*hc, hr, -143))} L 468 225 L {fmt(*on_circle(*hc, hr, -118))}"), path(f"M {fmt(*on_circle(*hc, hr, -62))} L 652 225 L {fmt(*on_circle(*hc, hr, -37))}"),
           path(f"M {fmt(*b1)} C 380 570 370 812 480 812 H 660 C 770 812 760 570 {fmt(*b2)}"),
           path(open_tube(tail_c, 22)),
           ellipse(515, 355, 17, 25), ellipse(605, 355, 17, 25),
           poly((545, 400), (575, 400), (560, 418)),
           path("M 560 418 Q 560 445 535 445"), path("M 560 418 Q 560 445 585 445"),
           line((470, 410), (405, 395)), line((470, 425), (400, 430)),
           line((650, 410), (715, 395)), line((650, 425), (720, 430)),
           line((520, 720), (520, 812)), line((600, 720), (600, 812))]
    return ops
pictures[7] = ("A sitting cat with pointed ears, whiskers, front paws and a curled tail.", cat())

# 8: a butterfly.
def butterfly():
    bc, brx, bry = (625, 505), 28, 170
    def bx(y, s): return bc[0] + s*brx*math.sqrt(max(0, 1 - ((y - bc[1]) / bry)**2))
    ops = [ellipse(*bc, brx, bry), circle(625, 295, 38), dot(610, 292, 6), dot(640, 292, 6), arc(625, 300, 16, 30, 150),
           path("M 608 261 Q 575 195 535 190"), circle(522, 188, 13),
           path("M 642 261 Q 675 195 715 190"), circle(728, 188, 13)]
    for s in (1, -1):
        X = lambda x: 625 + s*(x - 625)
        ops.append(path(f"M {fmt(bx(440, s), 440)} C {fmt(X(720), 250)} {fmt(X(1010), 185)} {fmt(X(1030), 330)} "
                        f"C {fmt(X(1045), 450)} {fmt(X(860), 525)} {fmt(bx(525, s), 525)}"))
        ops.append(path(f"M {fmt(bx(545, s), 545)} C {fmt(X(890), 525)} {fmt(X(965), 700)} {fmt(X(885), 770)} "
                        f"C {fmt(X(805), 835)} {fmt(X(690), 730)} {fmt(bx(625, s), 625)}"))
        ops += [circle(X(885), 355, 55), circle(X(760), 400, 25), circle(X(820), 665, 38)]
    return ops
pictures[8] = ("A butterfly with four rounded wings dotted with circles, a smiling head and two antennae.", butterfly())

# 9: three balloons tied with a bow.
def balloons():
    ops = []
    bow = (625, 770)
    for cx, cy, rx, ry in ((420, 360, 115, 140), (625, 305, 115, 140), (830, 370, 115, 140)):
        t, b = cy - ry, cy + ry
        ops.append(path(f"M {cx} {t} C {fmt(cx + 1.33*rx, t)} {fmt(cx + 1.1*rx, cy + 0.8*ry)} {cx} {b} "
                        f"C {fmt(cx - 1.1*rx, cy + 0.8*ry)} {fmt(cx - 1.33*rx, t)} {cx} {t} Z"))
        ops.append(poly((cx, b), (cx - 16, b + 22), (cx + 16, b + 22)))
        ops.append(path(f"M {cx - 55} {cy - 70} Q {cx - 70} {cy - 20} {cx - 60} {cy + 20}"))
        ops.append(path(f"M {cx} {b + 22} Q {fmt((cx + bow[0]) / 2 + (cx - bow[0]) * 0.15, (b + bow[1]) / 2)} {bow[0]} {bow[1] - 12}"))
    ops += [path("M 625 770 L 560 735 Q 545 770 560 805 Z"), path("M 625 770 L 690 735 Q 705 770 690 805 Z"),
            circle(625, 770, 14), path("M 615 782 Q 600 805 590 825"), path("M 635 782 Q 650 805 660 825")]
    return ops
pictures[9] = ("Three balloons with shines and knots, their strings tied with a bow.", balloons())

# 10: a sailboat on the waves.
def boat():
    ops = [path("M 320 640 H 935 L 850 752 H 405 Z"),
           line((620, 178), (620, 640)), poly((620, 180), (705, 202), (620, 224)),
           path("M 645 235 Q 840 400 905 612 H 645 Z"), path("M 595 285 Q 470 450 425 612 H 595 Z"),
           circle(505, 695, 18), circle(625, 695, 18), circle(745, 695, 18)]
    d = "M 205 795"
    x = 205
    while x < 1000:
        d += f" Q {x + 30} 770 {x + 60} 795 Q {x + 90} 820 {x + 120} 795"
        x += 120
    ops += [path(d), circle(300, 290, 55)]
    for k in range(8):
        ops.append(line(on_circle(300, 290, 75, 45*k), on_circle(300, 290, 100, 45*k)))
    ops += [path("M 900 300 Q 925 275 950 300 Q 975 275 1000 300"), path("M 960 380 Q 980 360 1000 380 Q 1020 360 1040 380")]
    return ops
pictures[10] = ("A sailboat with two sails, a flag and round portholes on the waves, the sun and two birds in the sky.", boat())

# 11: an apple with a leaf and a worm.
def apple():
    ops = [path("M 625 335 C 560 270 330 280 330 500 C 330 700 500 830 625 770 C 750 830 920 700 920 500 C 920 280 690 270 625 335 Z"),
           path(tube(bez((622, 330), (612, 290), (620, 240), (648, 200), 20), 14)),
           path("M 650 265 Q 730 175 835 205 Q 770 300 650 265 Z"), path("M 665 258 Q 750 225 805 212"),
           path("M 420 440 Q 425 380 475 355"), path("M 405 500 L 405 520")]
    return ops
pictures[11] = ("A big round apple with a stem, a leaf and a shine.", apple())

# 12: a rocket among stars.
def rocket():
    left = bez((625, 185), (530, 255), (490, 380), (510, 620))
    right = bez((625, 185), (720, 255), (760, 380), (740, 620))
    bl = x_at_y(left, 325); br = x_at_y(right, 325, max)
    fl1, fl2 = x_at_y(left, 500), x_at_y(right, 500, max)
    ops = [path("M 625 185 C 720 255 760 380 740 620 H 510 C 490 380 530 255 625 185 Z"),
           path(f"M {fmt(bl, 325)} Q 625 300 {fmt(br, 325)}"),
           circle(625, 430, 58), circle(625, 430, 38),
           path(f"M {fmt(fl1, 500)} Q 445 560 430 700 L 512 625"),
           path(f"M {fmt(fl2, 500)} Q 805 560 820 700 L 738 625"),
           line((625, 620), (625, 690)),
           path("M 555 620 L 570 660 H 680 L 695 620"),
           path("M 582 660 Q 560 740 625 820 Q 690 740 668 660"), path("M 605 662 Q 598 720 625 768 Q 652 720 645 662"),
           star(320, 290, 48, rot=10), star(930, 255, 58, rot=-8), star(900, 600, 36), star(330, 610, 32, rot=20),
           circle(420, 200, 10), circle(860, 430, 10), circle(250, 450, 12), circle(990, 440, 9)]
    return ops
pictures[12] = ("A rocket with a round window, three fins and a flame, flying among stars.", rocket())

# 13: a snowman with a hat.
def snowman():
    ml = on_circle(625, 465, 92, 200); mr = on_circle(625, 465, 92, -20)
    ops = [circle(625, 688, 135), circle(625, 465, 92), circle(625, 305, 70),
           rect(537, 212, 176, 24, 10), rect(577, 163, 96, 49, 6), line((577, 198), (673, 198)),
           dot(600, 292, 9), dot(650, 292, 9), poly((625, 310), (700, 325), (625, 338)),
           arc(625, 318, 38, 40, 140),
           circle(625, 425, 13), circle(625, 470, 13), circle(625, 515, 13),
           line(ml, (420, 385)), line((445, 402), (420, 360)), line((445, 402), (405, 410)),
           line(mr, (830, 385)), line((805, 402), (830, 360)), line((805, 402), (845, 410)),
           line((360, 823), (890, 823))]
    for x, y, s in ((270, 250, 36), (980, 270, 30), (250, 560, 26), (1000, 580, 34), (960, 760, 22)):
        for a in (0, 60, 120):
            ops.append(line(on_circle(x, y, s, a), on_circle(x, y, s, a + 180)))
    return ops
pictures[13] = ("A snowman of three snowballs with a top hat, a carrot nose, buttons and stick arms, among snowflakes.", snowman())

# 14: an ice cream cone with two scoops and a cherry.
def icecream():
    low = bez((430, 470), (405, 300), (845, 300), (820, 470))
    y1 = y_at_x(low, 500, min); y2 = y_at_x(low, 750, min)
    xs = [820 - 390*k/10 for k in range(11)]
    wave = "".join(f" Q {fmt((a + b) / 2, 505)} {fmt(b, 470)}" for a, b in zip(xs, xs[1:]))
    cone_l = lambda t: (470 + 155*t, 485 + 340*t)
    cone_r = lambda t: (780 - 155*t, 485 + 340*t)
    ops = [path("M 430 470 C 405 300 845 300 820 470" + wave),
           path(f"M {fmt(500, y1)} C 470 175 780 175 {fmt(750, y2)}"),
           path("M 470 485 L 625 825 L 780 485"),
           circle(625, 198, 28), path("M 630 170 Q 645 156 680 160")]
    # the waffle: lines along each side of the cone
    for k in (1, 2, 3, 4):
        t0 = k / 5
        p, q = cone_l(t0), cone_r(t0)
        s = (p[1] - 515) / 340
        ops += [line(p, (p[0] + 155*s, 515)), line(q, (q[0] - 155*s, 515))]
    for x, y, a in ((570, 270, 30), (650, 250, -20), (700, 300, 50), (545, 325, -40), (620, 315, 10), (760, 410, -30), (480, 420, 40), (600, 400, 70), (690, 395, -60)):
        ops.append(line(on_circle(x, y, 13, a), on_circle(x, y, 13, a + 180)))
    return ops
pictures[14] = ("An ice cream cone with a waffle pattern, two scoops with sprinkles and a cherry on top.", icecream())

# 15: an umbrella in the rain.
def umbrella():
    d = "M 260 500 C 260 300 420 210 625 210 C 830 210 990 300 990 500"
    xs = [990 - 182.5*k for k in range(5)]
    for a, b in zip(xs, xs[1:]):
        d += f" Q {fmt((a + b) / 2, 445)} {fmt(b, 500)}"
    ops = [path(d + " Z"),
           path("M 625 210 Q 735 300 807.5 500"), line((625, 210), (625, 500)), path("M 625 210 Q 515 300 442.5 500"),
           line((625, 210), (625, 180)), circle(625, 170, 10),
           path("M 625 500 V 745 Q 625 800 578 800 Q 532 800 532 758")]
    for x, y in ((250, 250), (1000, 260), (320, 640), (930, 630), (240, 790), (1010, 790), (800, 760), (430, 760)):
        ops.append(path(f"M {x} {y-28} C {x+6} {y-14} {x+20} {y} {x+20} {y+10} C {x+20} {y+24} {x-20} {y+24} {x-20} {y+10} C {x-20} {y} {x-6} {y-14} {x} {y-28} Z"))
    return ops
pictures[15] = ("An open umbrella with a scalloped edge and a hooked handle, raindrops all around.", umbrella())

# 16: a turtle.
def turtle():
    dome = bez((360, 600), (360, 250), (890, 250), (890, 600), 120)
    hexc, hr = (625, 462), 78
    hexp = [on_circle(*hexc, hr, 30 + 60*k) for k in range(6)]
    ops = [path("M 360 600 C 360 250 890 250 890 600"),
           rect(330, 600, 590, 46, 23),
           poly(*hexp)]
    for k, p in enumerate(hexp):
        ang = math.radians(30 + 60*k)
        if math.sin(ang) > 0.4:  # towards the rim
            ops.append(line(p, (p[0] + math.cos(ang)*150, 600)))
            continue
        best = None
        for s in range(1, 400):
            q = (p[0] + math.cos(ang)*s, p[1] + math.sin(ang)*s)
            yd = y_at_x(dome, q[0], min) if 360 <= q[0] <= 890 else 600
            if q[1] <= yd: best = q; break
        ops.append(line(p, best))
    ops += [path("M 920 612 C 955 600 950 490 1012 490 C 1072 490 1075 580 1022 602 C 995 612 965 630 920 636"),
            dot(1025, 530, 10), path("M 1012 565 Q 1035 578 1055 560"),
            path("M 760 646 V 712 Q 760 740 790 740 H 820 Q 850 740 850 712 V 646"),
            path("M 400 646 V 712 Q 400 740 430 740 H 460 Q 490 740 490 712 V 646"),
            path("M 336 612 L 275 640 L 332 638")]
    return [{"op": "group", "translate": [-25, 20], "ops": ops}]
pictures[16] = ("A turtle with a patterned shell, a smiling head, two legs and a short tail.", turtle())

# 18: an owl on a branch.
def owl():
    ops = [path("M 450 205 L 540 258 Q 625 238 710 258 L 800 205 C 850 320 870 480 850 620 C 830 790 420 790 400 620 C 380 480 400 320 450 205 Z"),
           circle(550, 385, 75), circle(700, 385, 75), dot(565, 390, 28), dot(685, 390, 28),
           poly((600, 450), (650, 450), (625, 500)),
           ellipse(625, 625, 135, 110),
           path("M 400 470 C 330 540 340 650 420 705"), path("M 850 470 C 920 540 910 650 830 705"),
           path(tube([(225 + 8.15*k, 775 + 6*math.sin(k / 10)) for k in range(101)], 22)),
           path("M 300 772 Q 255 700 215 705 Q 235 760 300 772 Z")]
    for x, y in ((580, 570), (670, 570), (625, 620), (580, 670), (670, 670)):
        ops.append(line((x - 20, y - 10), (x, y + 10), (x + 20, y - 10)))
    for x in (560, 690):
        ops.append(path(f"M {x-30} 770 Q {x-20} 735 {x-10} 765 Q {x} 735 {x+10} 765 Q {x+20} 735 {x+30} 770"))
    return ops
pictures[18] = ("A wide-eyed owl with ear tufts, wings and a feathered belly, sitting on a branch.", owl())

# 19: a steam locomotive.
def train():
    ops = [rect(300, 330, 200, 310, 8), rect(280, 295, 240, 38, 14), rect(340, 380, 120, 100, 12),
           path("M 500 460 H 880 Q 910 460 910 490 V 640"),
           path("M 640 460 V 400 L 610 350 H 730 L 700 400 V 460"),
           arc(800, 460, 42, 180, 360),
           circle(700, 300, 28), circle(760, 245, 36), circle(850, 205, 42),
           rect(910, 505, 34, 46, 8),
           rect(280, 640, 700, 40, 12),
           circle(400, 745, 65), circle(400, 745, 18), circle(640, 730, 50), circle(640, 730, 14),
           circle(820, 730, 50), circle(820, 730, 14),
           line((400, 745), (820, 730)),
           line((200, 818), (1050, 818))]
    return ops
pictures[19] = ("A steam locomotive with a cab and window, a funnel puffing smoke, three wheels and a rail.", train())
