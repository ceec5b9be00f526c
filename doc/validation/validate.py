#!/usr/bin/env python3
"""The validation chapter's tables and the technical manual's figures, from VORTEN's own runs.

    validate.py RUNNER EXAMPLES_DIR OUT_DIR

Runs vorten-run (RUNNER) on the decks of this folder and on copies of the examples in
OUT_DIR/runs, sets the results beside hand results (vorten_model.py, the manual's
equations in double precision) and beside the reference case's peers, and writes into
OUT_DIR one Markdown fragment per generated part of the manual (the manual's
`::: {.generated file="NAME.md"}` blocks) and each figure as PDF and SVG (gnuplot). Every
number the chapter quotes comes from these runs, so the chapter cannot go stale.
"""

import csv
import json
import math
import os
import shutil
import subprocess
import sys

import vorten_model as vm

HERE = os.path.dirname(os.path.abspath(__file__))


def num(x):
    """A number for the text: five significant digits, no exponent when it reads well."""
    return "%.5g" % x if 1e-4 <= abs(x) < 1e6 or x == 0 else "%.4e" % x


def fmt(x):
    """A number as the report prints it: 1.2345E+02 (and a zero without its sign)."""
    return "%.4E" % (x if x != 0 else 0.0)


def pct(hand, vorten):
    if vorten == 0:
        return 0.0 if hand == 0 else math.inf
    return 100.0 * (hand - vorten) / abs(vorten)


def pct_text(p):
    return "0" if abs(p) < 0.00005 else "%.4f" % p


def table(header, rows, align=None):
    align = align or ["r"] * len(header)
    sep = ["---:" if a == "r" else "---" for a in align]
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join(sep) + "|"]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines) + "\n"


