// VORTEN from Python: a project as a script holds it.
//
// A TScriptProject is one project with tables of its own (its own workspace), new or
// opened from a project file of any generation, changed through plain values and saved as
// a current-generation deck. Values reach it checked: a single value by the entry checks
// of its data-window field (tables/EntryCheck.h, app/commands/ProjectValues.h), a list of
// rows by its table's row limits and the soil types, here; a list is checked whole before
// a row of it is stored, so a refused list leaves the table as it was. Refusals are
// EAssignError with the message to show.
//
// The tables are read and written as rows of numbers in the project's units; a soil
// layer carries its two rows of properties (its top and its bottom), a value for each
// property its soil method uses and none for the others.
//
// Not thread-safe: a project is used by one thread at a time (the module touches one only
// while it holds the interpreter's lock).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run/ResultChecks.h"
#include "app/workspace/ProjectWorkspace.h"
#include "engine/include/vorten/layer_record.h"

namespace vorten::python {

/// One row of a table: its values in the order of the columns asked for.
using TRow = std::vector<long double>;

/// The properties of one row of a layer's data (the top or the bottom of the layer), in
/// the order of layer_record::Property; empty for a property the soil method does not use.
using TLayerProperties = std::array<std::optional<long double>, layer_record::kSlotCount>;

/// The names of the properties in the module, in the order of layer_record::Property,
/// after the headings of the layer-data tables.
inline constexpr const char* kLayerPropertyNames[layer_record::kSlotCount] = {"effective_unit_weight",
                                                                              "undrained_shear_strength",
                                                                              "friction_angle",
                                                                              "e50",
                                                                              "blow_counts",
                                                                              "z_peak",
                                                                              "t_residual",
                                                                              "ultimate_unit_side_friction",
                                                                              "ultimate_unit_tip_resistance"};

struct TSoilLayer {
  int SoilType = 1;  ///< the method's code, 1 to kSoilTypeCount
  long double Bottom = 0;
  TLayerProperties Top;
  TLayerProperties AtBottom;
};

struct TTzCurve {
  long double Depth = 0;
  std::vector<std::pair<long double, long double>> Points;  ///< (t, z)
};

class TScriptProject {
public:
  /// A new project ("NewVORTEN.vt4d", every table at its smallest number of default rows)
  /// in a unit system (1 English, 2 S.I.).
  explicit TScriptProject(int units = 1);
  TScriptProject(const TScriptProject&) = delete;
  TScriptProject& operator=(const TScriptProject&) = delete;

  /// The project file of any generation (its kind by its extension; another extension is
  /// read as the current generation). A file that is missing or cannot be opened raises
  /// EInOutError with the system's error number; one that cannot be read whole raises
  /// EInOutError with the reader's message and error number 0. titleCut tells whether the
  /// title line was longer than the title's field.
  static std::unique_ptr<TScriptProject> Open(const std::string& path, bool& titleCut);

  /// An independent project with the same values and tables, those of switched-off
  /// options included.
  std::unique_ptr<TScriptProject> Copy() const;

  /// Writes the deck and its companion file under path (made absolute; empty: the
  /// project's own file). Refused (EAssignError) without a path for a project never saved
  /// or read from an older generation, and for a path of an older generation's extension;
  /// failures of writing raise EInOutError and keep the project's file name.
  void Save(const std::string& path);

  TProgramData& Data() noexcept { return fWorkspace.Project(); }
  const TProgramData& Data() const noexcept { return fWorkspace.Project(); }
  TProjectTables& Tables() noexcept { return fWorkspace.Tables; }
  const TProjectTables& Tables() const noexcept { return fWorkspace.Tables; }

  /// The title, refused when it holds a line break or is longer than the title's field.
  void SetTitle(const std::string& title);

  /// The rows of a table, each with the values of the columns given.
  static std::vector<TRow> Rows(const TGridTable& table, const std::vector<int>& columns);
  /// Replaces the rows of a table (every row holds a value for each column given).
  static void SetRows(TGridTable& table, const std::vector<int>& columns, const std::vector<TRow>& rows);

  std::vector<TSoilLayer> SoilLayers() const;
  /// Refused: a row count outside the table's, a soil type that is no method's code, a
  /// value for a property the layer's method does not use (0 is taken as none). A property
  /// the method uses and that is not given takes the value a new row of its table holds.
  void SetSoilLayers(const std::vector<TSoilLayer>& layers);

  std::vector<TTzCurve> TzCurves() const;
  void SetTzCurves(const std::vector<TTzCurve>& curves);

  /// The deck as it would be saved.
  std::string DeckText() const;
  /// The values the review of results reads.
  TReviewProject ReviewValues() const;
  /// The name of the project's run files: its file name without folder and extension
  /// ("project" when that name could not stand in a file name of a run).
  std::string RunName() const;

private:
  TProjectWorkspace fWorkspace;
};

/// The path made absolute, without "." and ".." steps.
std::string AbsolutePath(const std::string& path);

}  // namespace vorten::python
