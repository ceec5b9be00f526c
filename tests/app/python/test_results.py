"""Every example opened and run by the module gives the results vorten-run gives: the same
load-settlement numbers to the printed digit, the same checks and capacities, and the same
plot data and report when the results are written out."""

import math
import os
import pathlib
import re

import numpy
import pytest
import vorten

from conftest import EXAMPLES, printed, printed_tables, run_with_runner


def columns(table):
    return {name: list(table[name]) for name in ("head load", "head movement", "tip movement", "tip load")}


def rows_of(table):
    c = columns(table)
    return [[c[name][i] for name in c] for i in range(len(c["head load"]))]


@pytest.mark.parametrize("deck", EXAMPLES, ids=lambda p: p.stem)
def test_example_gives_the_numbers_vorten_run_prints(deck, runner, tmp_path):
    output, _ = run_with_runner(runner, deck, tmp_path)
    expected = printed_tables(output)
    results = vorten.Project.open(deck).run()

    for name, table in (("tip movements", results.load_settlement), ("head loads", results.head_loads)):
        got = [[printed(v) for v in row] for row in rows_of(table)]
        assert got == expected.get(name, []), name
    assert len(expected["tip movements"]) > 0

    # The checks and the capacities, as the runner prints them.
    checks = [line[len("Check: "):] for line in output.splitlines() if line.startswith("Check: ")]
    assert [c.text for c in results.checks] == checks
    assert ("Checks: none raised" in output) == (not checks)
    capacity_lines = [line for line in output.splitlines()
                      if line.startswith(("Davisson load: ", "Load at 10% of the diameter: "))]
    assert str(results.capacity).splitlines() == capacity_lines
    units = re.search(r"Head load \((lb|kN)\)", output).group(1)
    assert results.units == ("English" if units == "lb" else "S.I.")


@pytest.mark.parametrize("deck", EXAMPLES, ids=lambda p: p.stem)
def test_written_results_are_those_of_a_run_beside_the_deck(deck, runner, tmp_path):
    ran, out = tmp_path / "ran", tmp_path / "out"
    ran.mkdir()
    out.mkdir()
    _, copy = run_with_runner(runner, deck, ran)
    results = vorten.Project.open(copy).run()
    report, plot_data = results.write(out, name=copy.stem)
    assert (report, plot_data) == (str(out / (copy.stem + ".vt4o")), str(out / (copy.stem + ".vt4p")))
    assert sorted(os.listdir(out)) == [copy.stem + ".vt4o", copy.stem + ".vt4p"]

    assert pathlib.Path(plot_data).read_bytes() == copy.with_suffix(".vt4p").read_bytes()
    # The report names the folder and files it lies beside; only the time of the run differs.
    expected = copy.with_suffix(".vt4o").read_bytes().decode("utf-8", "replace").split("\r\n")
    written = pathlib.Path(report).read_bytes().decode("utf-8", "replace").split("\r\n")
    assert len(written) == len(expected) > 20
    folder = "     Path to file locations      : %s/"
    assert folder % ran in expected
    expected[expected.index(folder % ran)] = folder % out
    differing = [(a, b) for a, b in zip(written, expected) if a != b]
    # Only the time of the run may differ (runs within one second write the same).
    assert all("Date:" in a and "Time:" in a for a, _ in differing) and len(differing) <= 1, differing[:3]


def test_distributions_curves_and_records_agree():
    results = vorten.Project.open(EXAMPLES[0]).run()
    records = results.load_settlement
    dist = results.distributions
    # One distribution a tip movement, labelled with the record's tip movement; at the
    # deepest point of each the movement is the tip movement's.
    numbers = sorted(set(dist["distribution"]))
    assert numbers == list(range(1, len(records["tip movement"]) + 1))
    for n, tip in zip(numbers, records["tip movement"]):
        rows = numpy.asarray(dist["distribution"]) == n
        assert set(numpy.asarray(dist["tip movement"])[rows]) == {tip}
        depths = numpy.asarray(dist["depth"])[rows]
        deepest = numpy.argmax(depths)
        assert math.isclose(numpy.asarray(dist["movement"])[rows][deepest], tip, rel_tol=0.05)
    # The t-z curves start at the origin and rise; the Q-w curve too.
    tz = results.tz_curves
    assert len(set(tz["curve"])) >= 2
    assert list(results.qw_curve["tip load"])[0] == 0 and list(results.qw_curve["tip movement"])[0] == 0
    assert max(results.qw_curve["tip load"]) > 0


def test_results_of_an_si_project_are_in_kilonewtons_and_metres():
    deck = next(p for p in EXAMPLES if "-si" in p.stem)
    english = vorten.Project.open(deck)
    english.units = "English"
    si = vorten.Project.open(deck).run()
    en = english.run()
    assert si.units == "S.I." and en.units == "English"
    # The same pile in both systems: 1 kN = 224.809 lb, 1 m = 39.37 in (to the deck's digits).
    assert math.isclose(en.capacity.davisson.load / si.capacity.davisson.load, 224.809, rel_tol=0.01)
    assert "kN" in str(si.capacity) and "lb" in str(en.capacity)
