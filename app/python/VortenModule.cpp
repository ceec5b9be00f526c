// VORTEN from Python: the extension module `vorten` (pybind11).
//
//   import vorten
//   project = vorten.Project.open("examples/01-driven-pile-clay-english.vt4d")
//   project.pile.length = 520
//   results = project.run()
//   results.load_settlement        # a pandas DataFrame, or a dict of NumPy arrays
//
// The module holds projects (ScriptProject.h) and runs them in the process (ScriptRun.h).
// It converts between Python values and the project's values here, and nowhere else:
//
// - A single value (a pile property, a multiplier) is a number or an expression as the
//   desktop program's fields take it ("12*40"), checked by the rules of its field; a list
//   of rows for a table is checked whole before anything is stored.
// - Tables of results are pandas DataFrames when pandas can be imported (asked at every
//   call), else dicts of NumPy arrays under the same column names.
// - The interpreter's lock is released while the engine runs, so runs in several Python
//   threads go on at once; everything that touches a project or a Python object is done
//   while the lock is held.
// - Errors become Python exceptions with the system's messages: vorten.EntryError (also a
//   ValueError) for a refused value, vorten.ProjectFileError (also a ValueError) for a
//   project file that cannot be read whole, OSError for a file that cannot be opened or
//   written, vorten.RunError (also a RuntimeError) for a run that did not come to results,
//   vorten.Error for the rest of the system's errors.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/ProjectCommands.h"
#include "app/commands/ProjectValues.h"
#include "app/project/ProjectFile.h"
#include "app/python/ScriptProject.h"
#include "app/python/ScriptRun.h"
#include "base/Errors.h"
#include "base/Units.h"
#include "engine/include/vorten/run_result.h"
#include "engine/include/vorten/soil_type.h"
#include "engine/include/vorten/version.h"
#include "tables/EntryCheck.h"
#include "tables/ProjectTables.h"

namespace py = pybind11;

namespace vorten::python {
namespace {

// ---------------------------------------------------------------------------------------
// Exceptions

PyObject* gError = nullptr;
// The exception types are created once, in the module's initialisation below, and these pointers
// keep them for TranslateErrors. They stay null until then, so the translator can only raise them
// after the module has been imported.
PyObject* gEntryError = nullptr;
PyObject* gProjectFileError = nullptr;
PyObject* gRunError = nullptr;

/// A project file that could not be read whole.
class EProjectFileError : public EVortenError {
public:
  // Path is kept on the C++ exception so that TranslateErrors can set it as the `path` attribute
  // of vorten.ProjectFileError. OpenProject gives the absolute path here, not the path as the
  // script wrote it.
  EProjectFileError(const std::string& message, std::string path) : EVortenError(message), Path(std::move(path)) {}
  std::string Path;
};

/// A run that did not come to results.
class ERunError : public EVortenError {
public:
  // Code, warning and report are copied out of the run's results, so the Python exception still
  // carries them after the results object is gone. They become its `code`, `warning` and `report`
  // attributes.
  ERunError(const std::string& message, const TRunResults& results)
      : EVortenError(message), Code(results.Result), Warning(results.Warning), Report(results.Report) {}
  int Code;
  std::string Warning;
  std::string Report;
};

/// A message with its lines separated by "\n" (the system separates some by CR).
std::string Lines(const std::string& message) {
  std::string text;
  // A CR LF pair becomes one "\n" because the LF is skipped. A lone CR also becomes "\n", and a
  // lone LF is copied unchanged. For example "a\r\nb\rc" gives "a\nb\nc", and an empty message
  // gives an empty string.
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r') {
      text += '\n';
      if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
    } else {
      text += message[i];
    }
  }
  return text;
}

// Calls the exception type with the cleaned message to build an instance, sets each extra
// attribute on that instance, and makes it the pending Python error. It creates Python objects, so
// it runs only from the exception translator, where the interpreter's lock is held.
void Raise(PyObject* type, const std::string& message,
           std::initializer_list<std::pair<const char*, py::object>> attrs) {
  py::object error = py::reinterpret_borrow<py::object>(type)(Lines(message));
  for (const auto& [name, value] : attrs) error.attr(name) = value;
  PyErr_SetObject(type, error.ptr());
}

// pybind11 calls this with the C++ exception that escaped a bound function. The catch clauses go
// from the most derived type to the most general. ERunError and EProjectFileError derive from
// EVortenError, so they must come before its clause, or they would lose their attributes and
// become plain vorten.Error. An exception that matches no clause leaves this function and passes
// on to pybind11's other translators.
void TranslateErrors(std::exception_ptr pending) {
  try {
    if (pending) std::rethrow_exception(pending);
  } catch (const ERunError& e) {
    // The message is the "Result N: ..." text built by RaiseRunError. The numbers and texts of the
    // run become attributes, so a script can branch on `code` without parsing the message.
    Raise(gRunError, e.what(),
          {{"code", py::int_(e.Code)}, {"warning", py::str(e.Warning)}, {"report", py::str(e.Report)}});
  } catch (const EProjectFileError& e) {
    Raise(gProjectFileError, e.what(), {{"path", py::str(e.Path)}});
  } catch (const EAssignError& e) {
    PyErr_SetString(gEntryError, Lines(e.what()).c_str());
  } catch (const EMathError& e) {
    PyErr_SetString(gEntryError, Lines(e.what()).c_str());
  } catch (const EInOutError& e) {
    // A nonzero code is an operating-system error, so OSError receives the pair (code, message),
    // just as Python's own I/O errors build it. A zero code means the failure was not the
    // system's, and it becomes vorten.Error.
    if (e.ErrorCode() != 0)
      PyErr_SetObject(PyExc_OSError, py::make_tuple(e.ErrorCode(), Lines(e.what())).ptr());
    else
      PyErr_SetString(gError, Lines(e.what()).c_str());
  } catch (const EVortenError& e) {
    PyErr_SetString(gError, Lines(e.what()).c_str());
  }
}

// Every refusal from this module goes through EAssignError, so TranslateErrors turns it into
// vorten.EntryError with exactly this message.
[[noreturn]] void Refuse(const std::string& message) { throw EAssignError(message); }

// ---------------------------------------------------------------------------------------
// Values from Python

/// A number or an expression, checked as the field of these limits checks an entry.
long double Entry(py::handle value, const TEntryLimits& limits = {}) {
  // A string is read as an expression, as the desktop program's fields take it, so "12*40" gives
  // 480 after CheckedEntry applies the limits. A bool is refused even though Python counts it as a
  // number, so True is never taken as 1.
  if (py::isinstance<py::str>(value)) return CheckedEntry(value.cast<std::string>(), limits);
  if (py::isinstance<py::bool_>(value) || !PyNumber_Check(value.ptr()))
    throw py::type_error(std::string("a number or an expression is expected, not ") + Py_TYPE(value.ptr())->tp_name);
  // PyFloat_AsDouble accepts any number type, including int, Fraction and NumPy scalars. It
  // returns -1.0 on failure, but -1.0 is also a valid value, so only a pending Python error marks
  // a real failure.
  const double number = PyFloat_AsDouble(value.ptr());
  if (number == -1.0 && PyErr_Occurred()) {
    // An int too large for a double, such as 10**400, becomes the system's EOverflow and is
    // reported like any other overflowing entry. Any other Python error is raised as it stands.
    if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
      PyErr_Clear();
      throw EOverflow();
    }
    throw py::error_already_set();
  }
  return CheckedEntry(static_cast<long double>(number), limits);
}

