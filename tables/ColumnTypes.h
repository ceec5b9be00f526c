// VORTEN tables: column types and value storage of the grid tables.
//
// A grid table (Table.h) is a list of typed columns that all have the same number of
// rows. Five column classes derive from TColumn:
//
//   code  class           holds per row
//   0     TEnumColumn     the chosen item of a list, numbered from 1
//   1     TIntColumn      a 32-bit integer with a default and limits
//   2     TFloatColumn    an extended value with a unit text and the top-depth rule
//   3     TTableColumn    a sub-table copied from a template table (or another object)
//   4     TStringColumn   a text
//
// Every cell is reached through its cell handle TData, which stays valid while rows are
// inserted and deleted around it. Typed text goes through EvaluateExpression.
//
// The tables come in two families that never mix: the plain tables and the chart-bearing
// tables. One implementation serves both; a column takes its family from the table it is
// created for, and each family has its own column-type registry.
//
// Every typed column keeps its values in one row storage (TTypedColumn): one value per row
// beside the cell handles, with the rules for inserting and deleting rows and for setting
// a value in a whole row group; each class adds only what differs.
//
// Controls over cells: while a table's window is open, enumerated columns place drop-down
// lists and table columns place buttons over their visible cells. The model keeps a
// description of each control (TColumnControl); the window creates real widgets from the
// descriptions and reports the user's actions back through ComboChanged, ControlEntered
// and ButtonClicked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/Units.h"

namespace vorten {

class TGridTable;
class TGridTableList;
class TColumn;
class TStreamReader;
class TStreamWriter;

/// The two families of tables; each has its own table register and column-type registry.
enum class TTableFamily { Plain, Chart };

/// Unit codes known to the float columns of a family: the chart-bearing tables know only
/// F, F1, F2, L, L1 and L2.
inline TUnitCodeSet UnitCodeSetOf(TTableFamily family) {
  return family == TTableFamily::Chart ? TUnitCodeSet::Restricted : TUnitCodeSet::Full;
}

/// Base of every object a table-column row may hold (a sub-table or another object).
class TObject {
public:
  virtual ~TObject() = default;
};

/// A value asked of a column of another kind: "Data of wrong type".
class EInvalidCast : public EVortenError {
public:
  using EVortenError::EVortenError;
};

/// An index outside a list: "Index out of bounds", "List index out of bounds (%d)".
class EListError : public EVortenError {
public:
  using EVortenError::EVortenError;
};

/// EListError "List index out of bounds (%d)" for index.
EListError ListIndexError(int index);
/// Raises ListIndexError(index) unless 0 <= index < count.
void CheckListIndex(int index, int count);

inline constexpr const char* kDataOfWrongTypeMessage = "Data of wrong type";

// ---------------------------------------------------------------------------------------
// Column classes and the column-type registry

enum class TColumnKind { Enum, Int, Float, Table, String };

/// A column class: its kind within a family.
struct TColumnClassInfo {
  const char* Name;  ///< "TEnumColumn", "TEnumColumnChart", ...
  TTableFamily Family;
  TColumnKind Kind;
};
using TColumnClass = const TColumnClassInfo*;

/// The class of a kind in a family (never null).
TColumnClass ColumnClassOf(TColumnKind kind, TTableFamily family);

/// One entry of a column-type registry: a class and its stream type code.
struct TColumnTypeStorage {
  TColumnClass ColumnClass;
  int index;
};

/// The column-type registry of one family, filled once with the five classes of that
/// family in code order 0 enumerated, 1 integer, 2 float, 3 table, 4 string.
class TColumnTypeRegistry {
public:
  static const TColumnTypeRegistry& Of(TTableFamily family);

  /// Code of a class, -1 when the class is not registered here (a class of the other
  /// family, or none).
  int CodeOf(TColumnClass columnClass) const;
  /// Class of a code, nullptr when the code is not registered.
  TColumnClass ClassOf(int code) const;

private:
  explicit TColumnTypeRegistry(TTableFamily family);
  std::vector<TColumnTypeStorage> fEntries;
};

// ---------------------------------------------------------------------------------------
// Per-row holders and the cell handle

struct TIntStorage {
  std::int32_t Value = 0;
};
struct TFloatStorage {
  long double Value = 0;
};

/// Cell handle: reads and writes its cell through the column, at the handle's current
/// row (its position in the column). Owned by its column.
class TData {
public:
  explicit TData(TColumn* column) : fBaseCol(column) {}
  TData(const TData&) = delete;
  TData& operator=(const TData&) = delete;

