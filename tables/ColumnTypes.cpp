// VORTEN tables: column types and value storage.
//
// Column part of the `Col` definition stream (after the type code written by the table):
//   common:      list of heading strings, Boolean Visible, Boolean SameGroup
//   enumerated:  list of item strings
//   integer:     integer Default, integer Minimum, integer Maximum
//   float:       Boolean TopDepth, "FLOATCOLUMN2", string UnitsString, extended Default
//                (older form: Boolean TopDepth, then the unit string directly; Default 0)
//   table:       "FLEXCOLUMN2", list of template identifiers (-1 for an empty entry)
//                (older form: any other string, then one integer table position)
//   string:      string Default, extended MinWidth (inches)
#include "tables/ColumnTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "base/NumberFormat.h"
#include "tables/ColStream.h"
#include "tables/Evaluator.h"
#include "tables/Table.h"

namespace vorten {

namespace {

constexpr const char* kTopDepthMessage = "If column if a topdepth then the next column must be a float column";
constexpr const char* kEnumParentMessage = "Error attempt to change parent with controls already allocated";
constexpr const char* kTableParentMessage = "Attempt to change parent with controls already allocated";
constexpr const char* kNullParentMessage = "null parent";
constexpr const char* kComboRowMessage = "Unexpected row for combobox";
// Every float column writes this before its unit string; finding it on reading tells the current
// layout apart from the older one, which held the unit string directly.
constexpr const char* kFloatColumnMarker = "FLOATCOLUMN2";
// Table columns always write this marker first; on reading, any other string selects the older
// layout with a single table position.
constexpr const char* kTableColumnMarker = "FLEXCOLUMN2";

// A heading width never below zero and never beyond int for odd settings.
int RoundedPixels(long double pixels) {
  // The negated test also sends NaN to 0, since every comparison with NaN is false.
  if (!(pixels > 0)) return 0;
  if (pixels >= static_cast<long double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  // lround rounds halves away from zero, so 100.5 pixels become 101.
  return static_cast<int>(std::lround(static_cast<double>(pixels)));
}

// Templates being copied at the moment on this thread: a template that (through its table
// columns) contains itself would otherwise copy itself without end. Per thread, since
// projects of different catalogues are read on different threads at once.
std::vector<const TGridTable*>& TemplatesInCopy() {
  // UpdateDataValue pushes a template before copying it and pops it afterwards, so a nested copy
  // of the same template finds it here and is skipped.
  thread_local std::vector<const TGridTable*> stack;
  return stack;
}

// Row 0 holds the plain family and row 1 the chart family. Within a row the classes follow the
// order Enum, Int, Float, Table, String, which ColumnClassOf indexes by the numeric value of
// TColumnKind, so that enum must number its kinds 0 to 4 in this order.
const TColumnClassInfo kClasses[2][5] = {
    {{"TEnumColumn", TTableFamily::Plain, TColumnKind::Enum},
     {"TIntColumn", TTableFamily::Plain, TColumnKind::Int},
     {"TFloatColumn", TTableFamily::Plain, TColumnKind::Float},
     {"TTableColumn", TTableFamily::Plain, TColumnKind::Table},
     {"TStringColumn", TTableFamily::Plain, TColumnKind::String}},
    {{"TEnumColumnChart", TTableFamily::Chart, TColumnKind::Enum},
     {"TIntColumnChart", TTableFamily::Chart, TColumnKind::Int},
     {"TFloatColumnChart", TTableFamily::Chart, TColumnKind::Float},
     {"TTableColumnChart", TTableFamily::Chart, TColumnKind::Table},
     {"TStringColumnChart", TTableFamily::Chart, TColumnKind::String}},
};

// Applies edit to the items of an enumerated column and fires OnNamesChange; nothing for
// another column.
template <class F>
void EditEnumNames(TColumn* column, F edit) {
  // The cast yields null for a column of another kind, which makes the enum edits below do nothing
  // on such columns; an edit that throws on a bad index fires no OnNamesChange.
  if (auto* e = dynamic_cast<TEnumColumn*>(column)) {
    edit(e->Names());
    e->NamesChanged();
  }
}

}  // namespace

// The message carries the offending index, e.g. index 7 gives "List index out of bounds (7)".
EListError ListIndexError(int index) { return EListError("List index out of bounds (" + std::to_string(index) + ")"); }

void CheckListIndex(int index, int count) {
  // Negative indices and count itself are refused; with count 0 every index is refused.
  if (index < 0 || index >= count) throw ListIndexError(index);
}

// ---------------------------------------------------------------------------------------
// Column classes and registry

TColumnClass ColumnClassOf(TColumnKind kind, TTableFamily family) {
  // Returns the address of a static table entry, so classes compare by pointer, and the plain and
  // chart classes of one kind are different pointers.
  return &kClasses[family == TTableFamily::Chart ? 1 : 0][static_cast<int>(kind)];
}

TColumnTypeRegistry::TColumnTypeRegistry(TTableFamily family) {
  // Each class's code is the numeric value of its kind, so code 2 is the float class of the given
  // family.
  for (int code = 0; code < 5; ++code)
    fEntries.push_back({ColumnClassOf(static_cast<TColumnKind>(code), family), code});
}

const TColumnTypeRegistry& TColumnTypeRegistry::Of(TTableFamily family) {
  // Both registries are built once on first use; function-local static initialisation runs only
  // once, even with several threads.
  static const TColumnTypeRegistry plain(TTableFamily::Plain);
  static const TColumnTypeRegistry chart(TTableFamily::Chart);
  return family == TTableFamily::Chart ? chart : plain;
}

int TColumnTypeRegistry::CodeOf(TColumnClass columnClass) const {
  // A linear search over five entries; a class of the other family is not in this registry and
  // gives -1.
  for (const auto& entry : fEntries)
    if (entry.ColumnClass == columnClass) return entry.index;
  return -1;
}

TColumnClass TColumnTypeRegistry::ClassOf(int code) const {
  // An unknown code gives nullptr, which TColumn::Create turns into an EVortenError.
  for (const auto& entry : fEntries)
    if (entry.index == code) return entry.ColumnClass;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// TData

int TData::Row() const { return fBaseCol->RowOf(this); }
// Each accessor finds its row anew through RowOf, a linear search, so a handle keeps naming its
// own cell while rows above it are inserted or deleted, at a cost that grows with the row count.
std::int32_t TData::Int() const { return fBaseCol->GetIntValue(Row()); }
long double TData::Float() const { return fBaseCol->GetFloatValue(Row()); }
std::string TData::Value() const { return fBaseCol->GetStringValue(Row()); }
void TData::SetValue(const std::string& text) { fBaseCol->SetStringValue(Row(), text); }
TGridTable* TData::Data() const { return fBaseCol->GetDataValue(Row()); }

// ---------------------------------------------------------------------------------------
// TColumn

TColumn::TColumn(TGridTable* owner) : fOwner(owner), fFamily(owner ? owner->Family() : TTableFamily::Plain) {}

TColumn::~TColumn() = default;

// Dispatches on the kind alone; the new column's family comes from its owner in the TColumn
// constructor, not from the class passed here.
std::unique_ptr<TColumn> TColumn::Create(TColumnClass columnClass, TGridTable* owner) {
  if (!columnClass) throw EVortenError(kColumnClassMessage);
  switch (columnClass->Kind) {
    case TColumnKind::Enum:
      return std::make_unique<TEnumColumn>(owner);
    case TColumnKind::Int:
      return std::make_unique<TIntColumn>(owner);
    case TColumnKind::Float:
      return std::make_unique<TFloatColumn>(owner);
    case TColumnKind::Table:
      return std::make_unique<TTableColumn>(owner);
    case TColumnKind::String:
      return std::make_unique<TStringColumn>(owner);
  }
  // Reached only for a kind value outside the five listed, as a cast integer can produce.
  throw EVortenError(kColumnClassMessage);
}

std::unique_ptr<TColumn> TColumn::CreateFromStream(TColumnClass columnClass, TGridTable* owner, TStreamReader& reader) {
  // The caller has already consumed the type code; ReadCommonPart reads the shared part and then
  // hands over to the kind's ReadTypePart.
  auto column = Create(columnClass, owner);
  column->ReadCommonPart(reader);
  return column;
}

// Every numeric accessor of the base class ends here with EInvalidCast, so callers check Kind()
// first, as the chart code does.
void TColumn::WrongType() { throw EInvalidCast(kDataOfWrongTypeMessage); }

void TColumn::InsertRows(TGridTable*, int firstRow, int count) {
  // All handles are allocated before fData changes, so a failed allocation leaves the column as it
  // was; the insert then moves them in at one go.
  std::vector<std::unique_ptr<TData>> handles;
  handles.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) handles.push_back(std::make_unique<TData>(this));
  fData.insert(fData.begin() + firstRow, std::make_move_iterator(handles.begin()),
               std::make_move_iterator(handles.end()));
}

void TColumn::DeleteRow(int row) {
  // CheckRow guards the index, because EraseRows does not check it.
  CheckRow(row);
  EraseRows(row, 1);
}

void TColumn::EraseRows(int first, int count) { fData.erase(fData.begin() + first, fData.begin() + first + count); }

TData* TColumn::GetData(int row) const {
  CheckRow(row);
  return fData[static_cast<std::size_t>(row)].get();
}

int TColumn::RowOf(const TData* data) const {
  // Compares addresses; a handle that is no longer in the column gives -1.
  for (std::size_t i = 0; i < fData.size(); ++i)
    if (fData[i].get() == data) return static_cast<int>(i);
  return -1;
}

std::string TColumn::GetDisplayHeadings(int line) const {
  // Negative lines and lines past the stored headings read as empty text.
  if (line < 0 || line >= static_cast<int>(fHeading.size())) return {};
  return fHeading[static_cast<std::size_t>(line)];
}

int TColumn::GetMinWidth(int pixelsPerInch, const TTextWidth& textWidth) const {
  // Starts from the kind's least width (0 unless overridden) and widens it to each heading line
  // measured with two trailing spaces; without a textWidth function only the least width counts.
  int width = LeastWidth(pixelsPerInch);
  if (textWidth)
    for (int line = 0; line < GetDisplayHeadingCount(); ++line)
      width = std::max(width, textWidth(GetDisplayHeadings(line) + "  "));
  return width;
}

int TColumn::LeastWidth(int) const { return 0; }

// The base class holds no typed values: the numeric getters and setters throw EInvalidCast through
// WrongType, while the string accessors give empty text and ignore assignments.
TGridTable* TColumn::GetDataValue(int) const { WrongType(); }
long double TColumn::GetFloatValue(int) const { WrongType(); }
void TColumn::SetFloatValue(int, long double) { WrongType(); }
std::int32_t TColumn::GetIntValue(int) const { WrongType(); }
void TColumn::SetIntValue(int, std::int32_t) { WrongType(); }
TObject* TColumn::GetObjValue(int) const { WrongType(); }
std::string TColumn::GetStringValue(int) const { return {}; }
void TColumn::SetStringValue(int, const std::string&) {}
// The remaining hooks do nothing here; the table column overrides them to reach its sub-tables.
bool TColumn::GetChanged() const { return false; }
void TColumn::HideDetails() {}
void TColumn::ResetDetailsChanged() {}
void TColumn::ChangeUnits(int) {}

int TColumn::GetRowGroup() const {
  // The handler may change the group; anything below 1, such as 0 or -3, becomes 1.
  int group = 1;
  if (OnGetRowGroup) OnGetRowGroup(const_cast<TColumn*>(this), group);
  return std::max(group, 1);
}

void TColumn::WriteToStream(TStreamWriter& writer) const {
  // This order is the stream order that ReadCommonPart expects: headings, Visible, SameGroup, then
  // the type part.
  writer.WriteStringList(fHeading);
  writer.WriteBoolean(fVisible);
  writer.WriteBoolean(fSameGroup);
  WriteTypePart(writer);
}

void TColumn::ReadCommonPart(TStreamReader& reader) {
  fHeading = reader.ReadStringList();
  fVisible = reader.ReadBoolean();
  fSameGroup = reader.ReadBoolean();
  ReadTypePart(reader);
}

std::unique_ptr<TColumn> TColumn::Clone(TGridTable* newOwner) const {
  // The new column gets the type settings from NewSameClass plus visibility and headings; no cell
  // values are copied here.
  auto column = NewSameClass(newOwner);
  column->fVisible = fVisible;
  column->fHeading = fHeading;
  return column;
}

const TColumnControl& TColumn::GetControl(int index) const {
  // The index is checked against ControlCount(), and a bad one throws EListError carrying the
  // index.
  CheckListIndex(index, ControlCount());
  return fControls[static_cast<std::size_t>(index)];
}

void TColumn::AllocateControls(const void*, int, int) {}

void TColumn::ReleaseControls() {
  // Forgetting the parent lets the next AllocateControls use a different one.
  fControlsParent = nullptr;
  fControls.clear();
}

void TColumn::SetControlHidden(int index, bool hidden) {
  // Called for its bounds check only.
  GetControl(index);
  fControls[static_cast<std::size_t>(index)].Hidden = hidden;
}

void TColumn::CheckParent(const void* parent, const char* changeMessage) const {
  // A different parent is refused while controls sit on one, and a null parent is always refused,
  // with the change message when controls already exist.
  if (fControlsParent && fControlsParent != parent) throw EVortenError(changeMessage);
  if (!parent) throw EVortenError(kNullParentMessage);
}

void TColumn::PlaceControls(const void* parent, int topRow, int count) {
  fControlsParent = parent;
  // One control per shown row, starting at topRow: topRow 5 and count 3 give rows 5, 6 and 7, and
  // a negative count gives none. Any earlier controls are replaced.
  fControls.assign(static_cast<std::size_t>(std::max(count, 0)), TColumnControl{});
  for (std::size_t i = 0; i < fControls.size(); ++i) fControls[i].Row = topRow + static_cast<int>(i);
}

// The base versions only check the control index.
void TColumn::ComboChanged(int controlIndex, int) { GetControl(controlIndex); }

void TColumn::ControlEntered(int controlIndex) {
  const int row = GetControl(controlIndex).Row;
  // Reports the control's row, not its index.
  if (OnEnterControl) OnEnterControl(this, row);
}

void TColumn::ButtonClicked(int controlIndex) { GetControl(controlIndex); }

void TColumn::CellChanged(int row) {
  if (OnCellChange) OnCellChange(this, row);
}

int TColumn::GetEnumCount() const {
  // Non-enumerated columns report no items and empty item text, and the edits below leave them
  // unchanged.
  auto* e = dynamic_cast<const TEnumColumn*>(this);
  return e ? static_cast<int>(e->Names().size()) : 0;
}

std::string TColumn::GetEnumStr(int index) const {
  auto* e = dynamic_cast<const TEnumColumn*>(this);
  if (!e) return {};
  CheckListIndex(index, GetEnumCount());
  return e->Names()[static_cast<std::size_t>(index)];
}

void TColumn::SetEnumStr(int index, const std::string& text) {
  EditEnumNames(this, [&](std::vector<std::string>& names) {
    // The index is checked inside the edit, so a bad index throws before OnNamesChange can fire.
    CheckListIndex(index, static_cast<int>(names.size()));
    names[static_cast<std::size_t>(index)] = text;
  });
}

void TColumn::AddEnumStr(const std::string& text) {
  EditEnumNames(this, [&](std::vector<std::string>& names) { names.push_back(text); });
}

void TColumn::DelEnumStr(int index) {
  EditEnumNames(this, [&](std::vector<std::string>& names) {
    CheckListIndex(index, static_cast<int>(names.size()));
    names.erase(names.begin() + index);
  });
}

void TColumn::ClearEnumStr() {
  EditEnumNames(this, [](std::vector<std::string>& names) { names.clear(); });
}

// ---------------------------------------------------------------------------------------
// TEnumColumn

TEnumColumn::TEnumColumn(TGridTable* owner) : TTypedColumn(owner) {}

void TEnumColumn::SetNames(std::vector<std::string> names) {
  fNames = std::move(names);
  NamesChanged();
}

void TEnumColumn::NamesChanged() {
  if (OnNamesChange) OnNamesChange();
}

void TEnumColumn::SetIntValue(int row, std::int32_t value) {
  // A row whose value does not change fires nothing.
  ForGroupOf(row, [&](int r) {
    // Enumerated values are 1-based and drop-down item indices 0-based, so value 3 selects item 2
    // in each control showing the row.
    auto& holder = fValues[static_cast<std::size_t>(r)];
    if (holder.Value == value) return;
    holder.Value = value;
    for (auto& control : fControls)
      if (control.Row == r) control.ItemIndex = value - 1;
    // Fired once per changed row, after its controls have taken the new value.
    CellChanged(r);
  });
}

std::string TEnumColumn::GetStringValue(int row) const { return std::to_string(GetIntValue(row)); }

void TEnumColumn::SetStringValue(int row, const std::string& text) {
  CheckRow(row);
  // The text may be an expression, and its result must be a whole number within 32 bits, so 2.5 is
  // refused and NaN fails the range test. The value is not checked against the number of items.
  const long double x = EvaluateExpression(text);
  if (!(x >= static_cast<long double>(INT32_MIN) && x <= static_cast<long double>(INT32_MAX)) || x != std::trunc(x))
    throw EAssignError("Value must be an integer.");
  SetIntValue(row, static_cast<std::int32_t>(x));
}

void TEnumColumn::AllocateControls(const void* parent, int topRow, int count) {
  CheckParent(parent, kEnumParentMessage);
  PlaceControls(parent, topRow, count);
  for (auto& control : fControls) {
    control.Kind = TControlKind::DropDown;
    control.Items = fNames;
    // Rows outside the column get -1, meaning no item is selected.
    control.ItemIndex =
        (control.Row >= 0 && control.Row < Count()) ? fValues[static_cast<std::size_t>(control.Row)].Value - 1 : -1;
  }
}

void TEnumColumn::ComboChanged(int controlIndex, int chosenIndex) {
  const TColumnControl& control = GetControl(controlIndex);
  // A control that is not bound to a row cannot take a choice.
  if (control.Row < 0) throw EVortenError(kComboRowMessage);
  const int row = control.Row;
  fControls[static_cast<std::size_t>(controlIndex)].ItemIndex = chosenIndex;
  // Item index chosenIndex means value chosenIndex + 1. Setting the value only when it really
  // changes avoids a CellChanged for re-choosing the same item; a control past the last row only
  // records the choice.
  if (row < Count() && GetIntValue(row) != chosenIndex + 1) SetIntValue(row, chosenIndex + 1);
}

void TEnumColumn::ReadTypePart(TStreamReader& reader) { fNames = reader.ReadStringList(); }

void TEnumColumn::WriteTypePart(TStreamWriter& writer) const { writer.WriteStringList(fNames); }

std::unique_ptr<TColumn> TEnumColumn::NewSameClass(TGridTable* newOwner) const {
  auto column = std::make_unique<TEnumColumn>(newOwner);
  column->fNames = fNames;
  return column;
}

// ---------------------------------------------------------------------------------------
// TIntColumn

TIntColumn::TIntColumn(TGridTable* owner) : TTypedColumn(owner) {}

std::string TIntColumn::GetStringValue(int row) const { return std::to_string(GetIntValue(row)); }

void TIntColumn::SetStringValue(int row, const std::string& text) {
  CheckRow(row);
  const long double x = EvaluateExpression(text);
  // The integer and range checks run only while the owner's form is visible. Otherwise any number
  // is rounded and stored: 2.5 becomes 2, 3.5 becomes 4, and 150 is kept even when fMaximum is
  // 100.
  if (fOwner && fOwner->FormVisible()) {
    // Allows a tiny representation error, so 3.00000000001 counts as 3.
    if (std::fabs(x - std::trunc(x)) > 1e-10L) throw EAssignError("Entry must be an integer.");
    if (x < fMinimum || x > fMaximum)
      throw EAssignError("Entry must be between " + std::to_string(fMinimum) + " and " + std::to_string(fMaximum) +
                         ".");
  }
  const long double rounded = std::nearbyint(x);  // halves to even
  // Values beyond 32 bits, and NaN, fail this test and raise EInvalidOp.
  if (!(rounded >= static_cast<long double>(INT32_MIN) && rounded <= static_cast<long double>(INT32_MAX)))
    throw EInvalidOp();
  SetIntValue(row, static_cast<std::int32_t>(rounded));
}

void TIntColumn::ReadTypePart(TStreamReader& reader) {
  // Same order as WriteTypePart: Default, Minimum, Maximum.
  fDefault = reader.ReadInteger();
  fMinimum = reader.ReadInteger();
  fMaximum = reader.ReadInteger();
}

void TIntColumn::WriteTypePart(TStreamWriter& writer) const {
  writer.WriteInteger(fDefault);
  writer.WriteInteger(fMinimum);
  writer.WriteInteger(fMaximum);
}

std::unique_ptr<TColumn> TIntColumn::NewSameClass(TGridTable* newOwner) const {
  auto column = std::make_unique<TIntColumn>(newOwner);
  column->fDefault = fDefault;
  column->fMinimum = fMinimum;
  column->fMaximum = fMaximum;
  return column;
}

// ---------------------------------------------------------------------------------------
// TFloatColumn

TFloatColumn::TFloatColumn(TGridTable* owner) : TTypedColumn(owner) {}

// Returns the column that lies offset places away only if it is a float column; gives null at the
// table's edges, without an owner, or for a column of another kind.
TFloatColumn* TFloatColumn::NeighbourFloat(int offset) const {
  if (!fOwner) return nullptr;
  const int index = fOwner->IndexOf(this);
  if (index < 0) return nullptr;
  const int other = index + offset;
  if (other < 0 || other >= fOwner->ColCount()) return nullptr;
  return dynamic_cast<TFloatColumn*>(fOwner->GetColumn(other));
}

// A top-depth column and the float column after it hold the top and the bottom of one layer per
// row, and a layer's top equals the previous layer's bottom. With tops 0, 10, 25 and bottoms 10,
// 25, 40, a new value at row 1 of the top column takes bottom[0] = 10, and one at row 1 of the
// bottom column takes top[2] = 25; in all other cases it is the default.
TFloatStorage TFloatColumn::NewValue(int row) const {
  const int index = fOwner ? fOwner->IndexOf(this) : -1;
  const TFloatColumn* next = nullptr;
  // A top-depth column that is not the last one must be followed by a float column; the last
  // column skips this check.
  if (fTopDepth && index >= 0 && index < fOwner->ColCount() - 1) {
    next = NeighbourFloat(1);
    if (!next) throw EVortenError(kTopDepthMessage);
  }
  const TFloatColumn* previous = NeighbourFloat(-1);
  if (next && row >= 1 && row <= next->Count() - 1)
    return next->fValues[static_cast<std::size_t>(row - 1)];  // starts where the last layer ends
  if (previous && previous->fTopDepth && row + 1 < previous->Count())
    return previous->fValues[static_cast<std::size_t>(row + 1)];  // ends where the next starts
  return {fDefault};
}

void TFloatColumn::DeleteRow(int row) {
  CheckRow(row);
  // Only an interior row of a top-depth column relinks layers: with tops 0, 10, 25 and bottoms 10,
  // 25, 40, deleting row 1 first sets top[2] to bottom[0] = 10, leaving tops 0, 10.
  if (fTopDepth && row > 0 && row < Count() - 1) {
    // The layer above the deleted one now ends where the next one starts.
    if (TFloatColumn* next = NeighbourFloat(1); next && row - 1 < next->Count())
      fValues[static_cast<std::size_t>(row + 1)] = next->fValues[static_cast<std::size_t>(row - 1)];
  }
  EraseRows(row, 1);
}

void TFloatColumn::SetFloatValue(int row, long double value) {
  // In a same-group column the value goes to the whole group through StoreInGroup, and no layer is
  // linked.
  if (fSameGroup) return StoreInGroup(row, {value});
  At(row).Value = value;
  // At most one neighbour follows. As a top column, the value becomes the bottom of row - 1 in the
  // next column; otherwise, as a bottom column, it becomes the top of row + 1 in the previous one.
  // Setting top row 2 to 30 makes bottom row 1 equal 30. Each changed cell fires CellChanged.
  TFloatColumn* next = fTopDepth ? NeighbourFloat(1) : nullptr;
  TFloatColumn* previous = NeighbourFloat(-1);
  if (next && row >= 1 && row - 1 < next->Count()) {
    // The previous layer's bottom follows this top.
    next->fValues[static_cast<std::size_t>(row - 1)].Value = value;
    next->CellChanged(row - 1);
  } else if (previous && previous->fTopDepth && row + 1 < previous->Count()) {
    // The next layer's top follows this bottom.
    previous->fValues[static_cast<std::size_t>(row + 1)].Value = value;
    previous->CellChanged(row + 1);
  }
  CellChanged(row);
}

// The value is formatted by FormatGeneral to kDisplayDigits digits.
std::string TFloatColumn::GetStringValue(int row) const { return FormatGeneral(GetFloatValue(row), kDisplayDigits); }

void TFloatColumn::SetStringValue(int row, const std::string& text) {
  CheckRow(row);
  // The text may be an expression; its result goes through SetFloatValue, so the layer links
  // apply.
  SetFloatValue(row, EvaluateExpression(text));
}

std::string TFloatColumn::GetDisplayHeadings(int line) const {
  std::string text = TColumn::GetDisplayHeadings(line);
  // Only the last heading line carries the unit, shown in the owner's units (English without an
  // owner) and followed by two spaces.
  if (!fUnitsString.empty() && line == static_cast<int>(fHeading.size()) - 1) {
    const int units = fOwner ? fOwner->Units() : kUnitsEnglish;
    text = text + " (" + UnitDisplayText(fUnitsString, units, UnitCodeSetOf(fFamily)) + ")  ";
  }
  return text;
}

void TFloatColumn::ChangeUnits(int newUnits) {
  const int units = fOwner ? fOwner->Units() : kUnitsEnglish;
  // The factor runs from the owner's units at the time of the call to newUnits; each row is scaled
  // by it and fires CellChanged.
  const long double factor = UnitConversionFactor(units, newUnits, fUnitsString, UnitCodeSetOf(fFamily));
  for (int row = 0; row < Count(); ++row) {
    fValues[static_cast<std::size_t>(row)].Value *= factor;
    CellChanged(row);
  }
}

void TFloatColumn::ReadTypePart(TStreamReader& reader) {
  fTopDepth = reader.ReadBoolean();
  std::string text = reader.ReadString();
  // In the newer layout the marker is followed by the unit string and the default; in the older
  // one the string just read is the unit string itself, and the default is 0.
  if (text == kFloatColumnMarker) {
    fUnitsString = reader.ReadString();
    fDefault = reader.ReadFloat();
  } else {
    fUnitsString = std::move(text);
    fDefault = 0;
  }
}

void TFloatColumn::WriteTypePart(TStreamWriter& writer) const {
  // Always writes the newer layout, so a column read in the older form gains the marker on its
  // next write.
  writer.WriteBoolean(fTopDepth);
  writer.WriteString(kFloatColumnMarker);
  writer.WriteString(fUnitsString);
  writer.WriteFloat(fDefault);
}

std::unique_ptr<TColumn> TFloatColumn::NewSameClass(TGridTable* newOwner) const {
  auto column = std::make_unique<TFloatColumn>(newOwner);
  column->fTopDepth = fTopDepth;
  column->fUnitsString = fUnitsString;
  column->fDefault = fDefault;
  return column;
}

// ---------------------------------------------------------------------------------------
// TStringColumn

TStringColumn::TStringColumn(TGridTable* owner) : TTypedColumn(owner) {}

int TStringColumn::LeastWidth(int pixelsPerInch) const {
  // The minimum width is stored in inches: 1.5 inches at 96 pixels per inch give 144 pixels.
  return RoundedPixels(static_cast<long double>(pixelsPerInch) * fMinWidth);
}

void TStringColumn::ReadTypePart(TStreamReader& reader) {
  fDefault = reader.ReadString();
  // The read order matches WriteTypePart.
  fMinWidth = reader.ReadFloat();
}

void TStringColumn::WriteTypePart(TStreamWriter& writer) const {
  writer.WriteString(fDefault);
  writer.WriteFloat(fMinWidth);
}

std::unique_ptr<TColumn> TStringColumn::NewSameClass(TGridTable* newOwner) const {
  auto column = std::make_unique<TStringColumn>(newOwner);
  column->fDefault = fDefault;
  column->fMinWidth = fMinWidth;
  return column;
}

// ---------------------------------------------------------------------------------------
// TTableColumn

TTableColumn::TTableColumn(TGridTable* owner)
    : TTypedColumn(owner),
      fTemplates(std::make_unique<TGridTableList>(fFamily, owner ? &owner->Registers() : nullptr)) {}

TTableColumn::~TTableColumn() {
  // Sub-tables go before the column's other parts.
  fValues.clear();
}

template <class F>
bool TTableColumn::WalkRows(int fromRow, F visit) const {
  for (int row = std::max(fromRow, 0); row < Count(); ++row) {
    TObject* object = fValues[static_cast<std::size_t>(row)].get();
    if (visit(row, dynamic_cast<TGridTable*>(object), object)) return true;
  }
  return false;
}

void TTableColumn::InsertRows(TGridTable* owner, int firstRow, int count) {
  // Rows are inserted first and then filled; if filling any row throws, every row inserted by this
  // call is removed again before the exception goes on, so the column keeps its old row count.
  TTypedColumn::InsertRows(owner, firstRow, count);
  if (count <= 0) return;
  try {
    for (int row = firstRow; row < firstRow + count; ++row) UpdateDataValue(owner, row);
  } catch (...) {
    EraseRows(firstRow, count);
    throw;
  }
  // Rows after the inserted block have shifted down and are renumbered; inserting two rows at row
  // 3 renumbers from row 5, which gets ID 6.
  Renumber(firstRow + count);
}

void TTableColumn::EraseRows(int first, int count) {
  TTypedColumn::EraseRows(first, count);
  // Rows after the erased ones move up and take new numbers from first on.
  Renumber(first);
}

TGridTable* TTableColumn::GetDataValue(int row) const {
  TObject* object = At(row).get();
  // An empty row gives nullptr, and an object that is not a table throws EInvalidCast.
  if (!object) return nullptr;
  auto* table = dynamic_cast<TGridTable*>(object);
  if (!table) WrongType();
  return table;
}

bool TTableColumn::GetChanged() const {
  return WalkRows(0, [this](int row, TGridTable* table, TObject* object) {
    // Returns true at the first changed row. For an object that is not a table, OnGetChanged
    // decides, starting from false; an empty row counts as unchanged.
    bool changed = table && table->Changed();
    if (!table && object && OnGetChanged) OnGetChanged(const_cast<TTableColumn*>(this), row, object, changed);
    return changed;
  });
}

void TTableColumn::HideDetails() {
  // Sub-tables are handled directly, other objects through the handlers, and empty rows are
  // skipped; the next two methods follow the same pattern.
  WalkRows(0, [this](int row, TGridTable* table, TObject* object) {
    if (table)
      table->Hide();
    else if (object && OnHide)
      OnHide(this, row, object);
    return false;
  });
}

void TTableColumn::ResetDetailsChanged() {
  WalkRows(0, [this](int row, TGridTable* table, TObject* object) {
    if (table)
      table->ResetChanged();
    else if (object && OnResetChanged)
      OnResetChanged(this, row, object);
    return false;
  });
}

void TTableColumn::ChangeUnits(int newUnits) {
  WalkRows(0, [this, newUnits](int row, TGridTable* table, TObject* object) {
    if (table)
      table->SetUnits(newUnits);
    else if (object && OnSetUnits)
      OnSetUnits(this, row, object, newUnits);
    return false;
  });
}

void TTableColumn::Renumber(int fromRow) {
  WalkRows(fromRow, [this](int row, TGridTable* table, TObject* object) {
    // A sub-table's ID is its 1-based row; other rows, empty ones included, go to OnSetRow with
    // their object, which may be null.
    if (table)
      table->SetID(row + 1);
    else if (OnSetRow)
      OnSetRow(this, row, object);
    return false;
  });
}

void TTableColumn::UpdateDataValue(TGridTable* owner, int row) {
  if (row < 0 || row >= Count()) return;
  // The template is chosen by the value of column 0 when that column is enumerated (values are
  // 1-based), and otherwise the first template is used: value 3 picks template index 2, and a
  // value outside the template list picks none.
  int n = 1;
  if (owner && owner->ColCount() > 0) {
    TColumn* first = owner->GetColumn(0);
    if (first->Kind() == TColumnKind::Enum && row < first->Count()) n = first->GetIntValue(row);
  }
  TGridTable* source = nullptr;
  if (n >= 1 && n - 1 < fTemplates->Count()) source = fTemplates->GetElements(n - 1);
  auto& copying = TemplatesInCopy();
  if (source && std::find(copying.begin(), copying.end(), source) != copying.end())
    source = nullptr;  // a template inside itself: the row holds nothing

  auto& slot = fValues[static_cast<std::size_t>(row)];
  if (source) {
    // The source is on the stack for exactly the duration of the copy and is popped on both the
    // normal and the exceptional path.
    copying.push_back(source);
    std::unique_ptr<TGridTable> copy;
    try {
      copy = TGridTable::CreateCopy(fOwner, row + 1, *source);
    } catch (...) {
      copying.pop_back();
      throw;
    }
    copying.pop_back();
    if (fFamily == TTableFamily::Chart) {
      // The new sub-table keeps the values entered in the old one wherever both have a
      // float or both an enumerated column at the same place.
      if (auto* old = dynamic_cast<TGridTable*>(slot.get())) {
        // Only the overlapping rows and columns are carried over: an old 5×3 table and a new 4×4
        // one share 4 rows and 3 columns. Columns of other kinds, Int included, keep the
        // template's values.
        const int rows = std::min(old->RowCount(), copy->RowCount());
        const int cols = std::min(old->ColCount(), copy->ColCount());
        for (int c = 0; c < cols; ++c) {
          TColumn* from = old->GetColumn(c);
          TColumn* to = copy->GetColumn(c);
          if (from->Kind() != to->Kind()) continue;
          for (int r = 0; r < rows && r < from->Count() && r < to->Count(); ++r) {
            if (from->Kind() == TColumnKind::Float)
              to->SetFloatValue(r, from->GetFloatValue(r));
            else if (from->Kind() == TColumnKind::Enum)
              to->SetIntValue(r, from->GetIntValue(r));
          }
        }
      }
    }
    // The old sub-table is replaced only after its values have been copied.
    slot = std::move(copy);
  } else if (OnInitRow) {
    std::unique_ptr<TObject> object;
    // Without a template, the OnInitRow handler may supply an object or leave it null; OnSetRow
    // learns of it before the slot takes ownership.
    OnInitRow(this, row, n, object);
    if (OnSetRow) OnSetRow(this, row, object.get());
    slot = std::move(object);
  } else {
    // With no template and no handler, the row is left empty.
    slot.reset();
  }
  // Controls showing this row get a fresh caption.
  for (auto& control : fControls)
    if (control.Row == row) control.Caption = ButtonCaption(row);
}

std::string TTableColumn::ButtonCaption(int row) const {
  std::string caption;
  if (row >= 0 && row < Count()) {
    TObject* object = fValues[static_cast<std::size_t>(row)].get();
    if (auto* table = dynamic_cast<TGridTable*>(object))
      caption = table->Caption();
    else if (OnGetButtonCaption)
      OnGetButtonCaption(const_cast<TTableColumn*>(this), row, object, caption);
  }
  // The row number is 1-based: row 0 holding a table captioned Layers reads "1: Layers", while an
  // empty row, or a handler that leaves the text alone, gives "1: ".
  return std::to_string(row + 1) + ": " + caption;
}

void TTableColumn::AllocateControls(const void* parent, int topRow, int count) {
  CheckParent(parent, kTableParentMessage);
  // Unlike the enumerated column, the table column needs a non-empty block inside its rows: with
  // 10 rows and topRow 8, count must be 1 or 2.
  if (topRow < 0 || topRow >= Count()) throw EVortenError("ATopRow " + std::to_string(topRow));
  if (count <= 0 || count > Count() - topRow) throw EVortenError("ACount " + std::to_string(count));
  PlaceControls(parent, topRow, count);
  for (auto& control : fControls) {
    control.Kind = TControlKind::Button;
    control.Caption = ButtonCaption(control.Row);
  }
}

void TTableColumn::ButtonClicked(int controlIndex) {
  const int row = GetControl(controlIndex).Row;
  // In the chart family the entry is reported before the row is checked, so a control beyond the
  // rows still reports it.
  if (fFamily == TTableFamily::Chart && OnEnterControl) OnEnterControl(this, row);
  if (row < 0 || row >= Count()) return;
  TObject* object = fValues[static_cast<std::size_t>(row)].get();
  if (auto* table = dynamic_cast<TGridTable*>(object)) {
    // A sub-table opens modally when its owner is modal.
    if (fOwner && fOwner->IsModal())
      table->ShowModal();
    else
      table->Show();
  } else if (OnButtonClick) {
    OnButtonClick(this, row, object);
  }
}

void TTableColumn::ReadTypePart(TStreamReader& reader) {
  const std::string marker = reader.ReadString();
  if (marker == kTableColumnMarker) {
    // Each identifier, -1 included, becomes one template entry added by identifier.
    reader.ReadListBegin();
    while (!reader.EndOfList()) fTemplates->AddByIdent(reader.ReadInteger());
    reader.ReadListEnd();
    return;
  }
  // Older form: one table position.
  const int position = reader.ReadInteger();
  // When the owner's column 0 is enumerated, the older form yields one entry per item, either the
  // same table position each time or identifiers 1 up to the item count; otherwise it yields the
  // single position.
  TColumn* first = (fOwner && fOwner->ColCount() > 0) ? fOwner->GetColumn(0) : nullptr;
  if (!first || first->Kind() != TColumnKind::Enum) {
    fTemplates->Add(position);
    return;
  }
  const int items = first->GetEnumCount();
  for (int item = 1; item <= items; ++item) {
    if (fOwner->HardwiredButton())
      fTemplates->Add(position);
    else
      fTemplates->AddByIdent(item);
  }
}

void TTableColumn::WriteTypePart(TStreamWriter& writer) const {
  writer.WriteString(kTableColumnMarker);
  writer.WriteListBegin();
  for (int i = 0; i < fTemplates->Count(); ++i) {
    const TIntWrapper& entry = fTemplates->Entry(i);
    // Entries added by identifier are written as stored; the others are written as the identifier
    // of the table they reach, or -1 when there is none.
    if (entry.ByIdentifier) {
      writer.WriteInteger(entry.value);
    } else {
      const TGridTable* table = fTemplates->GetElements(i);
      writer.WriteInteger(table ? table->Identifier() : -1);
    }
  }
  writer.WriteListEnd();
}

std::unique_ptr<TColumn> TTableColumn::NewSameClass(TGridTable* newOwner) const {
  auto column = std::make_unique<TTableColumn>(newOwner);
  // Each entry is copied by its table index through Add, not by identifier.
  for (int i = 0; i < fTemplates->Count(); ++i) column->fTemplates->Add(fTemplates->GetTableIndex(i));
  return column;
}

}  // namespace vorten
