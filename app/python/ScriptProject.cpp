// VORTEN from Python: a project as a script holds it.
#include "app/python/ScriptProject.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include "app/project/ProjectFile.h"
#include "base/Errors.h"
#include "base/Units.h"
#include "base/WordReader.h"
#include "engine/include/vorten/soil_type.h"
#include "tables/EntryCheck.h"

namespace fs = std::filesystem;

namespace vorten::python {
namespace {

// Every refusal in this file goes through here. The message reaches the script unchanged as an
// EAssignError, and the call never returns.
void Refuse(const std::string& message) { throw EAssignError(message); }

// RowCountRefusal answers with an empty string when the count fits the table's limits; any other
// answer is thrown as the refusal. name is handed on for the message, which is how SetTzCurves
// gets a curve's caption and number into it.
void CheckRowCount(const TGridTable& table, std::size_t rows, const std::string& name = {}) {
  if (const std::string why = RowCountRefusal(table, static_cast<int>(rows), name); !why.empty()) Refuse(why);
}

// The values and the rows of every column of from into to (a table of the same layout),
// sub-tables included: the values first, so that a soil type has chosen its layer's table
// before that table's rows are copied.
void CopyTable(const TGridTable& from, TGridTable& to) {
  // The row count is set first, so rows 0 to from.RowCount()-1 exist in to before any value is
  // written into them.
  to.SetRowCount(from.RowCount());
  // Only the columns both tables have are copied; any extra columns on either side are left as
  // they are.
  const int columns = std::min(from.ColCount(), to.ColCount());
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < from.RowCount(); ++r) {
      switch (from.GetColumn(c)->Kind()) {
        case TColumnKind::Enum:
        case TColumnKind::Int:
          to.SetIntValue(c, r, from.GetIntValue(c, r));
          break;
        case TColumnKind::Float:
          to.SetFloatValue(c, r, from.GetFloatValue(c, r));
          break;
        case TColumnKind::String:
          to.SetStringValue(c, r, from.GetStringValue(c, r));
          break;
        // Sub-table columns are skipped in this pass and copied in the next one, once every plain
        // value of the row (a soil type among them) is in place.
        case TColumnKind::Table:
          break;
      }
    }
  }
  for (int c = 0; c < columns; ++c) {
    if (from.GetColumn(c)->Kind() != TColumnKind::Table) continue;
    for (int r = 0; r < from.RowCount(); ++r) {
      // A row whose cell holds no table on either side is skipped. Otherwise the copy recurses, so
      // nested tables of any depth are copied with their own row counts.
      const TGridTable* source = dynamic_cast<const TGridTable*>(from.GetColumn(c)->GetObjValue(r));
      TGridTable* target = dynamic_cast<TGridTable*>(to.GetColumn(c)->GetObjValue(r));
      if (source && target) CopyTable(*source, *target);
    }
  }
}

// The default of a layer-data column: what a new row of the table holds.
long double ColumnDefault(const TGridTable& table, int column) {
  // Only a float column has a default here; a column of any other kind gives 0.
  if (const auto* floats = dynamic_cast<const TFloatColumn*>(table.GetColumn(column))) return floats->Default();
  return 0;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  // When the system cannot make the path absolute, the path as given is kept and only normalised,
  // so this never fails. For example, "a/./b/../c" comes out as "a/c".
  if (ec) absolute = path;
  return absolute.lexically_normal().string();
}

TScriptProject::TScriptProject(int units) {
  // Any code other than English gives S.I., so an unknown unit code is not refused.
  if (units != kUnitsEnglish) Data().SetUnits(kUnitsSI);
  // The changed flag is cleared so that a new project starts as unchanged, whatever the unit
  // setting did to it.
  Data().ClearDataChanged();
}