  TColumn* BaseCol() const noexcept { return fBaseCol; }
  /// Current row of the handle.
  int Row() const;

  std::int32_t Int() const;
  long double Float() const;
  /// Display text; setting it is a text entry (evaluated by numeric columns).
  std::string Value() const;
  void SetValue(const std::string& text);
  /// Sub-table of a table-column row.
  TGridTable* Data() const;

private:
  TColumn* fBaseCol;
};

// ---------------------------------------------------------------------------------------
// Control descriptions

enum class TControlKind { DropDown, Button };

/// A control the window places over a cell.
struct TColumnControl {
  TControlKind Kind = TControlKind::DropDown;
  int Row = -1;                    ///< table row under the control
  std::vector<std::string> Items;  ///< drop-down: the items (list only, no free text)
  int ItemIndex = -1;              ///< drop-down: item shown (value - 1)
  int DropDownCount = 11;          ///< drop-down: items shown when dropped down
  std::string Caption;             ///< button: caption
  bool Hidden = true;              ///< hidden until the window positions and shows it
};

// ---------------------------------------------------------------------------------------
// Events

using TColCellChangeEvent = std::function<void(TColumn* column, int row)>;
using TGetRowGroupEvent = std::function<void(TColumn* column, int& rowGroup)>;
using TNotifyEvent = std::function<void()>;

// Row-object events of a table column, for rows that hold objects other than sub-tables.
using TButtonClickEvent = std::function<void(TColumn* column, int row, TObject* object)>;
using TGetButtonCaptionEvent = std::function<void(TColumn* column, int row, TObject* object, std::string& caption)>;
using TGetChangedEvent = std::function<void(TColumn* column, int row, TObject* object, bool& changed)>;
using THideEvent = std::function<void(TColumn* column, int row, TObject* object)>;
/// Asked for the object of a row (given the row and the template number, from 1).
using TInitRowEvent =
    std::function<void(TColumn* column, int row, int templateNumber, std::unique_ptr<TObject>& object)>;
using TResetChangedEvent = std::function<void(TColumn* column, int row, TObject* object)>;
using TSetRowEvent = std::function<void(TColumn* column, int row, TObject* object)>;
using TSetUnitsEvent = std::function<void(TColumn* column, int row, TObject* object, int units)>;

/// Width in pixels of a text in the font of the grid.
using TTextWidth = std::function<int(const std::string& text)>;

// ---------------------------------------------------------------------------------------
// TColumn

class TColumn {
public:
  virtual ~TColumn();
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  /// A new column of a class for a table (the table must be of the class's family); it
  /// has no rows yet: the table fills them when it attaches the column.
  static std::unique_ptr<TColumn> Create(TColumnClass columnClass, TGridTable* owner);
  /// A new column of a class read from the column part of a definition stream.
  static std::unique_ptr<TColumn> CreateFromStream(TColumnClass columnClass, TGridTable* owner, TStreamReader& reader);

  virtual TColumnKind Kind() const = 0;
  TColumnClass Class() const { return ColumnClassOf(Kind(), fFamily); }
  TTableFamily Family() const noexcept { return fFamily; }
  /// The table the column was created for.
  TGridTable* Owner() const noexcept { return fOwner; }

  // Rows
  int Count() const noexcept { return static_cast<int>(fData.size()); }
  /// Inserts count rows at firstRow (0 <= firstRow <= Count).
  virtual void InsertRows(TGridTable* owner, int firstRow, int count);
  /// Deletes one row.
  virtual void DeleteRow(int row);
  /// Cell handle of a row.
  TData* GetData(int row) const;
  /// Row of a cell handle, -1 when it is not one of this column's.
  int RowOf(const TData* data) const;