/// An entry of a table, refused with the table and row named.
long double TableEntry(py::handle value, const std::string& where) {
  // Wraps any of the system's errors with its place, for example `The table "Tip Movements", row
  // 3: ` followed by the message, and turns it into EAssignError, so it surfaces as EntryError.
  // Python type errors pass through unchanged.
  try {
    return Entry(value);
  } catch (const EVortenError& e) {
    throw EAssignError(where + ": " + e.what());
  }
}

std::string TableName(const TGridTable& table) { return "The table \"" + table.Caption() + "\""; }

/// The rows of a list for a table of columns values a row: a row of one value may be a
/// plain number.
std::vector<TRow> RowsOf(py::handle list, const TGridTable& table, std::size_t columns) {
  // A string is iterable, but it is refused so that its characters are never taken as rows. Rows
  // are counted from 1 in messages. For a one-column table, an item without a length is one value,
  // so [3, "2*2", (4,)] gives three rows. With two columns, (1, 2, 3) is refused as holding 3
  // values.
  if (py::isinstance<py::str>(list) || !py::hasattr(list, "__iter__"))
    throw py::type_error(TableName(table) + " takes a list of rows");
  std::vector<TRow> rows;
  for (py::handle item : py::reinterpret_borrow<py::iterable>(list)) {
    const std::string where = TableName(table) + ", row " + std::to_string(rows.size() + 1);
    TRow row;
    if (columns == 1 && !(py::hasattr(item, "__len__") && !py::isinstance<py::str>(item))) {
      row.push_back(TableEntry(item, where));
    } else {
      if (py::isinstance<py::str>(item) || !py::hasattr(item, "__iter__"))
        throw py::type_error(where + " is not a row of " + std::to_string(columns) + " values");
      // Every value of the row is checked before the count is compared, so a bad value is reported
      // ahead of a wrong count.
      for (py::handle value : py::reinterpret_borrow<py::iterable>(item)) row.push_back(TableEntry(value, where));
      if (row.size() != columns)
        Refuse(where + " holds " + std::to_string(row.size()) + " values; it takes " + std::to_string(columns) + ".");
    }
    // Nothing is stored in the table here. TableProperty and the other callers call SetRows only
    // after every row has been built, so a refused row leaves the project's table as it was.
    rows.push_back(std::move(row));
  }
  return rows;
}

/// Rows as Python values: a list of numbers for one column, else a list of tuples.
py::list RowsToPython(const std::vector<TRow>& rows) {
  // One-value rows come back as bare floats, so reading a one-column table gives a flat list that
  // RowsOf accepts again. Values are narrowed from long double to double.
  py::list out;
  for (const TRow& row : rows) {
    if (row.size() == 1) {
      out.append(py::float_(static_cast<double>(row[0])));
    } else {
      py::tuple values(row.size());
      for (std::size_t i = 0; i < row.size(); ++i) values[i] = py::float_(static_cast<double>(row[i]));
      out.append(values);
    }
  }
  return out;
}

// The name is compared in lower case, so "English", "ENGLISH", "S.I.", "si" and "Si" are all
// accepted. A non-string or any other name is refused with EntryError.
int UnitsCode(py::handle value) {
  if (py::isinstance<py::str>(value)) {
    std::string name = value.cast<std::string>();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "english") return kUnitsEnglish;
    if (name == "s.i." || name == "si") return kUnitsSI;
  }
  Refuse("The units are \"English\" (lb, in) or \"S.I.\" (kN, m).");
}

// Any code other than kUnitsEnglish is named "S.I.".
const char* UnitsName(int units) { return units == kUnitsEnglish ? "English" : "S.I."; }

// The load methods, in the order of Nloadmethod.
constexpr const char* kLoadMethods[] = {"generated tip movements", "tip movements", "head loads"};

// A name must equal a caption of kSoilMethods exactly, including case. A code must be a true int
// from 1 to kSoilTypeCount. Bools and floats such as 2.0 fall through to the refusal. `which`
// names the layer in each message.
int SoilTypeCode(py::handle value, const std::string& which) {
  if (py::isinstance<py::str>(value)) {
    const std::string name = value.cast<std::string>();
    for (const SoilMethod& method : kSoilMethods)
      if (name == method.caption) return method.code;
    Refuse(which + ": \"" + name + "\" is no soil type (vorten.SOIL_TYPES lists them).");
  }
  if (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value)) {
    const long long code = value.cast<long long>();
    if (code >= 1 && code <= kSoilTypeCount) return static_cast<int>(code);
  }
  Refuse(which + ": the soil type must be 1 to " + std::to_string(kSoilTypeCount) + " or a name of vorten.SOIL_TYPES.");
}

// ---------------------------------------------------------------------------------------
// Value objects of the tables

/// The properties of one row of a layer's data: what the script gave (numbers,
/// expressions or None), checked when the layers are stored.
struct TPyLayerData {
  // One slot per layer property, in the order of kLayerPropertyNames. Each slot holds the script's
  // object as given (a number, an expression string or None) and is checked only when PropertiesOf
  // runs, at assignment to Project.soil_layers.
  std::array<py::object, layer_record::kSlotCount> Values;
  // None marks a property as not given, so a fresh LayerData stores nothing for it.
  TPyLayerData() {
    for (py::object& value : Values) value = py::none();
  }
};

struct TPySoilLayer {
  // Defaults used when a SoilLayer is built through the constructor below: soil type 1, bottom
  // 0.0, and both data rows all None.
  py::object SoilType = py::int_(1);
  py::object Bottom = py::float_(0.0);
  TPyLayerData Top;
  TPyLayerData AtBottom;
};

struct TPyTzCurve {
  // Depth and points stay as the script gave them. They are checked as entries and as a two-column
  // table only when assigned to Project.tz_curves.
  py::object Depth = py::float_(0.0);
  py::object Points = py::list();
};

std::string ReprOf(py::handle value) { return py::repr(value).cast<std::string>(); }

// Lists only the slots that are not None, each under its property name. A LayerData with nothing
// given prints as "LayerData()".
std::string LayerDataRepr(const TPyLayerData& data) {
  std::string text = "LayerData(";
  bool first = true;
  for (int slot = 0; slot < layer_record::kSlotCount; ++slot) {
    if (data.Values[static_cast<std::size_t>(slot)].is_none()) continue;
    if (!first) text += ", ";
    text += std::string(kLayerPropertyNames[slot]) + "=" + ReprOf(data.Values[static_cast<std::size_t>(slot)]);
    first = false;
  }
  return text + ")";
}

// A property the layer has becomes a float, and one it lacks becomes None. This mirrors
// PropertiesOf, so reading layers and assigning them back keeps which properties are present.
TPyLayerData LayerDataOf(const TLayerProperties& properties) {
  TPyLayerData data;
  for (std::size_t slot = 0; slot < properties.size(); ++slot)
    if (properties[slot]) data.Values[slot] = py::float_(static_cast<double>(*properties[slot]));
  return data;
}

// Only the slots that are not None are evaluated, each as a table entry. A refused value is named
// by layer, side and property, for example "Soil layer 2, top, " followed by the property name.
TLayerProperties PropertiesOf(const TPyLayerData& data, const std::string& where) {
  TLayerProperties properties;
  for (std::size_t slot = 0; slot < properties.size(); ++slot)
    if (!data.Values[slot].is_none())
      properties[slot] = TableEntry(data.Values[slot], where + ", " + kLayerPropertyNames[slot]);
  return properties;
}

// Uses Python's ==, so 1 and 1.0 count as the same value, while the expression "2" and the number
// 2 do not.
bool SameValues(const py::object& a, const py::object& b) { return a.equal(b); }

// ---------------------------------------------------------------------------------------
// Tables of results