std::unique_ptr<TScriptProject> TScriptProject::Open(const std::string& file, bool& titleCut) {
  const std::string path = AbsolutePath(file);
  std::error_code ec;
  // A missing file is reported with ENOENT before the file is probed or read.
  if (!fs::exists(path, ec)) throw EInOutError("The file " + path + " was not found.", ENOENT);
  // A file that cannot be opened says why with the system's error number (the reader of
  // the project turns it into a message only).
  { TWordReader probe(path); }
  // Kind 0 means an unknown extension, and such a file is read as the current generation.
  const int kind = ProjectFileKind(path);
  auto project = std::make_unique<TScriptProject>();
  // OpenProject returns the reader's message, which is empty when the whole file was read. A
  // partial read is never handed back: the new project is dropped together with the exception.
  const std::string unread = project->fWorkspace.OpenProject(path, kind != 0 ? kind : kProjectFileCurrent, &titleCut);
  if (!unread.empty()) throw EInOutError(unread);
  return project;
}

std::unique_ptr<TScriptProject> TScriptProject::Copy() const {
  auto copy = std::make_unique<TScriptProject>(Data().fUnits);
  const auto& from = Tables().Tables();
  const auto& to = copy->Tables().Tables();
  // Tables are paired by their position in the two workspaces; only as many tables as both
  // workspaces hold are copied.
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) CopyTable(*from[i], *to[i]);
  const TProgramData& p = Data();
  TProgramData& q = copy->Data();
  // The scalar fields are copied one by one. A TProgramData field not named here keeps the new
  // project's default.
  q.FileName = p.FileName;
  q.GRLfilename = p.GRLfilename;
  q.Title = p.Title;
  q.Name1 = p.Name1;
  q.Date1 = p.Date1;
  q.PLength = p.PLength;
  q.HeadCoord = p.HeadCoord;
  q.OD = p.OD;
  q.Tiparea = p.Tiparea;
  q.Tolerance = p.Tolerance;
  q.NINC = p.NINC;
  q.LSO = p.LSO;
  q.QFactor = p.QFactor;
  q.wFactor = p.wFactor;
  q.UserTz = p.UserTz;
  q.UserQw = p.UserQw;
  q.METHODTZ = p.METHODTZ;
  q.METHODQW = p.METHODQW;
  q.METHOD = p.METHOD;
  q.CircPile = p.CircPile;
  q.Nloadmethod = p.Nloadmethod;
  q.Ntipmove = p.Ntipmove;
  q.Ntopload = p.Ntopload;
  q.downdrag = p.downdrag;
  q.ModTZ = p.ModTZ;
  q.ModQw = p.ModQw;
  // The copy starts as unchanged, even though every field above was just assigned.
  q.ClearDataChanged();
  return copy;
}

void TScriptProject::Save(const std::string& path) {
  TProgramData& p = Data();
  // Without a path, the project's own file must be a current-generation deck. A new project's
  // default name and a file of an older generation are both refused.
  if (path.empty() && (p.FileName == kNewProjectFileName || ProjectFileKind(p.FileName) != kProjectFileCurrent))
    Refuse("The project has no file of the current generation to be saved to: give save a path ending in \".vt4d\".");
  const std::string target = path.empty() ? p.FileName : AbsolutePath(path);
  // A path with the current extension or an unknown one is accepted. Only the two older extensions
  // are refused, because the deck written is always of the current generation.
  if (const int kind = ProjectFileKind(target); kind == kProjectFilePrevious || kind == kProjectFileOldest)
    Refuse("A project is saved as a deck of the current generation, which " + target +
           " would not be read as: give a path ending in \".vt4d\".");
  // Save writes to FileName, so FileName is switched to the target first. On any failure the old
  // name is put back before the exception goes on, so a failed save leaves the project naming its
  // previous file.
  const std::string previous = p.FileName;
  p.FileName = target;
  try {
    p.Save();
  } catch (...) {
    p.FileName = previous;
    throw;
  }
}

