// VORTEN tables: the grid table, the table registers and the table reference list.
//
// TGridTable holds one table of project data: a caption, row limits, a list of typed
// columns (ColumnTypes.h) with equal row counts, change tracking, the unit system of its
// values and, while the user edits it, one window (TableWindow.h). A table column's rows
// hold sub-tables copied from template tables, so tables form a tree.
//
// Registers: every existing table is listed, in creation order, in the register of its
// family (plain or chart-bearing) within its register set (TTableRegisters); each register
// has its own identifier counter starting at 0. A catalogue of project tables owns its own
// register set, so two catalogues never see each other's tables; a sub-table joins the set
// of its owner table; a table made outside any catalogue joins the default set. A new
// table takes the counter's value as its Identifier; setting an Identifier that another
// table of the register holds swaps the two, so identifiers stay unique. A table's
// position is its index in its register. A register set is not thread-safe: the tables
// of one set live on one thread at a time (the user-interface thread, or the worker that
// reads one project).
//
// TGridTableList refers to tables of one family either by position (which shifts when an
// earlier table is destroyed) or by identifier (which does not); definitions therefore
// store identifiers.
//
// The column layout is read and written as the `Col` definition stream (ColStream.h):
//   integer N; N times: integer type code, list of heading strings, Boolean Visible,
//   Boolean SameGroup, then the type part of the column (see ColumnTypes.cpp);
//   the chart-bearing tables follow with Boolean visible chart, Boolean rows option and
//   the integers X, Y, X2 and Y2 column.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/ColumnTypes.h"
#include "tables/TableWindow.h"

namespace vorten {

class TStreamReader;
class TStreamWriter;

inline constexpr const char* kIndexOutOfBoundsMessage = "Index out of bounds";
inline constexpr const char* kMinRowsMessage = "Value must be greater than 0";
inline constexpr const char* kColumnCountMessage = "Error reading column count";
inline constexpr const char* kColumnClassMessage = "Error Column Class not defined";
inline constexpr const char* kCreatingColumnFormat = "Error occured when creating column %d: %s";
inline constexpr const char* kGraphicParametersMessage = "Error reading graphic parameters";

// ---------------------------------------------------------------------------------------
// Registers

class TTableRegister {
public:
  /// Register of a family in the default set (tables made outside any catalogue).
  static TTableRegister& Of(TTableFamily family);

  TTableRegister() = default;
  TTableRegister(const TTableRegister&) = delete;
  TTableRegister& operator=(const TTableRegister&) = delete;

  int Count() const noexcept { return static_cast<int>(fTables.size()); }
  /// Table at a position, nullptr outside the register.
  TGridTable* At(int position) const;
  /// Position of a table, -1 when it is not registered here.
  int PositionOf(const TGridTable* table) const;
  /// Position of the first table with an identifier, -1 when there is none.
  int PositionOfIdentifier(int identifier) const;
  /// Identifier the next new table will take.
  int NextIdentifier() const noexcept { return fCounter; }

private:
  friend class TGridTable;
  std::vector<TGridTable*> fTables;
  int fCounter = 0;
};

/// One register per family: the tables of one catalogue, or the default set.
class TTableRegisters {
public:
  TTableRegisters() = default;
  TTableRegisters(const TTableRegisters&) = delete;
  TTableRegisters& operator=(const TTableRegisters&) = delete;

  TTableRegister& Of(TTableFamily family) noexcept { return family == TTableFamily::Chart ? fChart : fPlain; }
  const TTableRegister& Of(TTableFamily family) const noexcept {
    return family == TTableFamily::Chart ? fChart : fPlain;
  }
  /// The set of tables made without an owner table or a register set. Never destroyed, so
  /// tables that outlive static destruction can still leave it.
  static TTableRegisters& Default();

private:
  TTableRegister fPlain;
  TTableRegister fChart;
};

// ---------------------------------------------------------------------------------------
// TGridTableList

/// One entry: a table position (ByIdentifier false, -1 for none) or an identifier.
struct TIntWrapper {
  bool ByIdentifier = false;
  int value = -1;
};

class TGridTableList {
public:
  /// A list over the family's register of a set (nullptr: the default set).
  explicit TGridTableList(TTableFamily family = TTableFamily::Plain, TTableRegisters* registers = nullptr);

  TTableFamily Family() const noexcept { return fFamily; }
  int Count() const noexcept { return static_cast<int>(fElements.size()); }
  const TIntWrapper& Entry(int index) const;

  /// Appends a position entry.
  void Add(int position);
  /// Appends a position entry for the table's position (-1 for none).
  void Add(const TGridTable* table);
  /// Appends an identifier entry.
  void AddByIdent(int identifier);
  void InsertByIdent(int index, int identifier);
  void Delete(int index);
  void Clear();
  /// Pads with empty position entries, or cuts from the end, to exactly count entries.
  void SetCount(int count);

