"""Project files: the three generations opened, decks saved as the desktop program saves
them, damaged and missing files refused with the system's messages, copies."""

import errno
import os
import pathlib

import pytest
import vorten

from conftest import EXAMPLES, PROJECT_DATA


@pytest.mark.parametrize("deck", EXAMPLES, ids=lambda p: p.stem)
def test_an_example_saved_again_is_byte_for_byte_the_same(deck, tmp_path):
    project = vorten.Project.open(deck)
    project.save(tmp_path / deck.name)
    assert (tmp_path / deck.name).read_bytes() == deck.read_bytes()
    assert (tmp_path / deck.with_suffix(".gwi").name).exists()
    assert project.file_name == str(tmp_path / deck.name)
    # Saved under its own name again: the same bytes.
    project.save()
    assert (tmp_path / deck.name).read_bytes() == deck.read_bytes()


@pytest.mark.parametrize("old,converted", [("previous_generation.vt3d", "previous_generation_converted.vt4d"),
                                           ("oldest_generation.vtd", "oldest_generation_converted.vt4d")])
def test_older_generations_open_as_the_decks_they_convert_to(old, converted, tmp_path):
    project = vorten.Project.open(PROJECT_DATA / old)
    assert project.deck().encode("utf-8") == (PROJECT_DATA / converted).read_bytes()
    # Its own name is an older generation's: it is saved under a new one only.
    with pytest.raises(ValueError):
        project.save()
    project.save(tmp_path / "new.vt4d")
    assert (tmp_path / "new.vt4d").read_bytes() == (PROJECT_DATA / converted).read_bytes()


def test_a_damaged_file_raises_with_the_readers_message(tmp_path):
    text = EXAMPLES[0].read_text()
    damaged = tmp_path / "damaged.vt4d"
    damaged.write_text(text.replace("0.0001 480 ", "0.0001 abc "))
    with pytest.raises(vorten.ProjectFileError) as refused:
        vorten.Project.open(damaged)
    assert str(refused.value) == "Error on Line 14 Item 2\nA floating point number was expected but not found."
    assert refused.value.path == str(damaged)
    assert isinstance(refused.value, ValueError) and isinstance(refused.value, vorten.Error)

    short = tmp_path / "short.vt4d"
    short.write_text(text[:150])
    with pytest.raises(vorten.ProjectFileError) as refused:
        vorten.Project.open(short)
    assert str(refused.value) == "This file either invalid or incomplete."


def test_a_missing_or_unreadable_file_raises_os_errors(tmp_path):
    missing = tmp_path / "missing.vt4d"
    with pytest.raises(FileNotFoundError) as refused:
        vorten.Project.open(missing)
    assert refused.value.errno == errno.ENOENT
    assert refused.value.strerror == "The file %s was not found." % missing
    with pytest.raises(IsADirectoryError):
        vorten.Project.open(tmp_path)
    project = vorten.Project.open(EXAMPLES[0])
    with pytest.raises(OSError):
        project.save(tmp_path / "no folder" / "p.vt4d")
    assert project.file_name == str(EXAMPLES[0])


def test_a_long_title_is_cut_with_a_warning(tmp_path):
    deck = tmp_path / "title.vt4d"
    deck.write_bytes(b"t" * 90 + EXAMPLES[0].read_bytes()[EXAMPLES[0].read_bytes().index(b"\r\n"):])
    with pytest.warns(UserWarning, match="longer than 80 characters; the rest was ignored"):
        project = vorten.Project.open(deck)
    assert project.title == "t" * 80


def test_a_copy_is_independent_and_keeps_switched_off_tables():
    project = vorten.Project.open(EXAMPLES[0])
    project.tip_movements = [0.01, 0.02, 0.03]  # kept, though the project uses head loads
    project.units = "S.I."
    copy = project.copy()
    assert copy.deck() == project.deck()
    assert copy.tip_movements == project.tip_movements
    assert copy.soil_layers == project.soil_layers
    assert copy.file_name == project.file_name
    copy.pile.length = 10
    copy.head_loads = [100, 200]
    assert project.pile.length != 10 and project.head_loads != [100, 200]
    import copy as copying
    assert copying.deepcopy(project).deck() == project.deck()


def test_paths_may_be_path_objects_or_text(tmp_path):
    project = vorten.Project.open(str(EXAMPLES[0]))
    project.save(os.fspath(tmp_path / "a.vt4d"))
    project.save(pathlib.PurePath(tmp_path / "b.vt4d"))
    assert (tmp_path / "a.vt4d").read_bytes() == (tmp_path / "b.vt4d").read_bytes()