  // Headings
  std::vector<std::string>& Heading() noexcept { return fHeading; }
  const std::vector<std::string>& Heading() const noexcept { return fHeading; }
  int GetDisplayHeadingCount() const { return static_cast<int>(fHeading.size()); }
  /// Heading line as shown (empty for a line the column does not have).
  virtual std::string GetDisplayHeadings(int line) const;
  /// Widest of (display heading line + two spaces) and the column's own least width, in
  /// pixels for a screen of pixelsPerInch.
  int GetMinWidth(int pixelsPerInch, const TTextWidth& textWidth) const;

  // Values (the base class fails with "Data of wrong type")
  virtual TGridTable* GetDataValue(int row) const;
  virtual long double GetFloatValue(int row) const;
  virtual void SetFloatValue(int row, long double value);
  virtual std::int32_t GetIntValue(int row) const;
  virtual void SetIntValue(int row, std::int32_t value);
  virtual TObject* GetObjValue(int row) const;
  /// Display text (base: empty).
  virtual std::string GetStringValue(int row) const;
  /// Text entry (base: ignored).
  virtual void SetStringValue(int row, const std::string& text);

  // Details
  virtual bool GetChanged() const;
  virtual void HideDetails();
  virtual void ResetDetailsChanged();
  /// Called by the table before it records its new unit system.
  virtual void ChangeUnits(int newUnits);
  /// Writes the column part of the definition stream (without the type code).
  void WriteToStream(TStreamWriter& writer) const;
  /// New column of the same class for newOwner (of the same family), with the same
  /// visibility, heading lines and settings; values are not copied.
  std::unique_ptr<TColumn> Clone(TGridTable* newOwner) const;

  // Settings
  bool Visible() const noexcept { return fVisible; }
  void SetVisible(bool visible) { fVisible = visible; }
  bool SameGroup() const noexcept { return fSameGroup; }
  void SetSameGroup(bool sameGroup) { fSameGroup = sameGroup; }
  /// Row group of the owner (asks OnGetRowGroup; 1 when unassigned).
  int GetRowGroup() const;

  // Controls
  virtual bool HasControl() const { return false; }
  /// True while controls are allocated under a parent.
  bool GetControlsAllocated() const noexcept { return fControlsParent != nullptr; }
  int ControlCount() const noexcept { return static_cast<int>(fControls.size()); }
  /// Description of control index (EListError outside 0 .. ControlCount-1).
  const TColumnControl& GetControl(int index) const;
  const void* ControlsParent() const noexcept { return fControlsParent; }
  /// Keeps count controls over rows topRow .. topRow+count-1 under parent (an opaque,
  /// non-null window handle). Base: nothing.
  virtual void AllocateControls(const void* parent, int topRow, int count);
  /// Forgets the parent and frees the controls.
  void ReleaseControls();
  /// The window shows (false) or hides (true) a control.
  void SetControlHidden(int index, bool hidden);
  /// The user chose item chosenIndex (from 0) in drop-down controlIndex.
  virtual void ComboChanged(int controlIndex, int chosenIndex);
  /// Control controlIndex got the focus: fires OnEnterControl (column, row).
  void ControlEntered(int controlIndex);
  /// The user clicked button controlIndex.
  virtual void ButtonClicked(int controlIndex);

  /// Fires OnCellChange (this column, row).
  void CellChanged(int row);

  // Helpers that forward to an enumerated column (0, empty or nothing otherwise)
  int GetEnumCount() const;
  std::string GetEnumStr(int index) const;
  void SetEnumStr(int index, const std::string& text);
  void AddEnumStr(const std::string& text);
  void DelEnumStr(int index);
  void ClearEnumStr();