  /// Position of an entry: a position entry as it stands, an identifier entry resolved to
  /// the position of the first registered table with that identifier (-1 when none).
  int GetTableIndex(int index) const;
  void SetTableIndex(int index, int position);
  void SetElements(int index, const TGridTable* table);
  /// Table of an entry, nullptr when its position is outside the register.
  TGridTable* GetElements(int index) const;

private:
  int PositionOf(const TGridTable* table) const;
  TTableFamily fFamily;
  TTableRegister* fRegister;
  std::vector<TIntWrapper> fElements;
};

// ---------------------------------------------------------------------------------------
// Events of a table

using TChangeEvent = std::function<void()>;
using TCellChangeEvent = std::function<void(int colIndex, int row)>;
// Row-object events forwarded from the table columns, with the column's index.
using TTableButtonClickEvent = std::function<void(int colIndex, int row, TObject* object)>;
using TTableGetButtonCaptionEvent = std::function<void(int colIndex, int row, TObject* object, std::string& caption)>;
using TTableGetChangedEvent = std::function<void(int colIndex, int row, TObject* object, bool& changed)>;
using TTableHideEvent = std::function<void(int colIndex, int row, TObject* object)>;
using TTableInitRowEvent =
    std::function<void(int colIndex, int row, int templateNumber, std::unique_ptr<TObject>& object)>;
using TTableResetChangedEvent = std::function<void(int colIndex, int row, TObject* object)>;
using TTableSetRowEvent = std::function<void(int colIndex, int row, TObject* object)>;
using TTableSetUnitsEvent = std::function<void(int colIndex, int row, TObject* object, int units)>;

// ---------------------------------------------------------------------------------------
// TGridTable

class TGridTable : public TObject {
public:
  /// A plain table. A table created with a table as owner takes the owner's unit system
  /// and register set and is a sub-table of it (IDPath); without an owner it joins the
  /// default register set.
  explicit TGridTable(TGridTable* owner = nullptr);
  /// A plain top-level table in a register set (a catalogue's).
  explicit TGridTable(TTableRegisters& registers);
  /// Detaches and destroys its window, sets the row count to 0 (sub-tables go with their
  /// rows), frees its columns and leaves its register.
  ~TGridTable() override;
  TGridTable(const TGridTable&) = delete;
  TGridTable& operator=(const TGridTable&) = delete;

  /// New table of the source's family, in the owner's register set (the source's without
  /// an owner), with the source's Caption, Comments, TopLeft, help
  /// picture, MinRows, MaxRows (and chart settings), clones of its columns, ID = id and
  /// RowCount = MinRows; its own fresh identifier, RowGroup 1, the owner's unit system.
  static std::unique_ptr<TGridTable> CreateCopy(TGridTable* owner, int id, const TGridTable& source);

  TTableFamily Family() const noexcept { return fFamily; }
  TGridTable* Owner() const noexcept { return fOwner; }
  /// The register set the table belongs to, and its family's register in it.
  TTableRegisters& Registers() const noexcept { return *fRegisters; }
  TTableRegister& Register() const noexcept { return fRegisters->Of(fFamily); }

  // Columns
  int ColCount() const noexcept { return static_cast<int>(fColumns.size()); }
  /// Column i (EListError outside 0 .. ColCount-1).
  TColumn* GetColumn(int i) const;
  /// Index of a column, -1 when it is not one of this table's.
  int IndexOf(const TColumn* column) const;
  /// 0 <= colIndex < ColCount and 0 <= row < that column's row count.
  bool CellExists(int colIndex, int row) const;

  /// New column of a class at the end (or at index), attached and filled with rows;
  /// a failure frees it and leaves the table as it was. Then SyncTemplates, MajorChange.
  TColumn* AddColumn(TColumnClass columnClass);
  TColumn* AddColumn(TColumnKind kind);
  /// By stream type code of the table's family ("Error Column Class not defined").
  TColumn* AddColumn(int typeCode);
  template <class C>
  C* AddColumn() {
    return static_cast<C*>(AddColumn(C::StaticKind));
  }
  TColumn* InsertColumn(int index, TColumnClass columnClass);
  TColumn* InsertColumn(int index, TColumnKind kind);
  void DeleteColumn(int index);
  /// New column of a class in place of column index, taking its heading lines, Visible
  /// and SameGroup (the old one is freed). SyncTemplates, MajorChange.
  TColumn* ReplaceColumn(int index, TColumnClass columnClass);
  TColumn* ReplaceColumn(int index, TColumnKind kind);

  // Cells
  TData* GetData(int col, int row) const;
  long double GetFloatValue(int col, int row) const;
  void SetFloatValue(int col, int row, long double value);
  std::int32_t GetIntValue(int col, int row) const;
  void SetIntValue(int col, int row, std::int32_t value);
  std::string GetStringValue(int col, int row) const;
  void SetStringValue(int col, int row, const std::string& text);
  TGridTable* GetDataValue(int col, int row) const;