py::object Pandas() {
  // The import is attempted on every call, so installing pandas while the process runs changes
  // what later tables return. Only an ImportError means "no pandas"; any other error from
  // importing it propagates.
  try {
    return py::module_::import("pandas");
  } catch (py::error_already_set& e) {
    if (e.matches(PyExc_ImportError)) return py::none();
    throw;
  }
}

/// A table of named columns: a DataFrame with pandas, else a dict of arrays.
py::object Table(const std::vector<std::pair<std::string, py::object>>& columns) {
  // The dict keeps the order of the columns as listed, and the DataFrame takes its columns in that
  // same order.
  py::dict data;
  for (const auto& [name, values] : columns) data[py::str(name)] = values;
  const py::object pandas = Pandas();
  if (pandas.is_none()) return data;
  return pandas.attr("DataFrame")(data);
}

template <class F>
py::array_t<double> Floats(std::size_t count, F value) {
  // Allocates a fresh one-dimensional array of count doubles and fills it by calling value(i) once
  // for each index. Long double values are narrowed to double.
  py::array_t<double> array(static_cast<py::ssize_t>(count));
  auto out = array.mutable_unchecked<1>();
  for (std::size_t i = 0; i < count; ++i) out(static_cast<py::ssize_t>(i)) = static_cast<double>(value(i));
  return array;
}

template <class F>
py::array_t<std::int64_t> Integers(std::size_t count, F value) {
  // Like Floats, but with 64-bit integers. Callers pass ints, or the curve numbers of tz_curves,
  // which are stored as whole long doubles.
  py::array_t<std::int64_t> array(static_cast<py::ssize_t>(count));
  auto out = array.mutable_unchecked<1>();
  for (std::size_t i = 0; i < count; ++i) out(static_cast<py::ssize_t>(i)) = static_cast<std::int64_t>(value(i));
  return array;
}

py::object Texts(const std::vector<std::string>& texts) {
  py::list list;
  for (const std::string& text : texts) list.append(py::str(text));
  // dtype=object keeps each Python str whole, so the column holds ordinary strings of any length
  // rather than a fixed-width text type.
  return py::module_::import("numpy").attr("array")(list, py::arg("dtype") = "object");
}

// The four columns in the same order and under the same names as the matching columns of study's
// table, so the two can be compared or joined.
py::object RecordTable(const std::vector<TLoadSettlementRecord>& records) {
  const std::size_t n = records.size();
  return Table({{"head load", Floats(n, [&](std::size_t i) { return records[i].HeadLoad; })},
                {"head movement", Floats(n, [&](std::size_t i) { return records[i].HeadMovement; })},
                {"tip movement", Floats(n, [&](std::size_t i) { return records[i].TipMovement; })},
                {"tip load", Floats(n, [&](std::size_t i) { return records[i].TipLoad; })}});
}

// ---------------------------------------------------------------------------------------
// Results

const char* TopicName(TCheckTopic topic) {
  // Maps each check topic to the name a Python script sees as Check.topic.
  switch (topic) {
    case TCheckTopic::LoadSettlement:
      return "load-settlement curve";
    case TCheckTopic::QwCurve:
      return "Q-w curve";
    case TCheckTopic::TzCurves:
      return "t-z curves";
    case TCheckTopic::Distributions:
      return "distributions";
    case TCheckTopic::HeadLoads:
      return "head loads";
    case TCheckTopic::SoilLayers:
      return "soil layers";
    case TCheckTopic::Pile:
      return "pile";
  }
  return "";
}

struct TPyCheck {
  std::string Topic;
  std::string Text;
};

// Name is the label printed by CapacityLine. Units is the run's unit code, which CapacityLine
// receives with the load.
struct TPyCapacityLoad {
  std::string Name;
  int Units = 1;
  TCapacityLoad Load;
};

struct TPyCapacity {
  TPyCapacityLoad Davisson;
  TPyCapacityLoad TenPercentDiameter;
  double Elastic = 0;
  double Offset = 0;
};

// Gives None instead of a number when the value does not apply, as for the load of a criterion
// that was not reached.
py::object OptionalNumber(bool present, long double value) {
  if (!present) return py::none();
  return py::float_(static_cast<double>(value));
}

std::string CapacityText(const TPyCapacityLoad& c) { return CapacityLine(c.Name.c_str(), c.Load, c.Units); }

// For a result code between kRunRefused and kStopProperty, the message is "Result N: " plus the
// standard text for N. The run's own message is added on a new line only when it says something
// else. Any other code shows only the run's message. The ERunError carries code, warning and
// report on to Python.
[[noreturn]] void RaiseRunError(const TRunResults& results) {
  std::string text = "Result " + std::to_string(results.Result) + ": ";
  if (results.Result >= kRunRefused && results.Result <= kStopProperty) {
    text += runResultText(results.Result);
    if (!results.Message.empty() && results.Message != runResultText(results.Result)) text += "\n" + results.Message;
  } else {
    text += results.Message;
  }
  throw ERunError(text, results);
}

// ---------------------------------------------------------------------------------------
// The project's single values

struct TPile {
  // The shared pointer keeps the project alive as long as any Pile view exists. The view reads and
  // writes the live project data, so `project.pile.length = 520` changes the project itself.
  std::shared_ptr<TScriptProject> Project;
};

struct TQwFactorsView {
  std::shared_ptr<TScriptProject> Project;
};

/// A pile property: read, and stored after the check of its field.
template <long double TProgramData::*Field>
void PileProperty(py::class_<TPile>& pile, const char* name, const TEntryLimits& limits, const char* doc) {
  // One instantiation per member pointer. The getter narrows the long double to a Python float.
  // The setter runs Entry with the field's limits before assigning, so a refused value raises
  // EntryError and leaves the field unchanged.
  pile.def_property(
      name, [](const TPile& p) { return static_cast<double>(p.Project->Data().*Field); },
      [limits](TPile& p, py::handle value) { p.Project->Data().*Field = Entry(value, limits); }, doc);
}

// The switch is assigned first, and then the method codes and load switches are recomputed. Those
// updates read the new value, so what they derive always follows the switch just set. Every switch
// setter of Project goes through here.
void SetSwitch(TScriptProject& project, auto& field, auto value) {
  field = value;
  project.Data().UpdateMethodCodes();
  project.Data().UpdateLoadSwitches();
}

/// A table of the project read and written as rows of its columns (a plain or a
/// chart-bearing table of the catalogue).
template <class TTable>
void TableProperty(py::class_<TScriptProject, std::shared_ptr<TScriptProject>>& project, const char* name,
                   TTable* const TProjectTables::*table, std::vector<int> columns, const char* doc) {
  // `columns` maps positions within a Python row to columns of the grid. The getter and setter use
  // the same list, so a list read from the property can be assigned back unchanged.
  project.def_property(
      name,
      [table, columns](const TScriptProject& p) {
        return RowsToPython(TScriptProject::Rows(*(p.Tables().*table), columns));
      },
      [table, columns](TScriptProject& p, py::handle rows) {
        TGridTable& t = *(p.Tables().*table);
        // RowsOf checks and builds every row before SetRows is called, so a refused list leaves
        // the table untouched.
        TScriptProject::SetRows(t, columns, RowsOf(rows, t, columns.size()));
      },
      doc);
}

// Copies the name, the deck text and the review values while the interpreter's lock is held. The
// engine can then run from this input without the lock and without touching the project or any
// Python object.
TRunInput RunInputOf(const TScriptProject& project) {
  TRunInput input;
  input.Name = project.RunName();
  input.DeckText = project.DeckText();
  input.Review = project.ReviewValues();
  return input;
}