  // Events
  TColCellChangeEvent OnCellChange;
  TColCellChangeEvent OnEnterControl;
  TGetRowGroupEvent OnGetRowGroup;

protected:
  explicit TColumn(TGridTable* owner);
  /// Reads the common part (headings, Visible, SameGroup) and then the type part.
  void ReadCommonPart(TStreamReader& reader);
  virtual void ReadTypePart(TStreamReader& reader) = 0;
  virtual void WriteTypePart(TStreamWriter& writer) const = 0;
  /// A new empty column of the same class with the class's own settings copied.
  virtual std::unique_ptr<TColumn> NewSameClass(TGridTable* newOwner) const = 0;
  /// The column's own least width in pixels (base: none).
  virtual int LeastWidth(int pixelsPerInch) const;
  /// EListError "List index out of bounds (%d)" when the row does not exist.
  void CheckRow(int row) const { CheckListIndex(row, Count()); }
  /// Removes rows first .. first+count-1 without any row rule (also used to undo a
  /// failed insertion); subclasses remove their values and call the base.
  virtual void EraseRows(int first, int count);
  /// Calls each(r) for the row, or with SameGroup for every row of the row group that
  /// holds it (rows G*floor(row/G) .. G*floor(row/G)+G-1 that exist).
  template <class F>
  void ForGroupOf(int row, F each) {
    CheckRow(row);
    int first = row, last = row;
    if (fSameGroup) {
      const int group = GetRowGroup();
      first = row / group * group;
      last = std::min(first + group, Count()) - 1;
    }
    for (int r = first; r <= last; ++r) each(r);
  }
  [[noreturn]] static void WrongType();
  /// Parent checks shared by the control-placing columns.
  void CheckParent(const void* parent, const char* changeMessage) const;
  /// count fresh control descriptions over rows topRow ... under parent.
  void PlaceControls(const void* parent, int topRow, int count);

  TGridTable* fOwner;
  TTableFamily fFamily;
  std::vector<std::unique_ptr<TData>> fData;
  std::vector<std::string> fHeading;
  bool fSameGroup = false;
  bool fVisible = true;
  std::vector<TColumnControl> fControls;
  const void* fControlsParent = nullptr;

  friend class TGridTable;
};

// ---------------------------------------------------------------------------------------
// TTypedColumn: the row storage under every typed column

/// One value of type T per row beside the cell handles. New rows take NewValue, worked out
/// for every new row before anything changes; deleted rows' values leave the list before
/// they are freed, so an object being destroyed never sees a half-removed row.
template <class T>
class TTypedColumn : public TColumn {
public:
  void InsertRows(TGridTable* owner, int firstRow, int count) override {
    CheckListIndex(firstRow, Count() + 1);
    if (count <= 0) return;
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int row = firstRow; row < firstRow + count; ++row) values.push_back(NewValue(row));
    fValues.insert(fValues.begin() + firstRow, std::make_move_iterator(values.begin()),
                   std::make_move_iterator(values.end()));
    TColumn::InsertRows(owner, firstRow, count);
  }

protected:
  using TColumn::TColumn;
  /// Value of new row `row`.
  virtual T NewValue(int row) const = 0;
  T& At(int row) {
    CheckRow(row);
    return fValues[static_cast<std::size_t>(row)];
  }
  const T& At(int row) const {
    CheckRow(row);
    return fValues[static_cast<std::size_t>(row)];
  }
  /// Stores value in the row (with SameGroup in its whole row group), firing CellChanged
  /// for each row.
  void StoreInGroup(int row, const T& value) {
    ForGroupOf(row, [&](int r) {
      fValues[static_cast<std::size_t>(r)] = value;
      CellChanged(r);
    });
  }
  void EraseRows(int first, int count) override {
    const auto from = fValues.begin() + first;
    std::vector<T> removed(std::make_move_iterator(from), std::make_move_iterator(from + count));
    fValues.erase(from, from + count);
    TColumn::EraseRows(first, count);
  }

  std::vector<T> fValues;
};

// ---------------------------------------------------------------------------------------
// TEnumColumn

class TEnumColumn : public TTypedColumn<TIntStorage> {
public:
  explicit TEnumColumn(TGridTable* owner);
  static constexpr TColumnKind StaticKind = TColumnKind::Enum;
  TColumnKind Kind() const override { return TColumnKind::Enum; }

  /// The items. Changing the list directly fires nothing; call NamesChanged afterwards
  /// (AddEnumStr, SetNames and the other helpers fire it themselves).
  std::vector<std::string>& Names() noexcept { return fNames; }
  const std::vector<std::string>& Names() const noexcept { return fNames; }
  void SetNames(std::vector<std::string> names);
  /// Fires OnNamesChange.
  void NamesChanged();

  std::int32_t GetIntValue(int row) const override { return At(row).Value; }
  void SetIntValue(int row, std::int32_t value) override;
  std::string GetStringValue(int row) const override;
  void SetStringValue(int row, const std::string& text) override;

