"""Runs in the process: nothing written beside the project, the current directory kept, the
run's own folder removed; runs from several Python threads at once and studies in threads
give what single runs give; a run that stops raises with the report's warning."""

import math
import os
import shutil
import statistics
import sys
import threading
import time

import numpy
import pytest
import vorten

from conftest import EXAMPLES, summary_rows


def records(results):
    """The four columns of the tip-movement records followed by the head-load records."""
    return [list(results.load_settlement[c]) + list(results.head_loads[c])
            for c in ("head load", "head movement", "tip movement", "tip load")]


def test_a_run_writes_nothing_beside_the_project_and_keeps_the_current_directory(tmp_path, monkeypatch):
    folder = tmp_path / "project"
    folder.mkdir()
    deck = folder / EXAMPLES[0].name
    shutil.copy(EXAMPLES[0], deck)
    private = tmp_path / "tmp"
    private.mkdir()
    monkeypatch.setenv("TMPDIR", str(private))
    monkeypatch.chdir(folder)
    results = vorten.Project.open(deck.name).run()
    assert os.getcwd() == str(folder)
    assert os.listdir(folder) == [deck.name]  # no names.dat, no lock, no report
    assert os.listdir(private) == []          # the run's own folder is gone
    assert len(results.load_settlement["head load"]) > 0
    assert "names.dat" not in os.listdir(tmp_path)


def test_runs_in_several_threads_at_once_equal_single_runs():
    projects = [vorten.Project.open(deck) for deck in EXAMPLES]
    single = [records(p.run()) for p in projects]
    got = [[None] * len(projects) for _ in range(4)]
    errors = []

    def work(t):
        try:
            for i, p in enumerate(projects):
                got[t][i] = records(p.run())
        except Exception as e:  # noqa: BLE001 -- reported below
            errors.append(e)

    threads = [threading.Thread(target=work, args=(t,)) for t in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(timeout=300)
    assert not errors
    assert all(row == single for row in got)


def test_the_interpreter_runs_other_threads_while_the_engine_computes():
    project = vorten.Project.open(EXAMPLES[0])
    project.pile.increments = 200
    project.head_loads = [4000 * i for i in range(1, 51)]
    spans, stamps, done = [], [], threading.Event()

    def work():
        for _ in range(25):
            start = time.perf_counter()
            project.run()
            spans.append((start, time.perf_counter()))
        done.set()

    # The lock changes hands often, so that handing it over does not hide whether a run
    # holds it.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-4)
    try:
        worker = threading.Thread(target=work)
        worker.start()
        while not done.is_set():
            stamps.append(time.perf_counter())
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    stamps = numpy.array(stamps)
    # Held during a run, the lock would stop this thread for the whole of the run: its
    # longest pause within a run would be nearly the run's length (shares near 1).
    # Released, this thread goes on while the engine computes, pausing only as the system
    # shares the processors out.
    shares = []
    for start, end in spans:
        inside = stamps[(stamps >= start) & (stamps <= end)]
        edges = numpy.concatenate(([start], inside, [end]))
        shares.append(numpy.max(numpy.diff(edges)) / (end - start))
    assert statistics.median(shares) < 0.8, shares


def test_a_study_in_two_threads_equals_single_runs_and_the_runners_summary(runner, tmp_path):
    table = vorten.study(EXAMPLES, jobs=2)
    expected = summary_rows(runner, EXAMPLES, tmp_path)
    assert len(table["deck"]) == len(expected)
    numbers = ("head load", "head movement", "tip movement", "tip load")
    for i, row in enumerate(expected):
        assert os.path.basename(table["deck"][i]) == os.path.basename(row["deck"])
        assert int(table["result"][i]) == int(row["result"]) == 0
        assert table["units"][i] == row["units"] and table["loading"][i] == row["loading"]
        assert int(table["index"][i]) == int(row["index"])
        assert int(table["checks"][i]) == int(row["checks"])
        for name in numbers:
            written = next(v for k, v in row.items() if k.startswith(name + " ("))
            assert math.isclose(table[name][i], float(written), rel_tol=1e-12, abs_tol=1e-300)

    # Each deck's rows are the records of its single run, exactly.
    for deck in EXAMPLES:
        single = vorten.Project.open(deck).run()
        rows = numpy.asarray(table["deck"]) == str(deck)
        for name in numbers:
            assert list(numpy.asarray(table[name])[rows]) == list(single.load_settlement[name]) + list(
                single.head_loads[name])

    # Projects run as they stand, the same way.
    projects = vorten.study([vorten.Project.open(deck) for deck in EXAMPLES], jobs=2)
    for name in numbers:
        assert list(projects[name]) == list(table[name])


def test_a_study_reports_failed_decks_and_goes_on(tmp_path):
    damaged = tmp_path / "damaged.vt4d"
    damaged.write_text(EXAMPLES[0].read_text().replace("0.0001 480 ", "0.0001 abc "))
    stopped = vorten.Project.open(EXAMPLES[0])
    stopped.pile.length = 700  # below the soil profile
    table = vorten.study([tmp_path / "missing.vt4d", damaged, stopped, EXAMPLES[1]], jobs=2)
    results = list(table["result"])
    assert results[:3] == [66, 3, 6] and set(results[3:]) == {0}
    messages = list(table["message"])
    assert messages[0] == "the deck does not exist or is not a file"
    assert messages[1] == "INPUT DECK LINE 14, VALUE 2: A NUMBER IS EXPECTED FOR THE PILE LENGTH"
    assert "BEYOND THE EXTENT OF" in messages[2]
    assert list(table["index"])[:3] == [0, 0, 0] and list(table["checks"])[:3] == [-1, -1, -1]
    assert all(math.isnan(v) for v in list(table["head load"])[:3])
    with pytest.raises(ValueError, match="jobs must be 1 to 1024"):
        vorten.study(EXAMPLES, jobs=0)


def test_a_run_that_stops_raises_with_the_reports_warning():
    project = vorten.Project.open(EXAMPLES[0])
    project.pile.length = 700
    with pytest.raises(vorten.RunError) as stopped:
        project.run()
    error = stopped.value
    assert error.code == 6 and isinstance(error, RuntimeError)
    assert error.warning.startswith("THE VALUE OF X = ") and "THE INPUT STRENGTH CURVE" in error.warning
    assert str(error) == "Result 6: the analysis stopped: a depth lies outside the soil profile\n" + error.warning
    assert "**** WARNING ****" in error.report

    project.pile.length = 480
    project.load_method = "tip movements"
    project.tip_movements = [0.001 * i for i in range(1, 52)]  # the table takes them, the engine 50
    with pytest.raises(vorten.RunError) as refused:
        project.run()
    assert refused.value.code == 3
    assert str(refused.value) == ("Result 3: the input deck cannot be read\n"
                                  "INPUT DECK LINE 15, VALUE 1: THE NUMBER OF TIP MOVEMENTS 51 EXCEEDS THE "
                                  "CAPACITY OF 50")
