"""Fixtures of the tests of the Python module: the examples, the runner to compare with, and
helpers that read what vorten-run prints and writes.

The module is found through PYTHONPATH (the build's python/ folder); ctest sets it and
VORTEN_RUN, the runner of the same build.
"""

import csv
import os
import pathlib
import shutil
import subprocess

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[3]
EXAMPLES = sorted((SOURCE / "examples").glob("*.vt4d"))
PROJECT_DATA = SOURCE / "tests" / "data" / "project"


@pytest.fixture(scope="session")
def runner():
    path = os.environ.get("VORTEN_RUN") or str(SOURCE / "build" / "bin" / "vorten-run")
    if not os.access(path, os.X_OK):
        pytest.fail("vorten-run is needed to compare with (set VORTEN_RUN): " + path)
    return path


def printed_tables(output):
    """The tables vorten-run prints for a run: {"tip movements": rows, "head loads": rows},
    each row the four numbers as printed."""
    tables, current = {}, None
    for line in output.splitlines():
        if line.startswith("Load-settlement summary for the tip movements"):
            current = tables.setdefault("tip movements", [])
        elif line.startswith("Results for the given head loads"):
            current = tables.setdefault("head loads", [])
        elif not line.strip():
            current = None
        elif current is not None and not line.lstrip().startswith("Head load"):
            current.append(line.split())
    return tables


def printed(value):
    """A number as vorten-run prints it: five significant digits in exponent form."""
    text = "%.4E" % value
    return "0.0000E+00" if text == "-0.0000E+00" else text


def run_with_runner(runner, deck, folder):
    """Runs a copy of the deck in folder with vorten-run: (its output, the copy's path)."""
    copy = pathlib.Path(folder) / pathlib.Path(deck).name
    shutil.copy(deck, copy)
    done = subprocess.run([runner, str(copy)], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    return done.stdout, copy


def summary_rows(runner, decks, folder, jobs=2):
    """The rows of vorten-run's --summary for copies of the decks in folder."""
    copies = []
    for deck in decks:
        copy = pathlib.Path(folder) / pathlib.Path(deck).name
        shutil.copy(deck, copy)
        copies.append(str(copy))
    summary = pathlib.Path(folder) / "summary.csv"
    subprocess.run([runner, *copies, "--jobs", str(jobs), "--summary", str(summary)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    with open(summary, newline="") as f:
        return list(csv.DictReader(f))