  bool HasControl() const override { return true; }
  void AllocateControls(const void* parent, int topRow, int count) override;
  void ComboChanged(int controlIndex, int chosenIndex) override;

  TNotifyEvent OnNamesChange;

protected:
  TIntStorage NewValue(int) const override { return {1}; }
  int LeastWidth(int pixelsPerInch) const override { return (3 * pixelsPerInch) / 2; }
  void ReadTypePart(TStreamReader& reader) override;
  void WriteTypePart(TStreamWriter& writer) const override;
  std::unique_ptr<TColumn> NewSameClass(TGridTable* newOwner) const override;

private:
  std::vector<std::string> fNames;
};

// ---------------------------------------------------------------------------------------
// TIntColumn

class TIntColumn : public TTypedColumn<TIntStorage> {
public:
  explicit TIntColumn(TGridTable* owner);
  static constexpr TColumnKind StaticKind = TColumnKind::Int;
  TColumnKind Kind() const override { return TColumnKind::Int; }

  std::int32_t Default() const noexcept { return fDefault; }
  void SetDefault(std::int32_t value) { fDefault = value; }
  std::int32_t Minimum() const noexcept { return fMinimum; }
  void SetMinimum(std::int32_t value) { fMinimum = value; }
  std::int32_t Maximum() const noexcept { return fMaximum; }
  void SetMaximum(std::int32_t value) { fMaximum = value; }

  std::int32_t GetIntValue(int row) const override { return At(row).Value; }
  void SetIntValue(int row, std::int32_t value) override { StoreInGroup(row, {value}); }
  std::string GetStringValue(int row) const override;
  void SetStringValue(int row, const std::string& text) override;

protected:
  TIntStorage NewValue(int) const override { return {fDefault}; }
  int LeastWidth(int pixelsPerInch) const override { return pixelsPerInch / 2; }
  void ReadTypePart(TStreamReader& reader) override;
  void WriteTypePart(TStreamWriter& writer) const override;
  std::unique_ptr<TColumn> NewSameClass(TGridTable* newOwner) const override;

private:
  std::int32_t fDefault = 0;
  std::int32_t fMinimum = INT32_MIN;
  std::int32_t fMaximum = INT32_MAX;
};

// ---------------------------------------------------------------------------------------
// TFloatColumn

class TFloatColumn : public TTypedColumn<TFloatStorage> {
public:
  explicit TFloatColumn(TGridTable* owner);
  static constexpr TColumnKind StaticKind = TColumnKind::Float;
  TColumnKind Kind() const override { return TColumnKind::Float; }

  long double Default() const noexcept { return fDefault; }
  void SetDefault(long double value) { fDefault = value; }
  /// A top-depth column holds the tops of layers whose bottoms are in the next column.
  bool TopDepth() const noexcept { return fTopDepth; }
  void SetTopDepth(bool value) { fTopDepth = value; }
  const std::string& UnitsString() const noexcept { return fUnitsString; }
  void SetUnitsString(std::string value) { fUnitsString = std::move(value); }

  /// A top-depth column first makes the next layer start where the previous one ends.
  void DeleteRow(int row) override;
  long double GetFloatValue(int row) const override { return At(row).Value; }
  void SetFloatValue(int row, long double value) override;
  std::string GetStringValue(int row) const override;
  void SetStringValue(int row, const std::string& text) override;
  std::string GetDisplayHeadings(int line) const override;
  void ChangeUnits(int newUnits) override;

protected:
  /// The top-depth rules, else Default.
  TFloatStorage NewValue(int row) const override;
  int LeastWidth(int pixelsPerInch) const override { return pixelsPerInch / 2; }
  void ReadTypePart(TStreamReader& reader) override;
  void WriteTypePart(TStreamWriter& writer) const override;
  std::unique_ptr<TColumn> NewSameClass(TGridTable* newOwner) const override;

private:
  TFloatColumn* NeighbourFloat(int offset) const;
  long double fDefault = 0;
  bool fTopDepth = false;
  std::string fUnitsString;
};

// ---------------------------------------------------------------------------------------
// TStringColumn