  // Rows
  int RowCount() const noexcept { return fRowCount; }
  /// Negative counts as 0; columns lose rows at their end or gain row groups there.
  /// No MajorChange.
  void SetRowCount(int count);
  /// RowCount grows by RowGroup at the end. MajorChange.
  void AddRowGroup();
  /// RowCount grows by G = RowGroup; rows inserted at G*floor(row/G). MajorChange.
  void InsertRowGroup(int row);
  /// RowCount shrinks by G; the row group containing row goes. MajorChange.
  void DeleteRowGroup(int row);

  int MinRows() const noexcept { return fMinRows; }
  /// 0 or less: becomes 1 while loading, else EVortenError "Value must be greater than 0".
  void SetMinRows(int count);
  int MaxRows() const noexcept { return fMaxRows; }
  void SetMaxRows(int count) { fMaxRows = count; }
  int RowGroup() const noexcept { return fRowGroup; }
  /// Values below 1 become 1.
  void SetRowGroup(int count);

  // Identity
  int Identifier() const noexcept { return fIdentifier; }
  /// Negative values are ignored; a table of the register holding the identifier takes
  /// this table's current identifier in exchange.
  void SetIdentifier(int identifier);
  /// Row number (from 1) of the parent row of a sub-table; 0 for a top-level table.
  int ID() const noexcept { return fID; }
  /// Records the row number and retitles an open window.
  void SetID(int id);
  /// Empty for a table without a table owner and with ID 0; otherwise the owner's IDPath
  /// followed, when ID is not 0, by a space and ID.
  std::string IDPath() const;
  /// Caption + " " + IDPath.
  std::string WindowCaption() const;

  // Units
  int Units() const noexcept { return fUnits; }
  /// Every column converts (ChangeUnits), then the system is recorded; MajorChange.
  void SetUnits(int units);

  // Change tracking
  /// The table's own flag or any column's (a table column reports its sub-tables).
  bool Changed() const;
  /// true sets the flag; false runs ResetChanged.
  void SetChanged(bool changed);
  void ResetChanged();

  // Texts and settings
  const std::string& Caption() const noexcept { return fCaption; }
  void SetCaption(std::string caption) { fCaption = std::move(caption); }
  const std::string& Comments() const noexcept { return fComments; }
  void SetComments(std::string comments) { fComments = std::move(comments); }
  const std::string& TopLeft() const noexcept { return fTopLeft; }
  void SetTopLeft(std::string topLeft) { fTopLeft = std::move(topLeft); }
  bool HardwiredButton() const noexcept { return fHardwiredButton; }
  void SetHardwiredButton(bool value) { fHardwiredButton = value; }
  /// Picture shown under the comments, as the bytes of an image file (empty: none).
  const std::string& HelpPicture() const noexcept { return fHelpPicture; }
  /// Stores the picture and refreshes an open window.
  void SetHelpPicture(std::string picture);
  /// Opaque handle of the control the window is embedded in (nullptr: child window).
  const void* FormParent() const noexcept { return fFormParent; }
  void SetFormParent(const void* parent) { fFormParent = parent; }
  /// Marks the table as being loaded from its definition (MinRows then takes 0 or less as 1).
  void SetLoading(bool loading) { fLoading = loading; }

  // Window
  /// Nothing when no column is visible or no window factory is registered; otherwise
  /// creates the window when there is none and shows it.
  void Show();
  /// As Show, but a window without FormParent is an ordinary window shown modally.
  void ShowModal();
  /// Frees the window (releasing the column controls and disconnecting it first), then
  /// hides the windows of the sub-tables.
  void Hide();
  /// When the window is open: Hide, then Show.
  void Update();
  /// When the window is open: asks it to close (its close checks run).
  void Updater();
  bool IsModal() const;
  /// A window exists.
  bool FormVisible() const noexcept { return fForm != nullptr; }
  ITableWindow* Form() const noexcept { return fForm.get(); }
  /// Width of the window in pixels, 0 without a window.
  int FormWidth() const;
  /// Called by the window once it knows its visible rows: records its control parent,
  /// routes OnCellChange and OnMajorChange to it and allocates the column controls.
  void AttachWindow();
  /// Releases the controls of every column and clears the control parent.
  void ReleaseColumnControls();
  /// Called by the window when it has closed: releases the controls, disconnects the
  /// notifications (OnCellChange and OnMajorChange become empty), forgets the window and
  /// hands it back to the caller.
  std::unique_ptr<ITableWindow> WindowClosed();
  const void* ColControlParent() const noexcept { return fColControlParent; }

