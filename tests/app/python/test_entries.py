"""Values set from Python go through the checks of the desktop program's fields and tables,
are refused with their messages, and a refused value or list changes nothing."""

import math

import pytest
import vorten

from conftest import EXAMPLES


@pytest.fixture
def project():
    return vorten.Project.open(EXAMPLES[0])


# The fields of "Pile Properties": what is set, and the message of the field when it is
# refused (None: accepted, with the value stored).
PILE_ENTRIES = [
    ("length", 0, "Entry must be greater than 0"),
    ("length", -40 * 12, "Entry must be greater than 0"),
    ("length", 2e6, "Entry must be less than or equal to 1000000"),
    ("length", "40*12+12", None),
    ("length", "x", "Entry could not be evaluated:\ninvalid character(s) in expression"),
    ("length", "1/0", "Floating point division by zero"),
    ("length", float("nan"), "Invalid floating point operation"),
    ("length", float("inf"), "Floating point overflow"),
    ("length", 10 ** 400, "Floating point overflow"),
    ("increments", 7.5, "Entry must be an integer."),
    ("increments", 9, "Entry must be greater than or equal to 10"),
    ("increments", 201, "Entry must be less than or equal to 200"),
    ("increments", "abc", "Entry must be a valid integer."),
    ("increments", "4*25", None),
    ("tolerance", 0, "Entry must be greater than or equal to 1E-9"),
    ("tolerance", 2, "Entry must be less than or equal to 1"),
    ("tip_area", 2e9, "Entry must be less than or equal to 1E9"),
    ("diameter", 24, None),
    ("head_coord", -12, None),
]


@pytest.mark.parametrize("name,value,message", PILE_ENTRIES, ids=lambda v: str(v))
def test_pile_field_checks_its_entry(project, name, value, message):
    before = getattr(project.pile, name)
    deck = project.deck()
    if message is None:
        setattr(project.pile, name, value)
        expected = eval(value) if isinstance(value, str) else value
        assert getattr(project.pile, name) == expected
        return
    with pytest.raises(ValueError) as refused:
        setattr(project.pile, name, value)
    assert str(refused.value) == message
    assert isinstance(refused.value, vorten.EntryError) and isinstance(refused.value, vorten.Error)
    assert getattr(project.pile, name) == before
    assert project.deck() == deck


def test_pile_fields_take_numbers_or_expressions_only(project):
    with pytest.raises(TypeError):
        project.pile.length = [480]
    with pytest.raises(TypeError):
        project.pile.length = None
    with pytest.raises(AttributeError):
        project.pile.tip_coord = 10
    project.pile.head_coord = 6
    assert project.pile.tip_coord == 6 + project.pile.length


TABLE_ENTRIES = [
    ("tip_movements", [0.1], 'The table "Tip Movements" takes 2 to 100 rows, not 1.'),
    ("tip_movements", [0.01 * i for i in range(1, 102)], 'The table "Tip Movements" takes 2 to 100 rows, not 101.'),
    ("tip_movements", [0.1, "2*"], 'The table "Tip Movements", row 2: Entry could not be evaluated:\n'
                                   "unexpected end of expression"),
    ("head_loads", [], 'The table "Pile-Head Loads" takes 1 to 50 rows, not 0.'),
    ("head_loads", [1e5, float("nan")], 'The table "Pile-Head Loads", row 2: Invalid floating point operation'),
    ("qw_curve", [(0, 0), (1, 2, 3)], 'The table "Tip Load vs. Tip Movement", row 2 holds 3 values; it takes 2.'),
    ("settlement", [(0, 0)] * 101, 'The table "Soil Settlement Profile" takes 2 to 100 rows, not 101.'),
    ("tz_factors", [(0, 1, 1), (480, 1, "1/0")],
     'The table "Modification Factors on t-z Curves", row 2: Floating point division by zero'),
]


@pytest.mark.parametrize("name,rows,message", TABLE_ENTRIES, ids=lambda v: str(v)[:40])
def test_table_checks_the_whole_list_before_storing_a_row(project, name, rows, message):
    before = getattr(project, name)
    with pytest.raises(ValueError) as refused:
        setattr(project, name, rows)
    if message.endswith("unexpected end of expression"):
        # The evaluator's own detail line.
        assert str(refused.value).split("\n")[0] == message.split("\n")[0]
    else:
        assert str(refused.value) == message
    assert getattr(project, name) == before


def test_tables_take_lists_of_numbers_and_rows(project):
    project.tip_movements = [0.01, "2*0.01", 0.05]
    assert project.tip_movements == [0.01, 0.02, 0.05]
    project.qw_curve = [(0, 0), (5000, 0.1), [9000, 0.4]]
    assert project.qw_curve == [(0, 0), (5000, 0.1), (9000, 0.4)]
    project.pile.axial_stiffness = [(0, 8e8), (480, 8e8)]
    assert project.pile.axial_stiffness == [(0, 8e8), (480, 8e8)]
    with pytest.raises(ValueError, match='takes 2 to 50 rows, not 1'):
        project.pile.axial_stiffness = [(0, 8e8)]