class TStringColumn : public TTypedColumn<std::string> {
public:
  explicit TStringColumn(TGridTable* owner);
  static constexpr TColumnKind StaticKind = TColumnKind::String;
  TColumnKind Kind() const override { return TColumnKind::String; }

  const std::string& Default() const noexcept { return fDefault; }
  void SetDefault(std::string value) { fDefault = std::move(value); }
  /// Least width in inches.
  long double MinWidth() const noexcept { return fMinWidth; }
  void SetMinWidth(long double inches) { fMinWidth = inches; }

  std::string GetStringValue(int row) const override { return At(row); }
  void SetStringValue(int row, const std::string& text) override { StoreInGroup(row, text); }

protected:
  std::string NewValue(int) const override { return fDefault; }
  int LeastWidth(int pixelsPerInch) const override;
  void ReadTypePart(TStreamReader& reader) override;
  void WriteTypePart(TStreamWriter& writer) const override;
  std::unique_ptr<TColumn> NewSameClass(TGridTable* newOwner) const override;

private:
  std::string fDefault;
  long double fMinWidth = 1.0L;
};

// ---------------------------------------------------------------------------------------
// TTableColumn

class TTableColumn : public TTypedColumn<std::unique_ptr<TObject>> {
public:
  explicit TTableColumn(TGridTable* owner);
  ~TTableColumn() override;
  static constexpr TColumnKind StaticKind = TColumnKind::Table;
  TColumnKind Kind() const override { return TColumnKind::Table; }

  /// Template tables, one per item of the owner's enumerated first column (else one).
  TGridTableList& Templates() noexcept { return *fTemplates; }
  const TGridTableList& Templates() const noexcept { return *fTemplates; }

  /// New rows get their objects (UpdateDataValue); the rows after them are renumbered.
  void InsertRows(TGridTable* owner, int firstRow, int count) override;
  TGridTable* GetDataValue(int row) const override;
  TObject* GetObjValue(int row) const override { return At(row).get(); }
  bool GetChanged() const override;
  void HideDetails() override;
  void ResetDetailsChanged() override;
  void ChangeUnits(int newUnits) override;

  /// Gives row a fresh object: a copy of the template chosen by the owner's enumerated
  /// first column (item n gives template n-1), or the object of OnInitRow, or nothing.
  /// In the chart family a replaced sub-table passes its entered values on.
  void UpdateDataValue(TGridTable* owner, int row);
  /// Row numbers (ID) of the sub-tables from row on.
  void Renumber(int fromRow);
  /// "%d: %s" with row+1 and the sub-table's caption (or OnGetButtonCaption's text).
  std::string ButtonCaption(int row) const;

  bool HasControl() const override { return true; }
  void AllocateControls(const void* parent, int topRow, int count) override;
  /// Opens the row's sub-table window (modal when the owner's window is modal), or calls
  /// OnButtonClick for another object. In the chart family the grid cursor first moves to
  /// the button's cell (OnEnterControl).
  void ButtonClicked(int controlIndex) override;

  TButtonClickEvent OnButtonClick;
  TGetButtonCaptionEvent OnGetButtonCaption;
  TGetChangedEvent OnGetChanged;
  THideEvent OnHide;
  TInitRowEvent OnInitRow;
  TResetChangedEvent OnResetChanged;
  TSetRowEvent OnSetRow;
  TSetUnitsEvent OnSetUnits;

protected:
  std::unique_ptr<TObject> NewValue(int) const override { return nullptr; }
  int LeastWidth(int pixelsPerInch) const override { return 2 * pixelsPerInch; }
  void ReadTypePart(TStreamReader& reader) override;
  void WriteTypePart(TStreamWriter& writer) const override;
  std::unique_ptr<TColumn> NewSameClass(TGridTable* newOwner) const override;
  /// Frees the rows' objects and renumbers the rows after them.
  void EraseRows(int first, int count) override;

private:
  /// The one walk over the rows from fromRow on: visit(row, sub-table or nullptr, object)
  /// for each; a visit that returns true ends the walk, which then returns true.
  template <class F>
  bool WalkRows(int fromRow, F visit) const;
  std::unique_ptr<TGridTableList> fTemplates;
};

}  // namespace vorten
