"""How long must the pile of example 01 be? A study of its length with the vorten module.

Example 01 is a driven pipe pile, 18 in across, in soft clay over stiff clay (the stiff
clay begins 20 ft down and reaches 50 ft). This script runs the project with pile lengths
from 20 ft to 48 ft, in the process and in parallel threads, and plots the two capacities
read from each load-settlement curve against the length.

    PYTHONPATH=build/python python3 doc/examples/pile_length_study.py [PICTURE.png]

(PICTURE.png: doc/images/pile-length-study.png unless given.) Needs matplotlib
(python3-matplotlib) and pandas (python3-pandas).
"""

import concurrent.futures
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402
import pandas  # noqa: E402

import vorten  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
PICTURE = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent / "images" / "pile-length-study.png"

base = vorten.Project.open(HERE.parent.parent / "examples" / "01-driven-pile-clay-english.vt4d")
print(base.title, "-", base.units, "units:", base.pile)


def capacities(length_ft):
    """The two capacities of the pile at a length, in kips."""
    project = base.copy()  # each run gets a project of its own
    project.pile.length = length_ft * 12  # the project is in inches
    results = project.run()  # the other threads go on while the engine computes
    capacity = results.capacity
    kips = [c.load / 1000 if c.reached else float("nan") for c in (capacity.davisson, capacity.ten_percent_diameter)]
    return [length_ft, *kips, len(results.checks)]


lengths = range(20, 50, 2)
with concurrent.futures.ThreadPoolExecutor() as pool:
    rows = list(pool.map(capacities, lengths))
study = pandas.DataFrame(rows, columns=["length (ft)", "Davisson (kips)", "10% of the diameter (kips)", "checks"])
print(study.to_string(index=False))

figure, axes = plt.subplots(figsize=(6.4, 4.2), dpi=150)
axes.plot(study["length (ft)"], study["Davisson (kips)"], marker="o", label="Davisson's offset limit")
axes.plot(study["length (ft)"], study["10% of the diameter (kips)"], marker="s",
          label="Load at a head movement of 10% of the diameter")
axes.set_xlabel("Pile length (ft)")
axes.set_ylabel("Capacity (kips)")
axes.set_title(base.title, fontsize=9)
axes.grid(True, linewidth=0.5, alpha=0.5)
axes.legend(fontsize=8)
figure.tight_layout()
figure.savefig(PICTURE)
print("Picture:", PICTURE)