def test_soil_layers_check_their_types_and_properties(project):
    layers = project.soil_layers
    assert [l.soil_type for l in layers] == [1, 1]
    assert layers[0].soil_type_name == vorten.SOIL_TYPES[1] == "Driven Pile in Clay (Coyle & Reese)"
    # A clay method has no friction angle: the property is None, and a value for it refused.
    assert layers[0].top_data.friction_angle is None
    assert layers[0].top_data.undrained_shear_strength == 5
    deck = project.deck()
    changed = project.soil_layers
    changed[1].top_data.friction_angle = 30
    with pytest.raises(ValueError) as refused:
        project.soil_layers = changed
    assert str(refused.value) == ('Soil layer 2: "Driven Pile in Clay (Coyle & Reese)" does not use friction_angle; '
                                  "leave it None.")
    for soil_type, message in ((7, "Soil layer 1: the soil type must be 1 to 6 or a name of vorten.SOIL_TYPES."),
                               ("Clay", 'Soil layer 1: "Clay" is no soil type (vorten.SOIL_TYPES lists them).')):
        changed = project.soil_layers
        changed[0].soil_type = soil_type
        with pytest.raises(ValueError) as refused:
            project.soil_layers = changed
        assert str(refused.value) == message
    with pytest.raises(ValueError, match='"Soil Layers" takes 1 to 30 rows, not 31'):
        project.soil_layers = [layers[0]] * 31
    assert project.deck() == deck

    # A sand layer by its name: the properties a sand method uses; one left None takes the
    # value of a new row (0); the top of each layer is the bottom of the one above.
    sand = vorten.SoilLayer("Driven Pile in Sand (Mosher)", "50*12",
                            vorten.LayerData(effective_unit_weight=0.035, friction_angle=32,
                                             ultimate_unit_side_friction=8, ultimate_unit_tip_resistance=400),
                            vorten.LayerData(effective_unit_weight=0.035, friction_angle=34, blow_counts=20,
                                             ultimate_unit_side_friction=9, ultimate_unit_tip_resistance=500))
    project.soil_layers = [layers[0], sand]
    stored = project.soil_layers
    assert stored[0] == layers[0]
    assert stored[1].soil_type == 2 and stored[1].bottom == 600
    assert stored[1].top_data.blow_counts == 0 and stored[1].bottom_data.blow_counts == 20
    assert stored[1].top_data.undrained_shear_strength is None
    assert "\r\n2 2  2.40000000000000E+0002  6.00000000000000E+0002\r\n" in project.deck()


def test_user_curves(project):
    project.user_tz_curves = True
    project.user_qw_curve = True
    curves = [vorten.TzCurve(0, [(0, 0), (2, 0.1), (2, 1)]), vorten.TzCurve("40*12", [(0, 0), (4, 0.2), (4, 1)])]
    project.tz_curves = curves
    assert project.tz_curves == [vorten.TzCurve(0.0, [(0.0, 0.0), (2.0, 0.1), (2.0, 1.0)]),
                                 vorten.TzCurve(480.0, [(0.0, 0.0), (4.0, 0.2), (4.0, 1.0)])]
    with pytest.raises(ValueError) as refused:
        project.tz_curves = [curves[0], vorten.TzCurve(480, [(0, 0)])]
    assert str(refused.value) == 'The table "t-z curve 2" takes 2 to 100 rows, not 1.'
    project.qw_curve = [(0, 0), (20000, 0.5), (30000, 2)]
    results = project.run()
    assert list(results.qw_curve["tip load"]) == [0, 20000, 30000]
    assert sorted(set(results.tz_curves["depth"])) == [0, 480]


def test_title_switches_and_units(project):
    with pytest.raises(ValueError, match="at most 80 characters"):
        project.title = "x" * 81
    with pytest.raises(ValueError, match="line break"):
        project.title = "two\nlines"
    project.title = "y" * 80
    assert project.deck().startswith("y" * 80 + "\r\n")

    project.load_method = "tip movements"
    assert project.load_method == "tip movements"
    with pytest.raises(ValueError, match='"generated tip movements", "tip movements" or "head loads"'):
        project.load_method = "loads"
    project.downdrag = True
    project.apply_qw_factors = True
    project.qw_factors.q_multiplier = "1.5"
    deck = project.deck().split("\r\n")
    assert deck[-2] == "1.5 1" and deck[-3] == " 1"

    length = project.pile.length
    project.units = "S.I."
    assert project.units == "S.I."
    assert math.isclose(project.pile.length, length / 39.37007874)
    with pytest.raises(ValueError, match='"English"'):
        project.units = "metric"


def test_new_project_and_its_refusals(tmp_path):
    project = vorten.Project.new(units="SI")
    assert project.units == "S.I." and project.file_name.endswith("NewVORTEN.vt4d")
    assert project.pile.length == 0 and project.pile.increments == 50
    with pytest.raises(ValueError, match='give save a path ending in ".vt4d"'):
        project.save()
    with pytest.raises(ValueError, match='give a path ending in ".vt4d"'):
        project.save(tmp_path / "old.vtd")
    # A pile of no length is what the engine refuses: the run says so.
    with pytest.raises(vorten.RunError) as stopped:
        project.run()
    assert stopped.value.code == 3
