"""Tables of results: pandas DataFrames when pandas can be imported, else dicts of NumPy
arrays under the same column names (checked in an interpreter where pandas is hidden)."""

import os
import subprocess
import sys
import textwrap

import numpy
import pandas
import vorten

from conftest import EXAMPLES

LOAD_SETTLEMENT = ["head load", "head movement", "tip movement", "tip load"]
TABLES = {
    "load_settlement": LOAD_SETTLEMENT,
    "head_loads": LOAD_SETTLEMENT,
    "tz_curves": ["curve", "depth", "load transfer", "pile movement"],
    "qw_curve": ["tip load", "tip movement"],
    "distributions": ["distribution", "tip movement", "depth", "load", "movement"],
}
STUDY = ["deck", "result", "message", "units", "loading", "index"] + LOAD_SETTLEMENT + ["checks"]


def test_tables_are_data_frames_with_pandas():
    results = vorten.Project.open(EXAMPLES[0]).run()
    for name, columns in TABLES.items():
        table = getattr(results, name)
        assert isinstance(table, pandas.DataFrame), name
        assert list(table.columns) == columns, name
    assert results.load_settlement["head load"].dtype == numpy.float64
    assert results.tz_curves["curve"].dtype == numpy.int64
    study = vorten.study(EXAMPLES[:2], jobs=1)
    assert isinstance(study, pandas.DataFrame) and list(study.columns) == STUDY
    assert study["result"].dtype == numpy.int64 and study["checks"].dtype == numpy.int64


def test_tables_are_dicts_of_arrays_without_pandas():
    script = textwrap.dedent("""
        import sys
        sys.modules["pandas"] = None  # importing pandas now fails
        import json, numpy, vorten
        results = vorten.Project.open(sys.argv[1]).run()
        out = {}
        for name in %r:
            table = getattr(results, name)
            assert type(table) is dict, name
            assert all(isinstance(v, numpy.ndarray) for v in table.values()), name
            out[name] = {k: v.tolist() for k, v in table.items()}
        study = vorten.study([sys.argv[1]], jobs=1)
        assert type(study) is dict
        out["study"] = list(study)
        print(json.dumps(out))
    """ % (list(TABLES),))
    done = subprocess.run([sys.executable, "-c", script, str(EXAMPLES[0])], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, timeout=120, env=os.environ)
    assert done.returncode == 0, done.stderr
    import json
    got = json.loads(done.stdout)
    frames = vorten.Project.open(EXAMPLES[0]).run()
    for name, columns in TABLES.items():
        assert list(got[name]) == columns
        for column in columns:
            assert got[name][column] == getattr(frames, name)[column].tolist(), (name, column)
    assert got["study"] == STUDY