// An EInOutError with an OS error code (for example, a missing file) propagates and becomes
// OSError. A zero code means the file was opened but could not be read whole, which becomes
// ProjectFileError with the absolute path.
std::shared_ptr<TScriptProject> OpenProject(const std::string& path) {
  bool titleCut = false;
  std::unique_ptr<TScriptProject> project;
  try {
    project = TScriptProject::Open(path, titleCut);
  } catch (const EInOutError& e) {
    if (e.ErrorCode() != 0) throw;
    throw EProjectFileError(e.what(), AbsolutePath(path));
  }
  // A cut title only warns. If the script has turned warnings into errors, PyErr_WarnEx returns
  // nonzero with the error set, and that error is raised instead of returning the project.
  if (titleCut && PyErr_WarnEx(PyExc_UserWarning, TitleCutMessage().c_str(), 1) != 0) throw py::error_already_set();
  return std::shared_ptr<TScriptProject>(std::move(project));
}

// ---------------------------------------------------------------------------------------
// The study

py::object Study(py::iterable items, py::object jobs) {
  // Zero threads is passed on to RunMany when jobs is None. Otherwise jobs is converted through
  // Python's int(), so 2.9 counts as 2, and it must lie from 1 to 1024.
  unsigned threads = 0;
  if (!jobs.is_none()) {
    const long long n = py::int_(jobs).cast<long long>();
    if (n < 1 || n > 1024) Refuse("jobs must be 1 to 1024.");
    threads = static_cast<unsigned>(n);
  }
  const py::object fsdecode = py::module_::import("os").attr("fsdecode");
  std::vector<std::string> decks;
  std::vector<TRunInput> inputs;
  std::vector<std::size_t> inputOf;  // the input of each deck, or npos: failed before its run
  std::vector<TRunResults> failed;   // the failure of a deck that was not run, by deck
  for (py::handle item : items) {
    TRunResults failure;
    // A Project runs from its deck text in memory, so unsaved changes are included. Its file name
    // fills the deck column.
    if (py::isinstance<TScriptProject>(item)) {
      const TScriptProject& project = item.cast<const TScriptProject&>();
      decks.push_back(project.Data().FileName);
      inputs.push_back(RunInputOf(project));
    } else {
      // os.fsdecode accepts str, bytes and path-like objects. The deck column shows the path as
      // given, while the run uses its absolute form.
      const std::string deck = fsdecode(item).cast<std::string>();
      decks.push_back(deck);
      const std::string path = AbsolutePath(deck);
      const int kind = ProjectFileKind(path);
      // An older file is opened and converted now, while the lock is held, and any error is
      // recorded as this deck's failure instead of being raised. A cut title gives no warning
      // here.
      if (kind == kProjectFilePrevious || kind == kProjectFileOldest) {
        // An older generation runs as the deck it converts to.
        try {
          bool titleCut = false;
          TRunInput input = RunInputOf(*TScriptProject::Open(path, titleCut));
          input.Name = RunNameOf(path);
          inputs.push_back(std::move(input));
        } catch (const EVortenError& e) {
          failure.Result = kExitDataError;
          failure.Message = std::string("the project file cannot be read: ") + Lines(e.what());
        }
      } else {
        // A current-generation file is not read here. The run reads it from DeckFile, so it runs
        // as it lies on disk.
        TRunInput input;
        input.Name = RunNameOf(path);
        input.DeckFile = path;
        inputs.push_back(std::move(input));
      }
    }
    // inputOf maps each deck to its position in `inputs`. For example, decks A (read), B (failed)
    // and C (read) give inputs [A, C] and inputOf [0, npos, 1].
    inputOf.push_back(failure.Result == 0 ? inputs.size() - 1 : std::string::npos);
    // `failed` gets one entry for every deck, so it is indexed by deck, like decks and inputOf.
    failed.push_back(std::move(failure));
  }

  std::vector<TRunResults> ran;
  {
    // Every input has been built from Python values before the lock is released, so RunMany
    // touches nothing of Python and other Python threads keep running.
    py::gil_scoped_release release;
    ran = RunMany(inputs, threads);
  }

  // Parallel columns, one entry per output row, filled only through `row` so that all of them
  // always have the same length.
  std::vector<std::string> deckColumn, messages, units, loading;
  std::vector<int> results, indices, checks;
  std::vector<TLoadSettlementRecord> records;
  // A failed deck has a message and an empty units text. A successful one has units and an empty
  // message. Checks counts the review's checks when the run succeeded and was reviewed, and is -1
  // otherwise.
  auto row = [&](const std::string& deck, const TRunResults& r, const std::string& kind, int index,
                 const TLoadSettlementRecord& record) {
    deckColumn.push_back(deck);
    results.push_back(r.Result);
    messages.push_back(r.Result != 0 ? r.Message : std::string());
    units.push_back(r.Result != 0 ? std::string() : UnitsName(r.Units));
    loading.push_back(kind);
    indices.push_back(index);
    records.push_back(record);
    checks.push_back(r.Result == 0 && r.Reviewed ? static_cast<int>(r.Checks.size()) : -1);
  };
  // NaN fills the numeric columns of a failed deck's row, so they read as missing in pandas and
  // NumPy.
  constexpr long double kNone = std::numeric_limits<long double>::quiet_NaN();
  // A successful deck gives one row per tip-movement record and then one per head-load record,
  // with the index restarting at 1 for each kind. Three tip movements and two head loads give
  // indices 1, 2, 3, 1, 2. A successful deck with no records gives no row.
  for (std::size_t d = 0; d < decks.size(); ++d) {
    const TRunResults& r = inputOf[d] == std::string::npos ? failed[d] : ran[inputOf[d]];
    if (r.Result != 0) {
      row(decks[d], r, {}, 0, {kNone, kNone, kNone, kNone});
      continue;
    }
    int index = 0;
    for (const TLoadSettlementRecord& record : r.TipMovements) row(decks[d], r, "tip movement", ++index, record);
    index = 0;
    for (const TLoadSettlementRecord& record : r.HeadLoads) row(decks[d], r, "head load", ++index, record);
  }
  const std::size_t n = deckColumn.size();
  // Built after the lock has been taken back, because Table creates NumPy arrays and possibly a
  // DataFrame.
  return Table({{"deck", Texts(deckColumn)},
                {"result", Integers(n, [&](std::size_t i) { return results[i]; })},
                {"message", Texts(messages)},
                {"units", Texts(units)},
                {"loading", Texts(loading)},
                {"index", Integers(n, [&](std::size_t i) { return indices[i]; })},
                {"head load", Floats(n, [&](std::size_t i) { return records[i].HeadLoad; })},
                {"head movement", Floats(n, [&](std::size_t i) { return records[i].HeadMovement; })},
                {"tip movement", Floats(n, [&](std::size_t i) { return records[i].TipMovement; })},
                {"tip load", Floats(n, [&](std::size_t i) { return records[i].TipLoad; })},
                {"checks", Integers(n, [&](std::size_t i) { return checks[i]; })}});
}

}  // namespace
}  // namespace vorten::python

using namespace vorten;
using namespace vorten::python;

