#!/usr/bin/env python3
"""Writes the decks of the API reference case (api-reference-case.md of the shared
validation folder, summarised in the technical manual): a 0.6 m steel pipe, 20 m long, in
10 m of clay over 10 m of sand, with user t-z curves at the middle of each of 80
increments and the API tip curve as a user Q-w curve.

    make_reference_decks.py          (writes api-reference-case-sand-0.1in.vt4d and -1in)
"""

import math

D, L, NINC = 0.6, 20.0, 80
EA = 7.6529e6
GAMMA = 9.0
TIP_AREA = 0.28274


def clay_friction(depth):
    su, sv = 20.0, GAMMA * depth
    psi = su / sv
    alpha = 0.5 * psi ** -0.5 if psi <= 1 else 0.5 * psi ** -0.25
    return min(alpha, 1.0) * su


def sand_friction(depth):
    return min(0.8 * GAMMA * depth * math.tan(math.radians(30)), 95.7)


def curve(depth, sand_peak):
    if depth < 10:
        f, zp = clay_friction(depth), 0.01 * D
        shape = [(0.16, 0.30), (0.31, 0.50), (0.57, 0.75), (0.80, 0.90), (1.0, 1.0), (2.0, 0.9)]
        return [(0.0, 0.0)] + [(r * f, g * zp) for g, r in shape] + [(0.9 * f, 10.0)]
    f = sand_friction(depth)
    return [(0.0, 0.0), (f, sand_peak), (f, 10.0)]


def deck(sand_peak, title):
    qp = 40 * GAMMA * L * TIP_AREA  # 7200 kPa on the tip
    qz = [(0, 0), (0.002, 0.25), (0.013, 0.50), (0.042, 0.75), (0.073, 0.90), (0.10, 1.0)]
    lines = [title, "%d 1 2" % NINC, "2 2 ", str(NINC)]
    for k in range(NINC):
        depth = (k + 0.5) * L / NINC
        pts = curve(depth, sand_peak)
        lines.append("%d %.6g %d" % (k + 1, depth, len(pts)))
        lines += ["%.8g %.8g" % p for p in pts]
    lines.append(str(len(qz) + 1))
    lines += ["%.8g %.8g" % (r * qp, f * D) for f, r in qz] + ["%.8g 10" % qp]
    lines += ["2", "%.6g 0" % EA, "%.6g %g" % (EA, L)]
    lines.append("1E-7 %g 0 %g %g" % (L, D, TIP_AREA))
    # 50 tip movements from 0.01 mm to 115 mm, evenly in their logarithm.
    moves = [1e-5 * (0.115 / 1e-5) ** (i / 49) for i in range(50)]
    lines += ["50"] + ["%.6g" % w for w in moves]
    lines += [" 0", " 0", " 0", " 0"]
    return "\r\n".join(lines) + "\r\n"


if __name__ == "__main__":
    for name, peak in (("0.1in", 0.00254), ("1in", 0.0254)):
        with open("api-reference-case-sand-%s.vt4d" % name, "w", newline="") as f:
            f.write(deck(peak, "API reference case, sand t-z peak %s" % name.replace("in", " in")))