void TScriptProject::SetTitle(const std::string& title) {
  // The line-break check comes first, so the title always stays the deck's single first line.
  if (title.find_first_of("\r\n") != std::string::npos)
    Refuse("The title is one line of text: it cannot hold a line break.");
  bool cut = false;
  // TitleField is called only for its cut flag. The stored title is the whole string, which fits
  // because nothing was cut.
  TitleField(title, cut);
  if (cut) Refuse("The title takes at most " + std::to_string(kTitleLength) + " characters.");
  Data().Title = title;
}

std::vector<TRow> TScriptProject::Rows(const TGridTable& table, const std::vector<int>& columns) {
  // There is one entry per table row, each holding one value per requested column in that order.
  // Every column is read as a float, whatever its kind.
  std::vector<TRow> rows(static_cast<std::size_t>(table.RowCount()));
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c : columns) rows[static_cast<std::size_t>(r)].push_back(table.GetFloatValue(c, r));
  return rows;
}

void TScriptProject::SetRows(TGridTable& table, const std::vector<int>& columns, const std::vector<TRow>& rows) {
  // The count is checked before the table is touched, so a refused list leaves the table as it
  // was.
  CheckRowCount(table, rows.size());
  table.SetRowCount(static_cast<int>(rows.size()));
  // A row shorter than columns leaves its remaining cells untouched; values beyond columns.size()
  // are ignored.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < columns.size() && c < rows[r].size(); ++c)
      table.SetFloatValue(columns[c], static_cast<int>(r), rows[r][c]);
  table.SetChanged(true);
}

std::vector<TSoilLayer> TScriptProject::SoilLayers() const {
  const TGridTable& layers = *Tables().D2;
  std::vector<TSoilLayer> out;
  for (int row = 0; row < layers.RowCount(); ++row) {
    TSoilLayer layer;
    layer.SoilType = layers.GetIntValue(soil_layers::kSoilType, row);
    layer.Bottom = layers.GetFloatValue(soil_layers::kBottom, row);
    // A layer with no data table keeps every property empty.
    if (const TGridTable* data = Tables().LayerData(row)) {
      for (int slot = 0; slot < layer_record::kSlotCount; ++slot) {
        // A property the soil method does not use stays empty (None), whatever its cell holds.
        if (!usesProperty(layer.SoilType, static_cast<layer_record::Property>(slot))) continue;
        const int column = layer_data::kColumnOf[slot];
        // Row 0 of the layer's data table is the layer's top and row 1 its bottom. A cell that
        // does not exist leaves that property empty.
        if (data->CellExists(column, 0)) layer.Top[static_cast<std::size_t>(slot)] = data->GetFloatValue(column, 0);
        if (data->CellExists(column, 1))
          layer.AtBottom[static_cast<std::size_t>(slot)] = data->GetFloatValue(column, 1);
      }
    }
    out.push_back(layer);
  }
  return out;
}