PYBIND11_MODULE(vorten, m) {
  m.doc() =
      "VORTEN from Python: pile projects opened, changed, saved and run in the process, their results as "
      "NumPy arrays or pandas DataFrames.";
  m.attr("__version__") = kVersionText;

  // Exceptions.
  gError = PyErr_NewExceptionWithDoc("vorten.Error", "An error of the VORTEN system, with its message.",
                                     PyExc_Exception, nullptr);
  // Passing a tuple of bases gives EntryError and ProjectFileError both vorten.Error and
  // ValueError as parents, so `except ValueError` catches a refused value as well.
  const py::tuple valueBases = py::make_tuple(py::handle(gError), py::handle(PyExc_ValueError));
  gEntryError = PyErr_NewExceptionWithDoc("vorten.EntryError",
                                          "A value the project refuses, with the message of the desktop program's "
                                          "field or table.",
                                          valueBases.ptr(), nullptr);
  gProjectFileError = PyErr_NewExceptionWithDoc(
      "vorten.ProjectFileError",
      "A project file that cannot be read whole: the reader's message (line and item); the file is in `path`.",
      valueBases.ptr(), nullptr);
  const py::tuple runBases = py::make_tuple(py::handle(gError), py::handle(PyExc_RuntimeError));
  gRunError = PyErr_NewExceptionWithDoc(
      "vorten.RunError",
      "A run that did not come to results: `code` is the result code (the engine's 1 to 8, or 65 when the "
      "results cannot be read), `warning` the report's warning line, `report` the report's text.",
      runBases.ptr(), nullptr);
  // PyErr_NewExceptionWithDoc returns null with a Python error set, so any failure stops the
  // import with that error.
  if (!gError || !gEntryError || !gProjectFileError || !gRunError) throw py::error_already_set();
  m.attr("Error") = py::handle(gError);
  m.attr("EntryError") = py::handle(gEntryError);
  m.attr("ProjectFileError") = py::handle(gProjectFileError);
  m.attr("RunError") = py::handle(gRunError);
  // pybind11 tries the most recently registered translator first, so this one sees the system's
  // exceptions before its built-in translators do.
  py::register_exception_translator(&TranslateErrors);

  py::dict soilTypes;
  // Maps each code to its caption. These captions are exactly the names SoilTypeCode accepts.
  for (const SoilMethod& method : kSoilMethods) soilTypes[py::int_(method.code)] = py::str(method.caption);
  m.attr("SOIL_TYPES") = soilTypes;

  // Value objects of the tables.
  py::class_<TPyLayerData> layerData(m, "LayerData",
                                     "The properties of one row of a soil layer's data (its top or its bottom), "
                                     "after the columns of the layer-data tables; None for a property the layer's "
                                     "soil type does not use.");
  // Each keyword must be a property name, and an unknown one raises TypeError. Values are stored
  // unchecked, so LayerData(x="1/0") is accepted until the layers are assigned to a project.
  layerData.def(py::init([](py::kwargs values) {
    TPyLayerData data;
    for (auto [key, value] : values) {
      const std::string name = key.cast<std::string>();
      bool known = false;
      for (int slot = 0; slot < layer_record::kSlotCount; ++slot)
        if (name == kLayerPropertyNames[slot]) {
          data.Values[static_cast<std::size_t>(slot)] = py::reinterpret_borrow<py::object>(value);
          known = true;
        }
      if (!known) throw py::type_error("LayerData has no property " + name);
    }
    return data;
  }));
  // One read-write attribute per slot. The slot index is captured by value, so each accessor keeps
  // its own index after the loop ends.
  for (int slot = 0; slot < layer_record::kSlotCount; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    layerData.def_property(
        kLayerPropertyNames[slot], [s](const TPyLayerData& d) { return d.Values[s]; },
        [s](TPyLayerData& d, py::object value) { d.Values[s] = std::move(value); });
  }
  layerData.def("__repr__", &LayerDataRepr);
  // Slot by slot, with Python's ==, so None equals only None.
  layerData.def("__eq__", [](const TPyLayerData& a, const TPyLayerData& b) {
    for (std::size_t s = 0; s < a.Values.size(); ++s)
      if (!SameValues(a.Values[s], b.Values[s])) return false;
    return true;
  });

  // top_data and bottom_data default to None, which pybind11 passes as an empty optional, and then
  // the all-None LayerData of the default layer is kept. A given LayerData is copied into the
  // layer.
  py::class_<TPySoilLayer>(m, "SoilLayer",
                           "One row of \"Soil Layers\": the soil type (its code, or its name in "
                           "vorten.SOIL_TYPES), the depth of the layer's bottom, and the layer's data at its top "
                           "and at its bottom.")
      .def(py::init([](py::object soilType, py::object bottom, std::optional<TPyLayerData> top,
                       std::optional<TPyLayerData> atBottom) {
             TPySoilLayer layer;
             layer.SoilType = std::move(soilType);
             layer.Bottom = std::move(bottom);
             if (top) layer.Top = *top;
             if (atBottom) layer.AtBottom = *atBottom;
             return layer;
           }),
           py::arg("soil_type"), py::arg("bottom"), py::arg("top_data") = py::none(),
           py::arg("bottom_data") = py::none())
      .def_readwrite("soil_type", &TPySoilLayer::SoilType)
      .def_readwrite("bottom", &TPySoilLayer::Bottom)
      .def_readwrite("top_data", &TPySoilLayer::Top)
      .def_readwrite("bottom_data", &TPySoilLayer::AtBottom)
      .def_property_readonly("soil_type_name",
                             [](const TPySoilLayer& layer) -> py::object {
                               // A value that is not an int (for example, a name string) is
                               // returned as it stands. An int code outside 1 to kSoilTypeCount
                               // gives None.
                               if (!py::isinstance<py::int_>(layer.SoilType)) return layer.SoilType;
                               const long long code = layer.SoilType.cast<long long>();
                               if (code < 1 || code > kSoilTypeCount) return py::none();
                               return py::str(soilMethod(static_cast<int>(code)).caption);
                             })
      .def("__repr__",
           [](const TPySoilLayer& layer) {
             return "SoilLayer(soil_type=" + ReprOf(layer.SoilType) + ", bottom=" + ReprOf(layer.Bottom) +
                    ", top_data=" + LayerDataRepr(layer.Top) + ", bottom_data=" + LayerDataRepr(layer.AtBottom) + ")";
           })
      .def("__eq__", [](const TPySoilLayer& a, const TPySoilLayer& b) {
        auto same = [](const TPyLayerData& x, const TPyLayerData& y) {
          for (std::size_t s = 0; s < x.Values.size(); ++s)
            if (!SameValues(x.Values[s], y.Values[s])) return false;
          return true;
        };
        return SameValues(a.SoilType, b.SoilType) && SameValues(a.Bottom, b.Bottom) && same(a.Top, b.Top) &&
               same(a.AtBottom, b.AtBottom);
      });

  py::class_<TPyTzCurve>(m, "TzCurve",
                         "A user t-z curve: its depth below the ground surface and its points (t, z), load "
                         "transfer against pile movement.")
      .def(py::init([](py::object depth, py::object points) {
             TPyTzCurve curve;
             curve.Depth = std::move(depth);
             curve.Points = std::move(points);
             return curve;
           }),
           py::arg("depth"), py::arg("points"))
      .def_readwrite("depth", &TPyTzCurve::Depth)
      .def_readwrite("points", &TPyTzCurve::Points)
      .def(
          "__repr__",
          [](const TPyTzCurve& c) { return "TzCurve(depth=" + ReprOf(c.Depth) + ", points=" + ReprOf(c.Points) + ")"; })
      .def("__eq__", [](const TPyTzCurve& a, const TPyTzCurve& b) {
        return SameValues(a.Depth, b.Depth) && SameValues(a.Points, b.Points);
      });

  // Results.
  py::class_<TPyCheck>(m, "Check", "A check the review of the results raised: its topic and its sentence.")
      .def_readonly("topic", &TPyCheck::Topic)
      .def_readonly("text", &TPyCheck::Text)
      .def("__str__", [](const TPyCheck& c) { return c.Text; })
      .def("__repr__", [](const TPyCheck& c) {
        return "Check(topic=" + ReprOf(py::str(c.Topic)) + ", text=" + ReprOf(py::str(c.Text)) + ")";
      });

  // load and movement are None unless the criterion was reached, and largest_movement is None when
  // it was. So exactly one of the two kinds of answer is given.
  py::class_<TPyCapacityLoad>(m, "CapacityLoad",
                              "A load read from the load-settlement curve by a criterion: the load and the head "
                              "movement there when it is reached, else the largest head movement computed.")
      .def_readonly("name", &TPyCapacityLoad::Name)
      .def_property_readonly("reached", [](const TPyCapacityLoad& c) { return c.Load.Reached; })
      .def_property_readonly("load",
                             [](const TPyCapacityLoad& c) { return OptionalNumber(c.Load.Reached, c.Load.Load); })
      .def_property_readonly("movement",
                             [](const TPyCapacityLoad& c) { return OptionalNumber(c.Load.Reached, c.Load.Movement); })
      .def_property_readonly(
          "largest_movement",
          [](const TPyCapacityLoad& c) { return OptionalNumber(!c.Load.Reached, c.Load.LargestMovement); })
      .def("__str__", &CapacityText)
      .def("__repr__", [](const TPyCapacityLoad& c) { return "<CapacityLoad " + CapacityText(c) + ">"; });

  py::class_<TPyCapacity>(m, "Capacity",
                          "The two capacities read from the load-settlement curve: Davisson's offset limit and "
                          "the load at a head movement of 10% of the diameter.")
      .def_readonly("davisson", &TPyCapacity::Davisson)
      .def_readonly("ten_percent_diameter", &TPyCapacity::TenPercentDiameter)
      .def_readonly("elastic", &TPyCapacity::Elastic, "the pile's elastic compression per unit load, L/(A.E)")
      .def_readonly("offset", &TPyCapacity::Offset, "the offset of Davisson's line")
      .def("__str__",
           [](const TPyCapacity& c) { return CapacityText(c.Davisson) + "\n" + CapacityText(c.TenPercentDiameter); })
      .def("__repr__", [](const TPyCapacity& c) {
        return "<Capacity " + CapacityText(c.Davisson) + "; " + CapacityText(c.TenPercentDiameter) + ">";
      });

  // Shared ownership lets run() hand over the results it allocated without copying them.
  py::class_<TRunResults, std::shared_ptr<TRunResults>>(
      m, "Results",
      "The results of a run, in the project's units: pounds and inches (English), kilonewtons and metres (S.I.).")
      .def_property_readonly("units", [](const TRunResults& r) { return UnitsName(r.Units); })
      .def_property_readonly(
          "load_settlement", [](const TRunResults& r) { return RecordTable(r.TipMovements); },
          "The load-settlement records of the tip movements: head load, head movement, tip movement, tip load.")
      .def_property_readonly(
          "head_loads", [](const TRunResults& r) { return RecordTable(r.HeadLoads); },
          "The records of the given head loads, as load_settlement (empty without head loads; zeros where a load "
          "did not converge).")
      .def_property_readonly(
          "tz_curves",
          [](const TRunResults& r) {
            // The curve number is stored as a whole long double in each point's array and cast
            // back to int64 by Integers. Two curves of 3 and 2 points give five rows numbered 1,
            // 1, 1, 2, 2.
            std::vector<std::array<long double, 4>> points;  // curve, depth, t, z
            for (std::size_t k = 0; k < r.TzCurves.size(); ++k)
              for (const auto& [t, z] : r.TzCurves[k].Points)
                points.push_back({static_cast<long double>(k + 1), r.TzCurves[k].Depth, t, z});
            const std::size_t n = points.size();
            return Table({{"curve", Integers(n, [&](std::size_t i) { return points[i][0]; })},
                          {"depth", Floats(n, [&](std::size_t i) { return points[i][1]; })},
                          {"load transfer", Floats(n, [&](std::size_t i) { return points[i][2]; })},
                          {"pile movement", Floats(n, [&](std::size_t i) { return points[i][3]; })}});
          },
          "The t-z curves the run used, one row a point: curve (from 1), depth, load transfer, pile movement.")
      .def_property_readonly(
          "qw_curve",
          [](const TRunResults& r) {
            const std::size_t n = r.QwCurve.size();
            return Table({{"tip load", Floats(n, [&](std::size_t i) { return r.QwCurve[i].first; })},
                          {"tip movement", Floats(n, [&](std::size_t i) { return r.QwCurve[i].second; })}});
          },
          "The Q-w curve the run used: tip load, tip movement.")
      .def_property_readonly(
          "distributions",
          [](const TRunResults& r) {
            // The d-th distribution is paired with the d-th tip-movement record for its tip
            // movement. A distribution without a matching record gets NaN there.
            struct TPoint {
              int Distribution;
              long double Tip;
              TDistributionPoint Values;
            };
            std::vector<TPoint> points;
            for (std::size_t d = 0; d < r.Distributions.size(); ++d) {
              const long double tip = d < r.TipMovements.size() ? r.TipMovements[d].TipMovement
                                                                : std::numeric_limits<long double>::quiet_NaN();
              for (const TDistributionPoint& p : r.Distributions[d])
                points.push_back({static_cast<int>(d + 1), tip, p});
            }
            const std::size_t n = points.size();
            return Table({{"distribution", Integers(n, [&](std::size_t i) { return points[i].Distribution; })},
                          {"tip movement", Floats(n, [&](std::size_t i) { return points[i].Tip; })},
                          {"depth", Floats(n, [&](std::size_t i) { return points[i].Values[0]; })},
                          {"load", Floats(n, [&](std::size_t i) { return points[i].Values[1]; })},
                          {"movement", Floats(n, [&](std::size_t i) { return points[i].Values[2]; })}});
          },
          "The load and movement along the pile for each tip movement, one row a point: distribution (from 1, in "
          "the order of load_settlement), its tip movement, depth, load, movement.")
      .def_property_readonly(
          "checks",
          [](const TRunResults& r) {
            std::vector<TPyCheck> checks;
            for (const TResultCheck& c : r.Checks) checks.push_back({TopicName(c.Topic), c.Text});
            return checks;
          },
          "The checks the review of the results raised.")
      .def_property_readonly(
          "capacity",
          [](const TRunResults& r) {
            // A new Capacity is built on every access, from the run's capacities and units, with
            // the labels CapacityLine prints.
            TPyCapacity c;
            c.Davisson = {"Davisson load", r.Units, r.Capacities.Davisson};
            c.TenPercentDiameter = {"Load at 10% of the diameter", r.Units, r.Capacities.TenPercentDiameter};
            c.Elastic = static_cast<double>(r.Capacities.Elastic);
            c.Offset = static_cast<double>(r.Capacities.Offset);
            return c;
          },
          "Davisson's load and the load at a head movement of 10% of the diameter.")
      .def_readonly("report", &TRunResults::Report, "The report's text as the run wrote it.")
      .def_readonly("name", &TRunResults::Name, "The name of the run's files (the project's file name's stem).")
      .def(
          "write",
          [](const TRunResults& r, py::object folder, std::optional<std::string> name) {
            // os.fsdecode accepts str, bytes or path-like folders. Without a name, the run's own
            // name is used. WriteResults returns the two paths, report first and then plot data.
            const std::string where = py::module_::import("os").attr("fsdecode")(folder).cast<std::string>();
            const auto paths = WriteResults(r, where, name ? *name : r.Name);
            return py::make_tuple(paths[0], paths[1]);
          },
          py::arg("folder"), py::arg("name") = py::none(),
          "Writes the report (.vt4o) and the plot data (.vt4p) into folder as a run of folder/NAME.vt4d writes "
          "them (NAME: the project's name unless given), each replacing its file only once written whole; "
          "returns the two paths.")
      .def("__repr__", [](const TRunResults& r) {
        return "<Results of " + r.Name + ": " + std::to_string(r.TipMovements.size()) + " tip movements, " +
               std::to_string(r.HeadLoads.size()) + " head loads, " + std::to_string(r.Checks.size()) + " checks, " +
               UnitsName(r.Units) + " units>";
      });

  // The project.
  py::class_<TPile> pile(m, "Pile",
                         "The project's pile properties (\"Pile Properties\"), read and set in the project's units; "
                         "a value is a number or an expression and is checked as the window's field checks it.");
  // Each property takes the limits of its window field, so a value outside them raises EntryError,
  // just as the desktop program refuses it.
  PileProperty<&TProgramData::PLength>(pile, "length", pile_limits::kLength, "Total Pile Length");
  PileProperty<&TProgramData::HeadCoord>(pile, "head_coord", pile_limits::kHeadCoord,
                                         "Pile Head Coord.: 0 at the ground, positive below it, negative above");
  PileProperty<&TProgramData::Tiparea>(pile, "tip_area", pile_limits::kTipArea, "Area of Pile Tip");
  PileProperty<&TProgramData::OD>(pile, "diameter", pile_limits::kDiameter, "Outer Diameter");
  PileProperty<&TProgramData::Tolerance>(pile, "tolerance", pile_limits::kTolerance, "Tolerance");
  // Computed on every read from the head coordinate and the length, and not stored. For example, a
  // head of -2 and a length of 30 give 28.
  pile.def_property_readonly(
      "tip_coord",
      [](const TPile& p) { return static_cast<double>(p.Project->Data().HeadCoord + p.Project->Data().PLength); },
      "Pile Tip Coord.: the head coordinate plus the length");
  pile.def_property(
      "increments", [](const TPile& p) { return p.Project->Data().NINC; },
      [](TPile& p, py::handle value) {
        // Checked with the limits for increments and then rounded to the nearest integer, with
        // halves going away from zero, so "25/2" gives 12.5 and is stored as 13.
        p.Project->Data().NINC = static_cast<int>(std::lround(Entry(value, pile_limits::kIncrements)));
      },
      "Number of Increments");
  // Reads and writes the AE table's first two columns as (depth, AE) pairs. A refused list leaves
  // the table unchanged, as with TableProperty.
  pile.def_property(
      "axial_stiffness",
      [](const TPile& p) {
        return RowsToPython(TScriptProject::Rows(*p.Project->Tables().TblAE2, {0, 1}));
      },
      [](TPile& p, py::handle rows) {
        TGridTable& table = *p.Project->Tables().TblAE2;
        TScriptProject::SetRows(table, {0, 1}, RowsOf(rows, table, 2));
      },
      "\"Axial Stiffness (AE) of Pile Sections\": rows (depth from the pile top, AE)");
  pile.def("__repr__", [](const TPile& p) {
    const TProgramData& d = p.Project->Data();
    auto number = [](long double v) { return ReprOf(py::float_(static_cast<double>(v))); };
    return "Pile(length=" + number(d.PLength) + ", head_coord=" + number(d.HeadCoord) +
           ", tip_area=" + number(d.Tiparea) + ", diameter=" + number(d.OD) + ", tolerance=" + number(d.Tolerance) +
           ", increments=" + std::to_string(d.NINC) + ")";
  });

  // Holds the project like Pile does, so its values write straight through. The multipliers take
  // Entry with the default limits.
  py::class_<TQwFactorsView>(m, "QwFactors",
                             "The modification factors of the Q-w curve (\"Enter Modifications Factors for Tip "
                             "Resistance\"); they apply when apply_qw_factors is on.")
      .def_property(
          "q_multiplier", [](const TQwFactorsView& f) { return static_cast<double>(f.Project->Data().QFactor); },
          [](TQwFactorsView& f, py::handle value) { f.Project->Data().QFactor = Entry(value); })
      .def_property(
          "w_multiplier", [](const TQwFactorsView& f) { return static_cast<double>(f.Project->Data().wFactor); },
          [](TQwFactorsView& f, py::handle value) { f.Project->Data().wFactor = Entry(value); })
      .def("__repr__", [](const TQwFactorsView& f) {
        return "QwFactors(q_multiplier=" + ReprOf(py::float_(static_cast<double>(f.Project->Data().QFactor))) +
               ", w_multiplier=" + ReprOf(py::float_(static_cast<double>(f.Project->Data().wFactor))) + ")";
      });

  using TProjectClass = py::class_<TScriptProject, std::shared_ptr<TScriptProject>>;
  TProjectClass project(m, "Project",
                        "A VORTEN project: its values and tables, changed through plain Python values and "
                        "checked as the desktop program checks entries. Tables are read as lists and set by "
                        "assigning a list.");
  project
      .def_static(
          "open",
          [](py::object path) {
            // os.fsdecode accepts str, bytes and path-like paths. OpenProject maps an unreadable
            // file to ProjectFileError and an OS failure to OSError.
            return OpenProject(py::module_::import("os").attr("fsdecode")(path).cast<std::string>());
          },
          py::arg("path"),
          "Opens a project file of any generation (.vt4d, .vt3d, .vtd; another extension is read as .vt4d).")
      .def_static(
          "new", [](py::handle units) { return std::make_shared<TScriptProject>(UnitsCode(units)); },
          py::arg("units") = "English", "A new project in \"English\" or \"S.I.\" units.")
      .def(
          "save",
          [](TScriptProject& p, py::object path) {
            // None is passed on as an empty path, which saves under the project's own name.
            p.Save(path.is_none() ? std::string()
                                  : py::module_::import("os").attr("fsdecode")(path).cast<std::string>());
          },
          py::arg("path") = py::none(),
          "Saves the project as a current-generation deck (and its companion .gwi file) under path, or under "
          "its own name; the old file is replaced only once the new one is written whole.")
      .def(
          "copy", [](const TScriptProject& p) { return std::shared_ptr<TScriptProject>(p.Copy()); },
          "An independent copy of the project.")
      .def("__copy__", [](const TScriptProject& p) { return std::shared_ptr<TScriptProject>(p.Copy()); })
      .def("__deepcopy__",
           [](const TScriptProject& p, py::handle) { return std::shared_ptr<TScriptProject>(p.Copy()); })
      .def("deck", &TScriptProject::DeckText, "The deck as save writes it.")
      .def(
          "run",
          [](const TScriptProject& p) {
            // The input is taken from the project while the lock is held. After the lock is
            // released, the engine works only on this copy, so other threads may change the
            // project during the run without affecting it.
            const TRunInput input = RunInputOf(p);
            auto results = std::make_shared<TRunResults>();
            {
              py::gil_scoped_release release;
              *results = RunPrivately(input);
            }
            // Any nonzero result raises RunError with the run's code, warning and report, and the
            // results object is dropped.
            if (results->Result != 0) RaiseRunError(*results);
            return results;
          },
          "Runs the project as it stands, in the process: no file is written beside it and the current "
          "directory stays. Returns its Results; raises RunError when the run does not come to results.")
      .def_property_readonly("file_name", [](const TScriptProject& p) { return p.Data().FileName; })
      .def_property(
          "title", [](const TScriptProject& p) { return p.Data().Title; },
          [](TScriptProject& p, const std::string& title) { p.SetTitle(title); })
      .def_property(
          "units", [](const TScriptProject& p) { return UnitsName(p.Data().fUnits); },
          [](TScriptProject& p, py::handle units) { p.Data().SetUnits(UnitsCode(units)); },
          "\"English\" (lb, in) or \"S.I.\" (kN, m); setting it converts the whole project.")
      .def_property_readonly("pile", [](const std::shared_ptr<TScriptProject>& p) { return TPile{p}; })
      .def_property_readonly("qw_factors", [](const std::shared_ptr<TScriptProject>& p) { return TQwFactorsView{p}; })
      .def_property(
          "user_tz_curves", [](const TScriptProject& p) { return p.Data().UserTz; },
          [](TScriptProject& p, bool user) { SetSwitch(p, p.Data().UserTz, user); },
          "t-z curves entered by the user (tz_curves) rather than generated from the soil layers")
      .def_property(
          "user_qw_curve", [](const TScriptProject& p) { return p.Data().UserQw; },
          [](TScriptProject& p, bool user) { SetSwitch(p, p.Data().UserQw, user); },
          "the Q-w curve entered by the user (qw_curve) rather than generated")
      .def_property(
          "load_method", [](const TScriptProject& p) { return kLoadMethods[std::clamp(p.Data().Nloadmethod, 0, 2)]; },
          [](TScriptProject& p, const std::string& method) {
            // The name must match exactly, including case. On a match, SetSwitch stores the index
            // and refreshes the derived codes before returning.
            for (int i = 0; i < 3; ++i)
              if (method == kLoadMethods[i]) return SetSwitch(p, p.Data().Nloadmethod, i);
            Refuse("The load method is \"generated tip movements\", \"tip movements\" or \"head loads\".");
          },
          "\"generated tip movements\", \"tip movements\" (tip_movements) or \"head loads\" (head_loads)")
      .def_property(
          "downdrag", [](const TScriptProject& p) { return p.Data().downdrag == 1; },
          [](TScriptProject& p, bool on) { SetSwitch(p, p.Data().downdrag, on ? 1 : 0); },
          "down-drag from the soil-settlement profile (settlement)")
      .def_property(
          "apply_tz_factors", [](const TScriptProject& p) { return p.Data().ModTZ == 1; },
          [](TScriptProject& p, bool on) { SetSwitch(p, p.Data().ModTZ, on ? 1 : 0); },
          "the modification factors on the t-z curves (tz_factors) apply")
      .def_property(
          "apply_qw_factors", [](const TScriptProject& p) { return p.Data().ModQw == 1; },
          [](TScriptProject& p, bool on) { SetSwitch(p, p.Data().ModQw, on ? 1 : 0); },
          "the modification factors on the Q-w curve (qw_factors) apply")
      .def_property(
          "soil_layers",
          [](const TScriptProject& p) {
            // Builds new SoilLayer objects on every read. Changing an item of the returned list
            // does not change the project; the list must be assigned back for the change to take
            // effect.
            std::vector<TPySoilLayer> layers;
            for (const TSoilLayer& layer : p.SoilLayers()) {
              TPySoilLayer out;
              out.SoilType = py::int_(layer.SoilType);
              out.Bottom = py::float_(static_cast<double>(layer.Bottom));
              out.Top = LayerDataOf(layer.Top);
              out.AtBottom = LayerDataOf(layer.AtBottom);
              layers.push_back(std::move(out));
            }
            return layers;
          },
          [](TScriptProject& p, py::iterable list) {
            // Every layer is checked (its type, soil type, bottom and each property) before
            // SetSoilLayers is called, so one refused layer leaves all the project's layers as
            // they were. Layers are counted from 1 in messages.
            std::vector<TSoilLayer> layers;
            for (py::handle item : list) {
              const std::string which = "Soil layer " + std::to_string(layers.size() + 1);
              if (!py::isinstance<TPySoilLayer>(item)) throw py::type_error(which + " is not a vorten.SoilLayer");
              const TPySoilLayer& given = item.cast<const TPySoilLayer&>();
              TSoilLayer layer;
              layer.SoilType = SoilTypeCode(given.SoilType, which);
              // The bottom depth is named "which, bottom", while the bottom row's properties are
              // named "which, bottom, " followed by the property name, so the two can be told
              // apart.
              layer.Bottom = TableEntry(given.Bottom, which + ", bottom");
              layer.Top = PropertiesOf(given.Top, which + ", top");
              layer.AtBottom = PropertiesOf(given.AtBottom, which + ", bottom");
              layers.push_back(std::move(layer));
            }
            p.SetSoilLayers(layers);
          },
          "\"Soil Layers\": a list of SoilLayer, from the top down")
      .def_property(
          "tz_curves",
          [](const TScriptProject& p) {
            // New TzCurve objects are built on every read, and each curve's points come back as a
            // list of (t, z) tuples.
            std::vector<TPyTzCurve> curves;
            for (const TTzCurve& curve : p.TzCurves()) {
              TPyTzCurve out;
              out.Depth = py::float_(static_cast<double>(curve.Depth));
              std::vector<TRow> rows;
              for (const auto& [t, z] : curve.Points) rows.push_back({t, z});
              out.Points = RowsToPython(rows);
              curves.push_back(std::move(out));
            }
            return curves;
          },
          [](TScriptProject& p, py::iterable list) {
            std::vector<TTzCurve> curves;
            for (py::handle item : list) {
              const std::string which = "t-z curve " + std::to_string(curves.size() + 1);
              if (!py::isinstance<TPyTzCurve>(item)) throw py::type_error(which + " is not a vorten.TzCurve");
              const TPyTzCurve& given = item.cast<const TPyTzCurve&>();
              TTzCurve curve;
              curve.Depth = TableEntry(given.Depth, which + ", depth");
              // The t-z curve table is passed only so that RowsOf can name it in messages. Each
              // point must be a pair, and all curves are checked before SetTzCurves stores any of
              // them.
              for (const TRow& row : RowsOf(given.Points, *p.Tables().TblTZCurves2, 2))
                curve.Points.emplace_back(row[0], row[1]);
              curves.push_back(std::move(curve));
            }
            p.SetTzCurves(curves);
          },
          "\"Depths for User-Defined t-z Curves\": a list of TzCurve");
  // Each table exposes only the listed grid columns, as a list of tuples, or as a list of numbers
  // for a single column.
  TableProperty(project, "qw_curve", &TProjectTables::TblQwcurve2, {0, 1},
                "\"Tip Load vs. Tip Movement\": rows (Q, w)");
  TableProperty(project, "tip_movements", &TProjectTables::TblTipMove, {0}, "\"Tip Movements\": a list of numbers");
  TableProperty(project, "head_loads", &TProjectTables::TblTopload, {0},
                "\"Pile-Head Loads\": a list of numbers, positive in compression, negative in uplift");
  TableProperty(project, "settlement", &TProjectTables::TblSettlement2, {0, 1},
                "\"Soil Settlement Profile\": rows (depth, settlement)");
  TableProperty(project, "tz_factors", &TProjectTables::TblTZFactors2, {0, 1, 2},
                "\"Modification Factors on t-z Curves\": rows (depth, t-multiplier, z-multiplier)");
  project.def("__repr__", [](const TScriptProject& p) {
    return "<Project " + ReprOf(py::str(p.Data().Title)) + " (" + p.Data().FileName + "), " +
           UnitsName(p.Data().fUnits) + " units>";
  });

  // jobs defaults to None, which leaves the thread count to RunMany. A failure while reading one
  // deck is recorded in that deck's row and does not stop the others.
  m.def("study", &Study, py::arg("paths_or_projects"), py::arg("jobs") = py::none(),
        "Runs many decks (paths of project files, run as they lie on disk; older generations as the decks "
        "they convert to) or Projects in the process, jobs at a time in threads of their own (default: the "
        "number of cores), and returns one table like vorten-run's --summary: deck, result, message, units, "
        "loading, index, head load, head movement, tip movement, tip load, checks. A deck that fails gives "
        "one row with its result code and message (index 0, no numbers, checks -1); the others go on.");
}