  // Visible columns
  int VisibleColCount() const;
  /// The n-th visible column (EListError "Index out of bounds" outside them).
  TColumn* VisibleColumn(int n) const;
  /// Index among the visible columns, -1 when hidden or not a column of this table.
  int VisibleIndexOf(const TColumn* column) const;
  /// Largest GetDisplayHeadingCount among the visible columns.
  int HeadingRows() const;

  // Structure
  /// Pads or cuts every table column's template list to the item count of the
  /// enumerated first column (1 when the first column is not enumerated).
  void SyncTemplates();
  /// Fires OnMajorChange.
  void MajorChange();

  // Definition stream
  /// Appends the `Col` stream of the table to out.
  void WriteCol(std::string& out) const;
  /// Reads a `Col` stream, appending its columns (bytes after it are not looked at).
  /// Failures: "Error reading column count", "Error occured when creating column %d: %s"
  /// (with "Error Column Class not defined" for an unknown code); the chart-bearing
  /// tables also "Error reading graphic parameters". Columns read before a failure stay.
  void ReadCol(std::string_view data);

  // Events
  TChangeEvent OnMajorChange;
  TCellChangeEvent OnCellChange;
  TNotifyEvent OnResize;
  TTableButtonClickEvent OnButtonClick;
  TTableGetButtonCaptionEvent OnGetButtonCaption;
  TTableGetChangedEvent OnGetChanged;
  TTableHideEvent OnHide;
  TTableInitRowEvent OnInitRow;
  TTableResetChangedEvent OnResetChanged;
  TTableSetRowEvent OnSetRow;
  TTableSetUnitsEvent OnSetUnits;

protected:
  /// registers nullptr: the owner's set, or the default set without an owner.
  TGridTable(TGridTable* owner, TTableFamily family, TTableRegisters* registers);
  /// Copies the settings CreateCopy takes from a source of the same family.
  virtual void CopySettingsFrom(const TGridTable& source);
  /// Values after the column layout in the `Col` stream (none for plain tables).
  virtual void ReadColExtras(TStreamReader& reader);
  virtual void WriteColExtras(TStreamWriter& writer) const;

private:
  friend class TColumn;
  friend class TTableColumn;

  TColumn* PlaceColumn(int index, std::unique_ptr<TColumn> column);
  void AttachColumn(TColumn* column);
  void ColumnCellChanged(TColumn* column, int row);
  void ColumnEnterControl(TColumn* column, int row);
  void AllocateColumnControls(TColumn* column);
  void DisconnectWindow();
  void OpenWindow(TTableWindowKind kind, bool modal);
  void ReadColumns(TStreamReader& reader);
  /// Brings every column to rows rows after a failed row change.
  void RestoreRowCount(int rows);
  /// Deletes rows from the column's end, or inserts row groups there, until it has count.
  void FitRows(TColumn& column, int count);
  TColumnClass CheckedClass(TColumnClass columnClass) const;

  TTableFamily fFamily;
  TGridTable* fOwner;
  TTableRegisters* fRegisters;
  int fID = 0;
  std::string fCaption;
  bool fChanged = false;
  std::string fComments;
  bool fHardwiredButton = false;
  int fIdentifier = 0;
  int fMinRows = 1;
  int fMaxRows = 0;
  int fRowCount = 0;
  int fRowGroup = 1;
  std::string fTopLeft;
  int fUnits = kUnitsEnglish;
  const void* fFormParent = nullptr;
  std::string fHelpPicture;
  bool fLoading = false;
  const void* fColControlParent = nullptr;
  bool fWindowAttached = false;
  std::vector<std::unique_ptr<TColumn>> fColumns;
  std::unique_ptr<ITableWindow> fForm;
};

// ---------------------------------------------------------------------------------------
// TGridTableChart

/// A table of the chart-bearing family: chart columns only, its own register, and the
/// chart and file settings of its window.
class TGridTableChart : public TGridTable {
public:
  explicit TGridTableChart(TGridTable* owner = nullptr);
  explicit TGridTableChart(TTableRegisters& registers);

  bool VisibleChart = false;     ///< show the chart above the grid
  bool RowsOption = false;       ///< show the row-segment drawing instead of the chart
  int XColumn = 0;               ///< column along the horizontal axis
  int YColumn = 0;               ///< column along the vertical axis
  int X2Column = 0;              ///< second horizontal column of the row-segment drawing
  int Y2Column = 0;              ///< second vertical column of the row-segment drawing
  bool GetDataFromFile = false;  ///< offer file reading and the clipboard commands
  bool OKCancelButtons = false;  ///< show OK and Cancel
  bool InvertedXAxis = false;
  bool InvertedYAxis = false;

protected:
  void CopySettingsFrom(const TGridTable& source) override;
  void ReadColExtras(TStreamReader& reader) override;
  void WriteColExtras(TStreamWriter& writer) const override;
};

}  // namespace vorten