void TScriptProject::SetSoilLayers(const std::vector<TSoilLayer>& layers) {
  TGridTable& table = *Tables().D2;
  // The whole list is checked before the first row is written: the row count, then each layer's
  // soil type and values. A refusal therefore leaves the table unchanged.
  CheckRowCount(table, layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const TSoilLayer& layer = layers[i];
    const std::string which = "Soil layer " + std::to_string(i + 1);
    if (!isSoilType(layer.SoilType))
      Refuse(which + ": the soil type must be 1 to " + std::to_string(kSoilTypeCount) + ".");
    for (const TLayerProperties* row : {&layer.Top, &layer.AtBottom})
      for (int slot = 0; slot < layer_record::kSlotCount; ++slot) {
        const auto& value = (*row)[static_cast<std::size_t>(slot)];
        // A value of 0 counts as not given, so 0 and None both pass for a property the method does
        // not use; any other value for it is refused.
        if (value && *value != 0 && !usesProperty(layer.SoilType, static_cast<layer_record::Property>(slot)))
          Refuse(which + ": \"" + soilMethod(layer.SoilType).caption + "\" does not use " + kLayerPropertyNames[slot] +
                 "; leave it None.");
      }
  }

  table.SetRowCount(static_cast<int>(layers.size()));
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const int row = static_cast<int>(i);
    const TSoilLayer& layer = layers[i];
    // The soil type is written before LayerData is asked for, because the type chooses the row's
    // data table.
    table.SetIntValue(soil_layers::kSoilType, row, layer.SoilType);
    table.SetFloatValue(soil_layers::kBottom, row, layer.Bottom);
    TGridTable* data = Tables().LayerData(row);
    if (!data) continue;  // a soil type always has its table
    // The data table's ID is the layer's row number counted from 1, so the first layer gets 1.
    data->SetID(row + 1);
    // The table is cut back to its smallest row count. Only its first two rows (top and bottom)
    // are filled below, and the loop stops early if there are fewer than two.
    data->SetRowCount(data->MinRows());
    const TLayerProperties* rows[2] = {&layer.Top, &layer.AtBottom};
    for (int location = 0; location < 2 && location < data->RowCount(); ++location)
      for (int slot = 0; slot < layer_record::kSlotCount; ++slot) {
        const int column = layer_data::kColumnOf[slot];
        const auto& value = (*rows[location])[static_cast<std::size_t>(slot)];
        // As the project reader leaves them: 0 for what the method does not use.
        long double stored = 0;
        if (usesProperty(layer.SoilType, static_cast<layer_record::Property>(slot)))
          stored = value ? *value : ColumnDefault(*data, column);
        data->SetFloatValue(column, location, stored);
      }
  }
  table.SetChanged(true);
}

std::vector<TTzCurve> TScriptProject::TzCurves() const {
  const TGridTable& depths = *Tables().TblTZDepth2;
  std::vector<TTzCurve> out;
  for (int row = 0; row < depths.RowCount(); ++row) {
    TTzCurve curve;
    // Column 0 of the depth table is the curve's depth. The curve's own table holds t in column 0
    // and z in column 1.
    curve.Depth = depths.GetFloatValue(0, row);
    if (const TGridTable* points = Tables().TZCurve(row))
      for (int p = 0; p < points->RowCount(); ++p)
        curve.Points.emplace_back(points->GetFloatValue(0, p), points->GetFloatValue(1, p));
    out.push_back(std::move(curve));
  }
  return out;
}

void TScriptProject::SetTzCurves(const std::vector<TTzCurve>& curves) {
  TGridTable& depths = *Tables().TblTZDepth2;
  // The depth count and every curve's point count are all checked before any table is changed.
  CheckRowCount(depths, curves.size());
  // The curves' tables are copies of one template: its limits hold for every curve.
  for (std::size_t i = 0; i < curves.size(); ++i)
    CheckRowCount(*Tables().TblTZCurves2, curves[i].Points.size(),
                  Tables().TblTZCurves2->Caption() + " " + std::to_string(i + 1));
  depths.SetRowCount(static_cast<int>(curves.size()));
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const int row = static_cast<int>(i);
    depths.SetFloatValue(0, row, curves[i].Depth);
    TGridTable* points = Tables().TZCurve(row);
    if (!points) continue;  // every depth has its curve's table
    std::vector<TRow> rows;
    for (const auto& [t, z] : curves[i].Points) rows.push_back({t, z});
    // Each curve's points are stored through SetRows. Its own row check passes, because every
    // count was already checked against the same template's limits.
    SetRows(*points, {0, 1}, rows);
  }
  depths.SetChanged(true);
}

// The deck text is built from the project's current values without writing any file.
std::string TScriptProject::DeckText() const { return ProjectDeckText(Data()); }

TReviewProject TScriptProject::ReviewValues() const { return ReviewProjectOf(Data()); }

std::string TScriptProject::RunName() const {
  // The stem of the file name is used, so "/data/pile.vt4d" gives "pile". An empty stem, or one
  // holding a line break, gives "project" instead.
  const std::string name = fs::path(Data().FileName).stem().string();
  if (name.empty() || name.find_first_of("\r\n") != std::string::npos) return "project";
  return name;
}

}  // namespace vorten::python
