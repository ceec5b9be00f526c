"""The load-transfer analysis as the technical manual writes it, in double precision.

An independent reading of the manual's sections (curves, profile lookup, friction angle
from the blow count, tip curves, the solution from the tip up, downdrag, the head-load
search), written from the text alone, so that the validation chapter can set hand results
beside VORTEN's. It also reads VORTEN's input decks and plot-data files.
"""

import math

PI = 3.1416  # as the engine takes it in the side area, Nq and degrees to radians


# ---------------------------------------------------------------------------------------
# Files


class DeckReader:
    """Reads a deck record by record: a record starts on a new line, may run on over
    several lines, and the rest of its last line is ignored."""

    def __init__(self, text):
        self.lines = text.splitlines()
        self.at = 0

    def title(self):
        self.at += 1
        return self.lines[self.at - 1]

    def record(self, count):
        values = []
        while len(values) < count:
            if self.at >= len(self.lines):
                raise ValueError("the deck ends early")
            words = self.lines[self.at].replace(",", " ").split()
            self.at += 1
            values.extend(words[: count - len(values)])
        return [float(v.replace("D", "E").replace("d", "e")) for v in values]

    def integer(self):
        return int(self.record(1)[0])


def read_deck(path):
    with open(path, encoding="latin-1") as f:
        r = DeckReader(f.read())
    d = {"title": r.title()}
    ninc, lso, units = (int(v) for v in r.record(3))
    d.update(ninc=ninc, lso=lso, si=units != 1)
    mtz, mqw = (int(v) for v in r.record(2))
    d["user_tz"], d["user_qw"] = mtz == 2, mqw == 2
    d["tz"] = []
    if d["user_tz"]:
        for _ in range(r.integer()):
            number, depth, npts = r.record(3)
            pts = [tuple(r.record(2)) for _ in range(int(npts))]
            d["tz"].append({"number": int(number), "depth": depth, "points": pts})
    d["qw"] = []
    if d["user_qw"]:
        n = r.integer()
        flat = r.record(2 * n)
        d["qw"] = [(flat[2 * i], flat[2 * i + 1]) for i in range(n)]
    d["layers"], d["rows"] = [], []
    if not (d["user_tz"] and d["user_qw"]):
        nl = r.integer()
        for _ in range(nl):
            _, kind, top, bottom = r.record(4)
            d["layers"].append({"type": int(kind), "top": top, "bottom": bottom})
        for i in range(2 * nl):
            layer = d["layers"][i // 2]
            depth = layer["top"] if i % 2 == 0 else layer["bottom"]
            d["rows"].append([depth] + r.record(9))
    n = r.integer()
    flat = r.record(2 * n)
    d["ae"] = [(flat[2 * i + 1], flat[2 * i]) for i in range(n)]  # (depth, AE)
    d["tol"], d["L"], d["H"], d["D"], d["A"] = r.record(5)
    nt = r.integer()
    d["tip_moves"] = r.record(nt) if nt > 0 else []
    d["tip_count"] = nt
    d["head_loads"] = [r.record(1)[0] for _ in range(max(r.integer(), 0))]
    d["settlement"] = [tuple(r.record(2)) for _ in range(max(r.integer(), 0))]
    d["tz_factors"] = []
    if r.integer() > 0:
        d["tz_factors"] = [tuple(r.record(3)) for _ in range(max(r.integer(), 0))]
    d["qw_factors"] = tuple(r.record(2)) if r.integer() >= 1 else None
    return d


def read_plot_data(path):
    """The five records of a .vt4p file."""
    with open(path) as f:
        words = f.read().split()
    pos = 0

    def take(n):
        nonlocal pos
        pos += n
        return [float(w) for w in words[pos - n : pos]]

    out = {"tz": [], "qw": []}
    for _ in range(int(take(1)[0])):
        number, npts, depth = take(3)
        flat = take(2 * int(npts))
        out["tz"].append({"number": int(number), "depth": depth, "points": list(zip(flat[::2], flat[1::2]))})
    flat = take(2 * int(take(1)[0]))
    out["qw"] = list(zip(flat[::2], flat[1::2]))
    nt, ninc, units = (int(v) for v in take(3))
    out["ninc"], out["si"] = ninc, units != 1
    out["distributions"] = []
    for _ in range(nt):
        flat = take(3 * ninc)
        out["distributions"].append([tuple(flat[3 * i : 3 * i + 3]) for i in range(ninc)])
    out["summary"] = [tuple(take(4)) for _ in range(nt)]
    rest = len(words) - pos
    out["head_loads"] = [tuple(take(4)) for _ in range(rest // 4)]
    return out


# ---------------------------------------------------------------------------------------
# The soil profile

GAM, CU, PHI, E50, BLOWS, ZPEAK, TRES, SIDE, TIP = range(1, 10)


def lookup(rows, column, x):
    """A property at depth x: the first row from the second on deeper than x and the row
    above it; None below the deepest row."""
    k = next((k for k in range(1, len(rows)) if rows[k][0] > x), None)
    if k is None:
        if x <= rows[-1][0]:
            k = len(rows) - 1
        else:
            return None
    d0, d1 = rows[k - 1][0], rows[k][0]
    v0, v1 = rows[k - 1][column], rows[k][column]
    if d1 - d0 >= 0:
        return v0 + (x - d0) * (v1 - v0) / (d1 - d0) if d1 > d0 else v0
    return (v0 + v1) / 2


def mean_unit_weight(rows, x):
    """The mean effective unit weight from the top of the soil down to x."""
    top = rows[0][0]
    if x < top or len(rows) < 2:
        return 0.0
    if x == top:
        return rows[0][GAM]
    total = 0.0
    for k in range(1, len(rows)):
        d0, d1 = rows[k - 1][0], rows[k][0]
        if d1 <= d0 or d0 >= x:
            continue
        end = min(d1, x)
        g0 = rows[k - 1][GAM]
        g_end = g0 + (end - d0) * (rows[k][GAM] - g0) / (d1 - d0)
        total += (g0 + g_end) / 2 * (end - d0)
    return total / (x - top)


def vertical_stress_psi(deck, x):
    stress = mean_unit_weight(deck["rows"], x) * x
    return stress / 6.894757 if deck["si"] else stress


CURVE_C = [(0, 0), (2, 32), (4, 34), (6, 36), (10, 38), (15, 42), (20, 45)]
CURVE_B = [(6, 30), (10, 32), (15, 34), (20, 36), (25, 37), (30, 39), (35, 40), (40, 41), (45, 42), (50, 44), (55, 45)]
CURVE_A = [(10, 31), (15, 32), (20, 34), (25, 35), (30, 36), (35, 36), (40, 37), (45, 38), (50, 39), (55, 39),
           (60, 40), (65, 41), (70, 42), (75, 42), (80, 43), (85, 44), (90, 44)]


def along(curve, n):
    if n <= curve[0][0]:
        return curve[0][1]
    for (n0, f0), (n1, f1) in zip(curve, curve[1:]):
        if n <= n1:
            return f0 + (n - n0) * (f1 - f0) / (n1 - n0)
    return curve[-1][1]


def friction_from_blows(n, s):
    """The friction angle (degrees) from the blow count n at the vertical effective stress
    s (psi)."""
    if n <= 0:
        return 0.0
    fa, fb, fc = along(CURVE_A, n), along(CURVE_B, n), along(CURVE_C, n)
    if n > 90:
        return 50.0
    if s >= 40:
        return 30 + 0.1 * n if n <= 10 else fa
    if s > 20:
        if n <= 6:
            return 30.0
        if n < 10:
            return 30 + 0.5 * (n - 6)
        if n <= 55:
            return fb - (s - 20) * (fb - fa) / 20
        return fa + (40 - s) * (45 - fa) / 20
    if n < 6:
        return fc - (s / 20) * (fc - 30)
    if n <= 20:
        return fc - s * (fc - fb) / 20
    if n < 55:
        return fb + (20 - s) * (45 - fb) / 20
    if n == 55:
        return fb - (s - 20) * (fb - fa) / 20
    return fa + (40 - s) * (45 - fa) / 20


def n_q(phi):
    rad = phi * PI / 180
    return math.exp(PI * math.tan(rad)) * math.tan(PI / 4 + rad / 2) ** 2


def is_sand(kind):
    return kind in (2, 4, 6)


# ---------------------------------------------------------------------------------------
# Curves

COYLE_REESE = ([0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93], [0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0])
MOSHER_Z = [0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0]
SHAFT_F = [0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.1]
SHAFT_CLAY_R = [0.51, 0.72, 0.90, 0.925, 0.945, 0.955, 0.925, 0.90, 0.835]
SHAFT_SAND_R = [0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95]
API_G = [0.16, 0.31, 0.57, 0.80, 1.0, 2.0, 3.0, 5.0, 20.0]
API_R = [0.30, 0.50, 0.75, 0.90, 1.0]


def mosher_k(phi):
    if phi <= 28:
        return 6000.0
    if phi <= 31:
        return 6000 + 1333.3 * (phi - 28)
    if phi <= 32:
        return 10000.0
    if phi <= 34:
        return 10000 + 1333.3 * (phi - 32)
    if phi <= 35:
        return 14000.0
    if phi <= 38:
        return 14000 + 1333.3 * (phi - 35)
    return 18000.0


def tz_curve(deck, kind, x):
    """A generated t-z curve at depth x: (points, working values)."""
    rows, D, si = deck["rows"], deck["D"], deck["si"]
    if x < deck["layers"][0]["top"]:
        return [(0.0, 0.0)] + [(0.0, z * (0.0254 if si else 1)) for z in COYLE_REESE[1]], {}
    tmax = lookup(rows, SIDE, x)
    phi = lookup(rows, PHI, x)
    work = {"tmax": tmax, "phi": phi}
    if phi < 1e-10 and is_sand(kind):
        work["N"] = lookup(rows, BLOWS, x)
        work["sigma_psi"] = vertical_stress_psi(deck, x)
        phi = work["phi"] = friction_from_blows(work["N"], work["sigma_psi"])
    zp, rho = lookup(rows, ZPEAK, x), lookup(rows, TRES, x)
    pts = [(0.0, 0.0)]
    if kind == 2:
        k = work["K"] = mosher_k(phi)
        for z in MOSHER_Z:
            if si:
                t = (z / (z / (20.88 * tmax) + 1 / k)) / 20.88 if tmax else 0.0
                pts.append((t, z * 0.0254))
            else:
                pts.append((z / (z / tmax + 144 / k) if tmax else 0.0, z))
    elif kind in (3, 4):
        for f, r in zip(SHAFT_F, SHAFT_CLAY_R if kind == 3 else SHAFT_SAND_R):
            pts.append((r * tmax, f * D))
    elif kind in (5, 6):
        zp = zp if zp > 0 else 0.01 * D
        rho = rho if rho > 0 else 0.9
        work["zp"], work["rho"] = zp, rho
        for i, g in enumerate(API_G):
            r = API_R[i] if i < 5 else (rho if kind == 5 else 1.0)
            pts.append((r * tmax, g * zp))
    else:
        for r, z in zip(*COYLE_REESE):
            pts.append((r * tmax, z * (0.0254 if si else 1)))
    return pts, work


def layer_of_curve(layers, x):
    if x <= layers[0]["bottom"]:
        return layers[0]
    if x >= layers[-1]["top"]:
        return layers[-1]
    return next(layer for layer in layers if layer["bottom"] >= x)


def printed_set(deck):
    """Five curves a layer: (depth, type)."""
    out = []
    for layer in deck["layers"]:
        top, m, b = layer["top"], (layer["top"] + layer["bottom"]) / 2, layer["bottom"] - 0.01
        out += [(d, layer["type"]) for d in (top, (top + m) / 2, m, (m + b) / 2, b)]
    return out


def analysis_set(deck):
    n, L, H = deck["ninc"], deck["L"], deck["H"]
    curves = []
    for k in range(1, n + 1):
        x = H + (k - 0.5) * L / n
        pts, work = tz_curve(deck, layer_of_curve(deck["layers"], x)["type"], x)
        curves.append({"depth": x, "points": pts, "work": work})
    return curves


SHAFT_TIP_F = [0.005, 0.01, 0.015, 0.025, 0.03, 0.04, 0.05, 0.07, 0.1]
SHAFT_CLAY_TIP_R = [0.395, 0.56, 0.70, 0.865, 0.90, 0.95, 0.97, 0.98, 0.99]
SHAFT_SAND_TIP_R = [0.2, 0.345, 0.485, 0.64, 0.73, 0.83, 1.015, 1.195, 1.46]
API_TIP_F = [0.0005, 0.001, 0.002, 0.013, 0.042, 0.073, 0.1, 0.15, 0.2]
API_TIP_R = [0.0625, 0.125, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0, 1.0]
MOSHER_TIP_W = [0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.5, 0.75, 1.0]


def tip_curve(deck, deepest_phi=0.0):
    """The generated Q-w curve at the tip: (points, working values)."""
    layers, rows, D, si = deck["layers"], deck["rows"], deck["D"], deck["si"]
    xt = deck["L"] + deck["H"]
    if xt <= layers[0]["bottom"]:
        layer = layers[0]
    else:
        layer = next((la for la in layers[1:] if la["bottom"] >= xt), None)
        if layer is None:
            return [], {}
    kind = layer["type"]
    q = lookup(rows, TIP, xt)
    work = {"xt": xt, "type": kind}
    if not is_sand(kind):
        if q <= 1e-5:
            work["cu"] = lookup(rows, CU, xt)
            q = 9 * work["cu"]
    elif q <= 1e-4:
        phi = lookup(rows, PHI, xt)
        if phi < 1e-10:
            work["N"] = lookup(rows, BLOWS, xt)
            phi = friction_from_blows(work["N"], vertical_stress_psi(deck, xt))
        work["phi"], work["Nq"] = phi, n_q(phi)
        work["gamma_a"] = mean_unit_weight(rows, xt)
        work["sigma"] = work["gamma_a"] * xt
        q = work["Nq"] * work["sigma"]
    qu = q * deck["A"]
    work["q"], work["Qu"] = q, qu
    pts = [(0.0, 0.0)]
    if kind == 1:
        e50 = work["e50"] = lookup(rows, E50, xt)
        d_in, qu_k = (D / 0.0254, qu / 4.448) if si else (D, qu)
        z50 = work["z50"] = 2 * e50 * d_in
        k = 0.5 * qu_k / math.sqrt(z50)
        wu = work["wu"] = (qu_k / k) ** 2
        raw = [(k * math.sqrt(j * wu / 8), j * wu / 8) for j in range(1, 8)] + [(qu_k, wu), (qu_k, 10 * wu)]
        pts += [(qq * 4.448, w * 0.0254) for qq, w in raw] if si else raw
    elif kind == 2:
        d_in, qu_k = (D / 0.0254, qu / 4.448) if si else (D, qu)
        wr = work["wr"] = 0.05 * d_in
        p = work["p"] = 0.5 if deepest_phi <= 31 else (0.333 if deepest_phi <= 38 else 0.25)
        work["phi_d"] = deepest_phi
        raw = [(qu_k * (w / wr) ** p, w) for w in MOSHER_TIP_W]
        pts += [(qq * 4.448, w * 0.0254) for qq, w in raw] if si else raw
    elif kind in (3, 4):
        for f, r in zip(SHAFT_TIP_F, SHAFT_CLAY_TIP_R if kind == 3 else SHAFT_SAND_TIP_R):
            pts.append((r * qu, f * D))
    else:
        for f, r in zip(API_TIP_F, API_TIP_R):
            pts.append((r * qu, f * D))
    return pts, work


# ---------------------------------------------------------------------------------------
# The solution


def read_tz(points, x):
    """t of a curve at movement x: held at its last t beyond its last point."""
    for i, (t, z) in enumerate(points):
        if z == x or i == len(points) - 1:
            return t
        if points[i + 1][1] > x:
            t1, z1 = points[i + 1]
            return t + (x - z) * (t1 - t) / (z1 - z)
    return points[-1][0]


def tz_at(curves, depth, x):
    """t at a depth: the curve at that depth, or interpolation in depth between the curves
    above and below it; above the first curve the first, below the last the last."""
    for k, c in enumerate(curves):
        if c["depth"] == depth:
            return read_tz(c["points"], x)
        if c["depth"] > depth:
            if k == 0:
                return read_tz(c["points"], x)
            above = curves[k - 1]
            t0, t1 = read_tz(above["points"], x), read_tz(c["points"], x)
            return t0 + (depth - above["depth"]) * (t1 - t0) / (c["depth"] - above["depth"])
    return read_tz(curves[-1]["points"], x)


def read_qw(points, w):
    if w <= 1e-10 or not points:
        return 0.0
    for k in range(1, len(points)):
        if points[k][1] >= w:
            (q0, w0), (q1, w1) = points[k - 1], points[k]
            return q0 + (q1 - q0) * (w - w0) / (w1 - w0) if w1 > w0 else q0
    q, wl = points[-1]
    return q * w / wl


def multiplier(rows, column, x):
    if len(rows) < 2 or x < rows[0][0]:
        return 1.0
    k = next((k for k in range(1, len(rows)) if rows[k][0] >= x), None)
    if k is None:
        return 1.0
    if x == rows[-1][0]:
        return rows[k][column]
    if x == rows[k][0]:
        return rows[k + 1][column] if k + 1 < len(rows) and rows[k + 1][0] == rows[k][0] else rows[k][column]
    (d0, *m0), (d1, *m1) = rows[k - 1], rows[k]
    a, b = m0[column - 1], m1[column - 1]
    return a + (x - d0) * (b - a) / (d1 - d0)


def settlement_at(profile, x):
    if not profile or x < profile[0][0] or x > profile[-1][0]:
        return 0.0
    for k, (d, s) in enumerate(profile):
        if d == x:
            if k + 1 < len(profile) and profile[k + 1][0] == d:
                return (s + profile[k + 1][1]) / 2
            return s
        if d > x:
            d0, s0 = profile[k - 1]
            return s0 + (x - d0) * (s - s0) / (d - d0)
    return 0.0


def ae_at(table, zm):
    k = 1
    if len(table) >= 2 and table[1][0] < zm:
        k = next((j for j in range(2, len(table)) if table[j][0] >= zm), None)
        if k is None:
            return table[-1][1]
    (d0, a0), (d1, a1) = table[k - 1], table[k]
    return a0 + (zm - d0) * (a1 - a0) / (d1 - d0) if d1 > d0 else a0


class Model:
    """A deck made ready for the solution: curves generated or taken, factors applied."""

    def __init__(self, deck):
        self.deck = deck
        if deck["user_tz"]:
            self.tz = [{"depth": c["depth"], "points": list(c["points"])} for c in deck["tz"]]
            deepest_phi = 0.0
        else:
            self.tz = analysis_set(deck)
            deepest_phi = self.tz[-1]["work"].get("phi", 0.0)
        if deck["user_qw"]:
            self.qw, self.tip_work = list(deck["qw"]), {}
        else:
            self.qw, self.tip_work = tip_curve(deck, deepest_phi)
        self.qw_printed = list(self.qw)
        if deck["tz_factors"]:
            for c in self.tz:
                ft = multiplier(deck["tz_factors"], 1, c["depth"])
                fz = multiplier(deck["tz_factors"], 2, c["depth"])
                c["points"] = [(t * ft, z * fz) for t, z in c["points"]]
        if deck["qw_factors"]:
            fq, fw = deck["qw_factors"]
            self.qw = [(q * fq, w * fw) for q, w in self.qw]

    def solve(self, wt, trace=None, nodes=None):
        """Head load and movement for the tip movement wt (signs as reported), tip load.
        trace: the evaluations of the tip increment; nodes: (depth, load, movement) of
        every node from the tip up."""
        d = self.deck
        n, L, H = d["ninc"], d["L"], d["H"]
        dl = L / n
        area = d["D"] * PI * dl
        uplift = wt <= 1e-10
        p1 = 0.0 if uplift else read_qw(self.qw, wt)
        tip_load = p1
        w1 = abs(wt)
        if nodes is not None:
            nodes.append((H + L, p1, w1))
        for i in range(1, n + 1):
            zm = L - (i - 1) * dl - dl / 2
            depth = H + zm
            m = w1
            s = settlement_at(d["settlement"], depth) if d["settlement"] else None
            for count in range(1, 101):
                r = m if s is None else (s + m if uplift else m - s)
                t = tz_at(self.tz, depth, abs(r))
                if s is not None and r < 1e-8:
                    t = -t
                f = t * area
                p2, pa = p1 + f, p1 + f / 2
                ae = ae_at(d["ae"], zm)
                delta = dl * pa / ae
                w2 = w1 + delta
                m_new = w1 + (p1 + f / 4) * (dl / 2) / ae
                if trace is not None and i == 1:
                    trace.append({"m": m, "s": s, "r": r, "t": t, "F": f, "P2": p2, "Pa": pa, "AE": ae,
                                  "delta": delta, "w2": w2, "m_new": m_new, "depth": depth, "area": area})
                if d["tol"] - abs(m_new - m) >= 0:
                    break
                m = m_new
            p1, w1 = p2, w2
            if nodes is not None:
                nodes.append((depth - dl / 2, p1, w1))
        sign = -1 if uplift else 1
        return sign * p1, sign * w1, sign * tip_load if tip_load else 0.0

    def tip_movements(self):
        d = self.deck
        if d["tip_count"] > 0:
            return sorted(d["tip_moves"])
        if d["tip_count"] < 0:
            return []
        positive = [0.0001, 0.001, 0.01, 0.03, 0.07, 0.1, 0.2, 0.5, 5.0]
        moves = []
        if any(p < 0 for p in d["head_loads"]):
            moves += [-w for w in reversed(positive)]
        if any(p > 0 for p in d["head_loads"]) or not moves:
            moves += positive
        return [w * 0.0254 for w in moves] if d["si"] else moves

    def summary(self):
        return [(*self.solve(w)[:2], w, self.solve(w)[2]) for w in self.tip_movements()]

    def head_load_search(self, summary, trace=None):
        rows = []
        for target in self.deck["head_loads"]:
            w = self.start(summary, target)
            e = abs(target) * 0.0005
            pos = neg = None
            result = None
            for count in range(1, 101):
                head, head_move, tip_load = self.solve(w)
                uplift = w <= 1e-10
                rho = target + (-head) if uplift else head - target
                if trace is not None:
                    trace.append((target, count, w, head, rho))
                if rho > 0 and (pos is None or rho < pos[0]):
                    pos = (rho, w)
                if rho < 0 and (neg is None or rho > neg[0]):
                    neg = (rho, w)
                if abs(rho) < e or rho == 0:
                    result = (target, head_move, w, tip_load)
                    break
                if count == 100:
                    break
                if pos and neg:
                    w = (pos[1] + neg[1]) / 2
                elif rho > 0:
                    w *= 0.98
                elif rho < 0:
                    w *= 1.02
            rows.append(result or (target, 0.0, 0.0, 0.0))
        return rows

    @staticmethod
    def start(summary, p):
        if not summary:
            return 0.0
        if p < summary[0][0]:
            return summary[0][2]
        if p > summary[-1][0]:
            return summary[-1][2]
        for k in range(1, len(summary)):
            if summary[k][0] >= p:
                (p0, _, w0, _), (p1, _, w1, _) = summary[k - 1], summary[k]
                if p == p1:
                    if k + 1 < len(summary) and summary[k + 1][0] == p1:
                        return (w1 + summary[k + 1][2]) / 2
                    return w1
                return w0 + (p - p0) * (w1 - w0) / (p1 - p0)
        return summary[-1][2]