class Chapter:
    def __init__(self, runner, examples, out):
        self.runner, self.examples, self.out = runner, examples, out
        self.runs = os.path.join(out, "runs")
        self.largest = {}  # comparison -> (largest difference in %, where)
        self.printed = {}  # comparison -> [values whose printed digits differ, values]

    # -- running VORTEN --------------------------------------------------------------

    def run(self, decks):
        """Runs the decks (paths in OUT/runs) as one study; every one must finish."""
        result = subprocess.run([self.runner, *decks, "--jobs", "2", "--summary", os.path.join(self.runs, "study.csv")],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            sys.exit("validate.py: vorten-run ended with %d:\n%s%s" % (result.returncode, result.stdout, result.stderr))

    def stage(self, source, name=None, edit=None):
        target = os.path.join(self.runs, name or os.path.basename(source))
        with open(source, encoding="latin-1") as f:
            text = f.read()
        if edit:
            text = edit(text)
        with open(target, "w", encoding="latin-1", newline="") as f:
            f.write(text)
        return target

    def count(self, comparison, hand, vorten):
        """Counts the values of a comparison and those whose printed digits differ."""
        tally = self.printed.setdefault(comparison, [0, 0])
        for h, v in zip(hand, vorten):
            tally[0] += fmt(h) != fmt(v)
            tally[1] += 1

    def note(self, comparison, difference, where):
        old = self.largest.get(comparison)
        if old is None or abs(difference) > abs(old[0]):
            self.largest[comparison] = (difference, where)

    def write(self, name, text):
        with open(os.path.join(self.out, name), "w") as f:
            f.write(text)

    # -- figures -----------------------------------------------------------------------

    def figure(self, name, script, data, size="14cm,8cm"):
        """A gnuplot figure as PDF (for LaTeX) and SVG (for HTML); data: {file: rows}."""
        for file, rows in data.items():
            with open(os.path.join(self.out, file), "w") as f:
                for row in rows:
                    f.write("\n" if row is None else " ".join("%.10g" % v for v in row) + "\n")
        w, h = (float(v[:-2]) for v in size.split(","))
        head = {"pdf": "set terminal pdfcairo font 'Latin Modern Roman,10' size %s\n" % size,
                "svg": "set terminal svg font 'Latin Modern Roman,13' size %d,%d\n" % (w * 45, h * 45)}
        for ext, terminal in head.items():
            text = terminal + "set output '%s.%s'\n" % (name, ext) + "set encoding utf8\nset key box opaque\n" + script
            result = subprocess.run(["gnuplot"], input=text, cwd=self.out, text=True, stderr=subprocess.PIPE)
            if result.returncode != 0:
                sys.exit("validate.py: gnuplot failed on %s:\n%s" % (name, result.stderr))

    # -- (a) hand calculations ------------------------------------------------------------

    METHODS = [
        ("method-1-clay-english", "Driven pile in clay (Coyle & Reese), method 1"),
        ("method-2-sand-si", "Driven pile in sand (Mosher), method 2"),
        ("method-3-drilled-clay-english", "Drilled shaft in clay (Reese & O'Neill), method 3"),
        ("method-4-drilled-sand-english", "Drilled shaft in sand (Reese & O'Neill), method 4"),
        ("method-5-api-clay-si", "Driven pile in clay (API), method 5"),
        ("method-6-api-sand-english", "Driven pile in sand (API), method 6"),
    ]

    def hand_curves(self):
        decks = [self.stage(os.path.join(HERE, name + ".vt4d")) for name, _ in self.METHODS]
        self.run(decks)
        parts, tz_lines, qw_lines = [], {}, {}
        for (name, caption), deck_path in zip(self.METHODS, decks):
            deck = vm.read_deck(deck_path)
            plot = vm.read_plot_data(deck_path[:-5] + ".vt4p")
            si = deck["si"]
            u = {"L": "m" if si else "in", "F": "kN" if si else "lb", "S": "kPa" if si else "psi",
                 "G": "kN/m³" if si else "lb/in³"}
            layer = deck["layers"][0]
            curve = plot["tz"][2]  # the printed set's curve at the middle of the layer
            x = curve["depth"]
            hand, work = vm.tz_curve(deck, layer["type"], x)
            model = vm.Model(deck)
            tip_hand, tip_work = model.qw_printed, model.tip_work
            steps = ["the curve at the middle of the layer, depth $x$ = %s %s: $t_{max}$ = %s %s"
                     % (num(x), u["L"], num(work["tmax"]), u["S"])]
            if "N" in work:
                steps.append("blow count $N$ = %s and $\\sigma'_v$ = %s psi give $\\varphi$ = %s° by the correlation"
                             % (num(work["N"]), num(work["sigma_psi"]), num(work["phi"])))
            elif vm.is_sand(layer["type"]):
                steps.append("$\\varphi$ = %s°" % num(work["phi"]))
            if "K" in work:
                steps.append("$K$ = %s lb/ft²/in" % num(work["K"]))
            if "zp" in work:
                steps.append("$z_p$ = %s %s, $\\rho$ = %s" % (num(work["zp"]), u["L"], num(work["rho"])))
            rows = []
            for i, ((th, zh), (tv, zv)) in enumerate(zip(hand, curve["points"]), 1):
                d = max(abs(pct(th, tv)), abs(pct(zh, zv)))
                self.note("t-z curves", d, caption)
                self.count("t-z curves", (th, zh), (tv, zv))
                rows.append([i, fmt(zh), fmt(th), fmt(zv), fmt(tv), pct_text(d)])
            text = "### %s\n\n%s. Deck `%s.vt4d`.\n\n" % (caption, sentence(steps), name)
            text += "Table: t-z curve at %s %s: hand and VORTEN\n\n" % (num(x), u["L"])
            text += table(["Point", "z hand (%s)" % u["L"], "t hand (%s)" % u["S"], "z VORTEN", "t VORTEN",
                           "largest diff. (%)"], rows)
            tip = ["tip at $x_t$ = %s %s" % (num(tip_work["xt"]), u["L"])]
            if "cu" in tip_work:
                tip.append("$c_u$ = %s %s, $q = 9 c_u$ = %s %s" % (num(tip_work["cu"]), u["S"], num(tip_work["q"]), u["S"]))
            if "Nq" in tip_work:
                source = (" (from $N$ = %s)" % num(tip_work["N"])) if "N" in tip_work else ""
                tip.append("$\\varphi$ = %s°%s, $N_q$ = %s, $\\bar\\gamma'$ = %s %s, $\\sigma'_v$ = %s %s, "
                           "$q = N_q \\sigma'_v$ = %s %s" % (num(tip_work["phi"]), source, num(tip_work["Nq"]),
                                                           num(tip_work["gamma_a"]), u["G"], num(tip_work["sigma"]),
                                                           u["S"], num(tip_work["q"]), u["S"]))
            tip.append("$Q_u = q A$ = %s %s" % (num(tip_work["Qu"]), u["F"]))
            if "wu" in tip_work:
                tip.append("$z_{50}$ = %s in, $w_u$ = %s in" % (num(tip_work["z50"]), num(tip_work["wu"])))
            if "p" in tip_work:
                tip.append("$w_r$ = %s in, $\\varphi_d$ = %s° so $p$ = %g" % (num(tip_work["wr"]), num(tip_work["phi_d"]),
                                                                      tip_work["p"]))
            rows = []
            for i, ((qh, wh), (qv, wv)) in enumerate(zip(tip_hand, plot["qw"]), 1):
                d = max(abs(pct(qh, qv)), abs(pct(wh, wv)))
                self.note("Q-w curves", d, caption)
                self.count("Q-w curves", (qh, wh), (qv, wv))
                rows.append([i, fmt(wh), fmt(qh), fmt(wv), fmt(qv), pct_text(d)])
            text += "\n%s.\n\n" % sentence(tip)
            text += "Table: Q-w curve: hand and VORTEN\n\n"
            text += table(["Point", "w hand (%s)" % u["L"], "Q hand (%s)" % u["F"], "w VORTEN", "Q VORTEN",
                           "largest diff. (%)"], rows)
            parts.append(text)
            tmax = work["tmax"]
            tz_lines[caption] = [(z / (0.0254 if si else 1), t / tmax) for t, z in curve["points"]]
            qu = tip_work["Qu"]
            qw_lines[caption] = [(w / deck["D"], q / qu) for q, w in plot["qw"]]
        self.write("hand-curves.md", "\n".join(parts))
        self.curve_figures(tz_lines, qw_lines)

    def curve_figures(self, tz_lines, qw_lines):
        data, plots = {}, []
        for i, (caption, pts) in enumerate(tz_lines.items(), 1):
            data["tz-%d.dat" % i] = [p for p in pts if p[0] > 0]
            plots.append("'tz-%d.dat' using 1:2 with linespoints lw 1.5 title '%s' noenhanced"
                         % (i, caption.split(",")[0].replace("'", "''")))
        self.figure("fig-tz-curves", "set logscale x\nset xlabel 'z (in)'\nset ylabel 't / t_{max}'\n"
                    "set yrange [0:1.1]\nset grid\nset key below maxrows 3\nplot " + ", ".join(plots) + "\n", data, "14cm,9cm")
        data, plots = {}, []
        for i, (caption, pts) in enumerate(qw_lines.items(), 1):
            data["qw-%d.dat" % i] = pts
            plots.append("'qw-%d.dat' using 1:2 with linespoints lw 1.5 title '%s' noenhanced"
                         % (i, caption.split(",")[0].replace("'", "''")))
        self.figure("fig-qw-curves", "set xlabel 'w / D'\nset ylabel 'Q / Q_u'\nset xrange [0:0.2]\n"
                    "set grid\nset key below maxrows 3\nplot " + ", ".join(plots) + "\n", data, "14cm,9cm")

    def hand_increment(self):
        """The tip increment of example 06 at the first compression tip movement."""
        path = os.path.join(self.runs, "06-user-tz-downdrag-english.vt4d")  # run by example()
        deck = vm.read_deck(path)
        model = vm.Model(deck)
        # The first compression tip movement whose tip increment takes more than one
        # evaluation (or, failing that, the first compression tip movement).
        positive = [w for w in model.tip_movements() if w > 0]
        wt, trace = positive[0], []
        for w in positive:
            steps = []
            model.solve(w, steps)
            if len(steps) > 1:
                wt, trace = w, steps
                break
        if not trace:
            model.solve(wt, trace)
        with open(path[:-5] + ".vt4o", encoding="latin-1") as f:
            report = f.read().splitlines()
        # The report's block of that tip movement: its increment line at the tip.
        at = next(i for i, line in enumerate(report) if "APPLIED TIP MOVEMENT" in line
                  and float(report[i + 2].split()[0]) == wt)
        tip_load = float(report[at + 2].split()[1])
        node = next(i for i in range(at, at + 20) if report[i].strip().startswith("%.1f" % (deck["L"] + deck["H"])))
        words = report[node + 1].split()
        vorten = {"depth": float(words[0]), "t": float(words[1]), "F": float(words[2]), "Pa": float(words[3]),
                  "delta": float(words[4]), "m": float(words[5])}
        vorten["P2"] = float(report[node + 2].split()[1])
        vorten["w2"] = float(report[node + 2].split()[2])
        last = trace[-1]
        c1, c2 = model.tz[0], model.tz[1]
        q_tip = vm.read_qw(model.qw, wt)
        lines = ["Tip movement $w_t$ = %s in; the Q-w curve scaled by its factors (Q × %g, w × %g) gives the tip "
                 "load $P_1$ = %s lb (report: %s lb)." % (num(wt), *deck["qw_factors"], num(q_tip), num(tip_load)),
                 "The increment at the tip: $\\Delta L$ = %s in, its middle at %s in, $A_s = \\pi D \\Delta L$ = %s in². "
                 "The soil settlement there is %s in (below the last point of the profile). The user curves at 0 and "
                 "600 in are scaled by the t-multipliers %g and %g, and $t$ at the middle is interpolated in depth "
                 "between them." % (num(deck["L"] / deck["ninc"]), num(last["depth"]), num(last["area"]), num(last["s"]),
                                    vm.multiplier(deck["tz_factors"], 1, c1["depth"]),
                                    vm.multiplier(deck["tz_factors"], 1, c2["depth"]))]
        quantities = [("m (in)", "m"), ("r (in)", "r"), ("t (psi)", "t"), ("F (lb)", "F"), ("$P_a$ (lb)", "Pa"),
                      ("δ (in)", "delta"), ("m′ (in)", "m_new")]
        rows = [[label] + [fmt(step[key]) for step in trace] for label, key in quantities]
        rows.append(["\\|m′ − m\\| (in)"] + ["%.2e" % abs(step["m_new"] - step["m"]) for step in trace])
        text = " ".join(lines) + "\n\nTable: The evaluations of the tip increment (hand)\n\n"
        text += table(["Quantity"] + ["evaluation %d" % k for k in range(1, len(trace) + 1)], rows,
                      ["l"] + ["r"] * len(trace))
        compare = [("t (psi)", last["t"], vorten["t"]), ("F (lb)", last["F"], vorten["F"]),
                   ("$P_a$ (lb)", last["Pa"], vorten["Pa"]), ("δ (in)", last["delta"], vorten["delta"]),
                   ("$P_2$ (lb)", last["P2"], vorten["P2"]), ("$w_2$ (in)", last["w2"], vorten["w2"]),
                   ("movement at the middle (in)", last["m_new"] if len(trace) else 0, vorten["m"])]
        rows = []
        for label, h, v in compare:
            d = pct(h, v)
            self.note("one increment", d, label)
            short = "%.3E" % h
            tally = self.printed.setdefault("one increment", [0, 0])
            tally[0] += short != "%.3E" % v
            tally[1] += 1
            rows.append([label, fmt(h), short, "%.3E" % v, pct_text(d)])
        text += "\nThe evaluations stop when $|m' - m|$ is at most the tolerance, %g in. The last one beside the " \
                "report's line for this increment (the report prints four significant digits):\n\n" % deck["tol"]
        text += "Table: The tip increment: hand and VORTEN's report\n\n"
        text += table(["Quantity", "hand", "hand, as printed", "VORTEN", "difference (%)"], rows,
                      ["l", "r", "r", "r", "r"])
        self.write("hand-increment.md", text)

    def example(self, number, name):
        path = self.stage(os.path.join(self.examples, name + ".vt4d"))
        self.run([path])
        deck = vm.read_deck(path)
        plot = vm.read_plot_data(path[:-5] + ".vt4p")
        model = vm.Model(deck)
        summary = model.summary()
        comparison = "example %s" % number
        u = ("kN", "m") if deck["si"] else ("lb", "in")

        def rows_of(hand_rows, vorten_rows, key, first):
            """Two rows per result line, hand and VORTEN; first: the column that names the line."""
            rows = []
            for h, v in zip(hand_rows, vorten_rows):
                d = max((pct(a, b) for a, b in zip(h, v)), key=abs)
                where = "%s %s" % ("tip movement" if first == 2 else "head load", num(v[first]))
                self.note(comparison + key, d, where)
                self.count(comparison + key, h, v)
                others = [i for i in (0, 1, 2, 3) if i != first]
                rows.append([fmt(v[first]), "hand"] + [fmt(h[i]) for i in others] + [""])
                rows.append(["", "VORTEN"] + [fmt(v[i]) for i in others] + [pct_text(d)])
            return rows

        text = "Table: Example %s, load-settlement summary: hand and VORTEN\n\n" % number
        text += table(["tip mvmt (%s)" % u[1], "", "head load (%s)" % u[0], "head mvmt (%s)" % u[1],
                       "tip load (%s)" % u[0], "largest diff. (%)"], rows_of(summary, plot["summary"], "", 2),
                      ["r", "l", "r", "r", "r", "r"])
        if deck["head_loads"]:
            search = model.head_load_search(summary)
            text += "\nTable: Example %s, results for the head loads: hand and VORTEN\n\n" % number
            text += table(["head load (%s)" % u[0], "", "head mvmt (%s)" % u[1], "tip mvmt (%s)" % u[1],
                           "tip load (%s)" % u[0], "largest diff. (%)"],
                          rows_of(search, plot["head_loads"], " head loads", 0), ["r", "l", "r", "r", "r", "r"])
        if not deck["user_qw"]:
            rows = []
            for i, ((qh, wh), (qv, wv)) in enumerate(zip(model.qw_printed, plot["qw"]), 1):
                d = max(abs(pct(qh, qv)), abs(pct(wh, wv)))
                self.note(comparison + " tip curve", d, "point %d" % i)
                self.count(comparison + " tip curve", (qh, wh), (qv, wv))
                rows.append([i, fmt(wh), fmt(qh), fmt(qv), pct_text(d)])
            w = model.tip_work
            text += ("\nThe tip curve is generated (driven pile in sand): at the tip, %s in deep, $N$ = %s and "
                     "$\\sigma'_v$ = %s psi give $\\varphi$ = %s° by @eq:phi-b, $N_q$ = %s by @eq:nq and $Q_u$ = %s lb; "
                     "with user t-z curves $\\varphi_d$ = 0, so $p$ = 0.5 in @eq:tip-sand.\n\n"
                     % (num(w["xt"]), num(w["N"]), num(w["sigma"]), num(w["phi"]), num(w["Nq"]), num(w["Qu"])))
            text += "Table: Example %s, the generated tip curve before its factors\n\n" % number
            text += table(["Point", "w (in)", "Q hand (lb)", "Q VORTEN (lb)", "diff. (%)"], rows)
        self.write("example-%s.md" % number, text)
        return deck, model, summary, plot

    # -- figures of the solution from example 05 and 06 ------------------------------------

    def solution_figures(self, ex05, ex06):
        deck, model, summary, plot = ex05
        moves = model.tip_movements()
        k = moves.index(0.1)
        dist = plot["distributions"][k]
        L, n = deck["L"], deck["ninc"]
        # Node values from the model (the plot data holds the middles of the increments).
        trace_nodes = []
        model.solve(0.1, nodes=trace_nodes)
        self.figure("fig-increments",
                    "set multiplot layout 1,2\nset yrange [%g:0]\nset ylabel 'depth (in)'\nset grid\n"
                    "set xlabel 'axial load (kip)'\nset key bottom right\n"
                    "plot 'inc-nodes.dat' using ($2/1000):1 with linespoints pt 7 ps 0.5 title 'nodes (hand)', "
                    "'inc-mid.dat' using ($2/1000):1 with points pt 6 ps 1 title 'increment middles (VORTEN)'\n"
                    "unset ylabel\nset xlabel 'movement (in)'\n"
                    "plot 'inc-nodes.dat' using 3:1 with linespoints pt 7 ps 0.5 title 'nodes (hand)', "
                    "'inc-mid.dat' using 3:1 with points pt 6 ps 1 title 'increment middles (VORTEN)'\n"
                    "unset multiplot\n" % L,
                    {"inc-nodes.dat": trace_nodes, "inc-mid.dat": dist})
        deck, model, summary, plot = ex06
        trace = []
        model.head_load_search(summary, trace)
        comp = [(r[1], r[0] / 1000) for r in plot["summary"] if r[2] > 0]
        iterates = [(abs(self.solve_head(model, w)[1]), head / 1000) for target, _, w, head, _ in trace
                    if target == deck["head_loads"][-1]]
        target = deck["head_loads"][-1]
        final = [(r[1], r[0] / 1000) for r in plot["head_loads"] if r[0] == target]
        self.figure("fig-head-load-search",
                    "set xlabel 'head movement (in)'\nset ylabel 'head load (kip)'\nset grid\nset key bottom right\n"
                    "set xrange [0:0.5]\nset yrange [-100:400]\n"
                    "plot 'search-curve.dat' using 1:2 with linespoints pt 7 ps 0.5 title 'load-settlement curve (tip "
                    "movements)', 'search-steps.dat' using 1:2 with linespoints pt 6 title 'search, %d solutions (hand)', "
                    "'search-final.dat' using 1:2 with points pt 9 ps 2 title 'VORTEN: %g kip'\n" % (len(iterates), target / 1000),
                    {"search-curve.dat": comp, "search-steps.dat": iterates, "search-final.dat": final})
        # Downdrag: movements of the pile against the soil's settlement, and the load.
        moves = model.tip_movements()
        data, plots, loads = {}, [], []
        profile = deck["settlement"]
        data["dd-soil.dat"] = [(s, d) for d, s in profile] + [(0, deck["L"])]
        for j, w in enumerate(moves):
            if w in (0.001, 0.01, 0.03):
                data["dd-%d.dat" % j] = [(m, depth, load / 1000) for depth, load, m in plot["distributions"][j]]
                plots.append("'dd-%d.dat' using 1:2 with lines lw 2 lc %d title 'pile, w_t = %g in'" % (j, len(plots) + 1, w))
                loads.append("'dd-%d.dat' using 3:2 with lines lw 2 lc %d title 'w_t = %g in'" % (j, len(loads) + 1, w))
        self.figure("fig-downdrag",
                    "set multiplot layout 1,2\nset yrange [%g:0]\nset ylabel 'depth (in)'\nset grid\n"
                    "set xlabel 'movement (in)'\nset key bottom right\nset xrange [0:0.45]\n"
                    "plot 'dd-soil.dat' using 1:2 with lines lw 3 dt 2 lc rgb 'black' title 'soil settlement', %s\n"
                    "unset ylabel\nset xlabel 'axial load (kip)'\nset xrange [*:*]\nset key bottom left\nplot %s\n"
                    "unset multiplot\n" % (deck["L"], ", ".join(plots), ", ".join(loads)), data)

    @staticmethod
    def solve_head(model, w):
        head, move, _ = model.solve(w)
        return head, move

    # -- (b) the reference case --------------------------------------------------------------

    def reference_case(self):
        peers = {}
        with open(os.path.join(HERE, "api-reference-case-peers.csv")) as f:
            for row in csv.DictReader(f):
                key = (row["program"], row["variant"])
                peers.setdefault(key, {"label": row["curve_set"], "rows": []})["rows"].append(
                    (float(row["head_settlement_mm"]), float(row["head_load_kN"]), float(row["tip_settlement_mm"]),
                     float(row["tip_load_kN"])))
        targets = sorted({r[0] for p in peers.values() for r in p["rows"]})
        results = {}
        for variant in ("0.1in", "1in"):
            source = os.path.join(HERE, "api-reference-case-sand-%s.vt4d" % variant)
            first = self.stage(source)
            self.run([first])
            plot = vm.read_plot_data(first[:-5] + ".vt4p")
            # Second run: the tip movements whose head movements are the peers' settlements.
            curve = [(r[1] * 1000, r[2]) for r in plot["summary"]]
            moves = [interpolate(curve, s) for s in targets]

            def with_moves(text, moves=moves):
                lines = text.splitlines(keepends=True)
                at = next(i for i, line in enumerate(lines) if line.strip() == "50")
                end = at + 1 + 50
                return "".join(lines[:at] + [" %d\r\n" % len(moves)] + ["%.10g\r\n" % w for w in moves] + lines[end:])

            second = self.stage(source, "api-reference-case-sand-%s-at-peers.vt4d" % variant, with_moves)
            self.run([second])
            refined = vm.read_plot_data(second[:-5] + ".vt4p")
            results[variant] = {"coarse": plot["summary"],
                                "rows": [(r[1] * 1000, r[0], r[2] * 1000, r[3]) for r in refined["summary"]]}
        text = ""
        compare = [(("opensees", "api_sand01in"), "0.1in"), (("openpile", "sand_z_0.1in"), "0.1in"),
                   (("opensees", "native"), "0.1in"), (("opensees", "api_sand1in"), "1in"),
                   (("openpile", "as_shipped"), "1in")]
        summary_rows = []
        for key, variant in compare:
            ours = results[variant]["rows"]
            worst, worst_small, worst_large = (0, None), (0, None), (0, None)
            for peer in peers[key]["rows"]:
                # The head movement of the refined run lies within a hair of the peer's;
                # the load is read on VORTEN's curve at exactly the peer's settlement.
                load = interpolate([(r[0], r[1]) for r in ours], peer[0])
                d = pct(load, peer[1])
                if abs(d) > abs(worst[0]):
                    worst = (d, peer[0])
                if peer[0] <= 10 and abs(d) > abs(worst_small[0]):
                    worst_small = (d, peer[0])
                if peer[0] >= 40 and abs(d) > abs(worst_large[0]):
                    worst_large = (d, peer[0])
            self.note("reference case: %s %s" % key, worst[0], "at %g mm" % worst[1])
            summary_rows.append(["%s, %s" % key, peers[key]["label"], "VORTEN, sand peak %s" % variant.replace("in", " in"),
                                 "%+.1f at %g mm" % worst_small, "%+.2f at %g mm" % worst_large])
        rows = []
        for s in targets:
            row = ["%g" % s]
            for variant in ("0.1in", "1in"):
                row.append("%.1f" % interpolate([(r[0], r[1]) for r in results[variant]["rows"]], s))
            for key in [("opensees", "api_sand01in"), ("openpile", "sand_z_0.1in"), ("opensees", "native"),
                        ("opensees", "api_sand1in"), ("openpile", "as_shipped")]:
                row.append("%.1f" % dict((r[0], r[1]) for r in peers[key]["rows"])[s])
            rows.append(row)
        text += "Table: Head load (kN) at the same head settlement: VORTEN and the peers\n\n"
        text += table(["settlement (mm)", "VORTEN 2.54 mm", "VORTEN 25.4 mm", "OpenSees API 2.54 mm",
                       "openpile 2.54 mm", "OpenSees native", "OpenSees API 25.4 mm", "openpile as shipped"], rows)
        text += "\nTable: Largest differences of VORTEN from each peer (head load at the same settlement)\n\n"
        text += table(["peer run", "curves", "against", "up to 10 mm (%)", "from 40 mm (%)"], summary_rows,
                      ["l", "l", "l", "r", "r"])
        self.write("reference-case.md", text)
        data = {"ref-v01.dat": [(r[0], r[1]) for r in results["0.1in"]["rows"]],
                "ref-v1.dat": [(r[0], r[1]) for r in results["1in"]["rows"]]}
        plots = ["'ref-v01.dat' using 1:2 with lines lw 3 lc rgb '#1f4e9c' title 'VORTEN, sand peak 2.54 mm'",
                 "'ref-v1.dat' using 1:2 with lines lw 3 lc rgb '#b03a2e' title 'VORTEN, sand peak 25.4 mm'"]
        styles = {("opensees", "api_sand01in"): ("pt 6", "OpenSees, API tables, 2.54 mm"),
                  ("openpile", "sand_z_0.1in"): ("pt 4", "openpile, 2.54 mm"),
                  ("opensees", "native"): ("pt 8", "OpenSees, TzSimple1/QzSimple1"),
                  ("opensees", "api_sand1in"): ("pt 2", "OpenSees, API tables, 25.4 mm"),
                  ("openpile", "as_shipped"): ("pt 12", "openpile as shipped, 25.4 mm")}
        for i, (key, (style, label)) in enumerate(styles.items()):
            data["peer-%d.dat" % i] = [(r[0], r[1]) for r in peers[key]["rows"]]
            plots.append("'peer-%d.dat' using 1:2 with points %s ps 0.9 title '%s'" % (i, style, label))
        self.figure("fig-reference-case", "set xlabel 'head settlement (mm)'\nset ylabel 'head load (kN)'\nset grid\n"
                    "set key bottom right\nset xrange [0:120]\nplot " + ", ".join(plots) + "\n", data, "14cm,9cm")
        return results

    # -- (c) convergence with the number of increments --------------------------------------

    def convergence(self):
        name = "04-offshore-pile-api-si"
        counts = [10, 20, 50, 100, 200]
        decks = []
        for n in counts:
            def edit(text, n=n):
                lines = text.splitlines(keepends=True)
                words = lines[1].split()
                lines[1] = " ".join([str(n)] + words[1:]) + "\r\n"
                return "".join(lines)
            decks.append(self.stage(os.path.join(self.examples, name + ".vt4d"), "convergence-%03d.vt4d" % n, edit))
        self.run(decks)
        plots = [vm.read_plot_data(d[:-5] + ".vt4p") for d in decks]
        finest = plots[-1]
        rows, data = [], {}
        moves = [r[2] for r in finest["summary"]]
        for n, plot in zip(counts, plots):
            row = ["%d" % n]
            for j in range(len(plot["head_loads"])):
                move = plot["head_loads"][j][1] * 1000
                ref = finest["head_loads"][j][1] * 1000
                row += ["%.3f" % move, pct_text(pct(move, ref))]
            scale = max(abs(b[0]) for b in finest["summary"])
            worst = max(100 * abs(a[0] - b[0]) / scale for a, b in zip(plot["summary"], finest["summary"]))
            row.append(pct_text(worst))
            rows.append(row)
            if n != counts[-1]:
                self.note("convergence, %d increments" % n, worst, "head load at the tip movements")
                for j in range(len(plot["head_loads"])):
                    self.note("convergence, %d increments" % n,
                              pct(plot["head_loads"][j][1], finest["head_loads"][j][1]), "head load %g kN" % plot["head_loads"][j][0])
        deck = vm.read_deck(decks[0])
        header = ["increments"]
        for p in deck["head_loads"]:
            header += ["head mvmt at %g kN (mm)" % p, "diff. (%)"]
        header.append("head loads at the tip movements: largest diff. (% of the largest load)")
        text = "Table: Example 04 with 10 to 200 increments, beside the run with 200\n\n" + table(header, rows)
        self.write("convergence.md", text)
        for j, p in enumerate(deck["head_loads"]):
            data["conv-%d.dat" % j] = [(n, plot["head_loads"][j][1] * 1000) for n, plot in zip(counts, plots)]
        plots_g = ["'conv-%d.dat' using 1:2 with linespoints pt 7 title 'head load %g kN'" % (j, p)
                   for j, p in enumerate(deck["head_loads"])]
        self.figure("fig-convergence", "set logscale x\nset xlabel 'number of increments'\n"
                    "set ylabel 'head movement (mm)'\nset grid\nset xtics (10, 20, 50, 100, 200)\n"
                    "set key center right\nplot " + ", ".join(plots_g) + "\n", data, "14cm,7cm")

    def closing_note(self):
        rows = []
        for k, v in self.largest.items():
            printed = self.printed.get(k)
            rows.append([k, pct_text(v[0]) if abs(v[0]) < 1 else "%+.2f" % v[0], v[1],
                         "%d of %d" % tuple(printed) if printed else ""])
        text = "Table: The largest difference in each comparison of this chapter\n\n"
        text += table(["comparison", "largest difference (%)", "where", "printed values that differ"], rows,
                      ["l", "r", "l", "r"])
        self.write("closing-note.md", text)
        with open(os.path.join(self.out, "largest-differences.json"), "w") as f:
            json.dump(self.largest, f, indent=1)


def sentence(parts):
    text = "; ".join(parts)
    return text[0].upper() + text[1:]


def interpolate(points, x):
    """y at x on a polyline of (x, y) points sorted by x (extended along its end pieces)."""
    pts = sorted(points)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x <= x1 or (x1, y1) == pts[-1]:
            return y0 + (x - x0) * (y1 - y0) / (x1 - x0) if x1 != x0 else y1
    return pts[-1][1]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    runner, examples, out = (os.path.abspath(a) for a in sys.argv[1:])
    runs = os.path.join(out, "runs")
    shutil.rmtree(runs, ignore_errors=True)
    os.makedirs(runs)
    chapter = Chapter(runner, examples, out)
    chapter.hand_curves()
    ex05 = chapter.example("05", "05-user-curves-english")
    ex06 = chapter.example("06", "06-user-tz-downdrag-english")
    chapter.hand_increment()
    chapter.solution_figures(ex05, ex06)
    chapter.reference_case()
    chapter.convergence()
    chapter.closing_note()


if __name__ == "__main__":
    main()
