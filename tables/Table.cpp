// VORTEN tables: grid tables, registers, table reference lists.
#include "tables/Table.h"

#include <algorithm>
#include <new>
#include <utility>

#include "tables/ColStream.h"

namespace vorten {

namespace {

// "Error occured when creating column %d: %s"
std::string CreatingColumnMessage(int column, const std::string& reason) {
  // Fills "%d" before "%s", so a "%d" inside the reason text is left as it is. Example: column 3
  // with reason "bad value" gives "Error occured when creating column 3: bad value".
  std::string text = kCreatingColumnFormat;
  text.replace(text.find("%d"), 2, std::to_string(column));
  text.replace(text.find("%s"), 2, reason);
  return text;
}

// Integer division rounded toward negative infinity rather than toward zero. Example: for
// FloorDiv(-1, 2), q starts at 0, the remainder is -1 and the signs differ, so the result is -1;
// FloorDiv(5, 2) stays 2.
int FloorDiv(int value, int divisor) {
  int q = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
  return q;
}

// One factory for the whole process, created on first use; while it is empty, OpenWindow opens no
// window.
TTableWindowFactory& FactorySlot() {
  static TTableWindowFactory factory;
  return factory;
}

}  // namespace

void SetTableWindowFactory(TTableWindowFactory factory) { FactorySlot() = std::move(factory); }
const TTableWindowFactory& TableWindowFactory() { return FactorySlot(); }

// ---------------------------------------------------------------------------------------
// TTableRegister

TTableRegister& TTableRegister::Of(TTableFamily family) { return TTableRegisters::Default().Of(family); }

TTableRegisters& TTableRegisters::Default() {
  // Allocated once and never deleted, so tables destroyed late in program exit still find their
  // registers.
  static auto* registers = new TTableRegisters;
  return *registers;
}

TGridTable* TTableRegister::At(int position) const {
  // Out-of-range positions, including the -1 of failed lookups, give nullptr, so GetElements
  // returns nullptr for placeholder and unresolved entries.
  if (position < 0 || position >= Count()) return nullptr;
  return fTables[static_cast<std::size_t>(position)];
}

int TTableRegister::PositionOf(const TGridTable* table) const {
  for (std::size_t i = 0; i < fTables.size(); ++i)
    if (fTables[i] == table) return static_cast<int>(i);
  return -1;
}

int TTableRegister::PositionOfIdentifier(int identifier) const {
  // Returns the first table with the identifier, or -1; SetIdentifier keeps identifiers unique
  // within a register.
  for (std::size_t i = 0; i < fTables.size(); ++i)
    if (fTables[i]->Identifier() == identifier) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------
// TGridTableList

TGridTableList::TGridTableList(TTableFamily family, TTableRegisters* registers)
    : fFamily(family), fRegister(&(registers ? *registers : TTableRegisters::Default()).Of(family)) {}

// A null table maps to -1, which makes an entry that resolves to no table.
int TGridTableList::PositionOf(const TGridTable* table) const { return table ? fRegister->PositionOf(table) : -1; }

const TIntWrapper& TGridTableList::Entry(int index) const {
  CheckListIndex(index, Count());
  return fElements[static_cast<std::size_t>(index)];
}

// Position entries are fixed when added, while identifier entries are resolved again on every
// lookup.
void TGridTableList::Add(int position) { fElements.push_back({false, position}); }
void TGridTableList::Add(const TGridTable* table) { Add(PositionOf(table)); }
void TGridTableList::AddByIdent(int identifier) { fElements.push_back({true, identifier}); }

void TGridTableList::InsertByIdent(int index, int identifier) {
  // An index equal to Count() is allowed and appends at the end.
  CheckListIndex(index, Count() + 1);
  fElements.insert(fElements.begin() + index, TIntWrapper{true, identifier});
}

void TGridTableList::Delete(int index) {
  CheckListIndex(index, Count());
  fElements.erase(fElements.begin() + index);
}

void TGridTableList::Clear() { fElements.clear(); }

void TGridTableList::SetCount(int count) {
  // Negative counts clear the list. New entries hold position -1 and resolve to no table.
  fElements.resize(static_cast<std::size_t>(std::max(count, 0)), TIntWrapper{false, -1});
}

// Identifier entries are looked up on each call, so they keep naming the same table after register
// positions shift when tables are destroyed; position entries do not follow such shifts.
int TGridTableList::GetTableIndex(int index) const {
  const TIntWrapper& entry = Entry(index);
  if (!entry.ByIdentifier) return entry.value;
  return fRegister->PositionOfIdentifier(entry.value);
}

// Overwrites the entry as a position entry, even if it was an identifier entry.
void TGridTableList::SetTableIndex(int index, int position) {
  CheckListIndex(index, Count());
  fElements[static_cast<std::size_t>(index)] = {false, position};
}

void TGridTableList::SetElements(int index, const TGridTable* table) { SetTableIndex(index, PositionOf(table)); }

TGridTable* TGridTableList::GetElements(int index) const { return fRegister->At(GetTableIndex(index)); }

// ---------------------------------------------------------------------------------------
// TGridTable: creation and destruction

TGridTable::TGridTable(TGridTable* owner) : TGridTable(owner, TTableFamily::Plain, nullptr) {}

TGridTable::TGridTable(TTableRegisters& registers) : TGridTable(nullptr, TTableFamily::Plain, &registers) {}

// Registers come from the argument, else from the owner (so sub-tables share their owner's
// registers), else from the process-wide default. Units come from the owner, else English.
TGridTable::TGridTable(TGridTable* owner, TTableFamily family, TTableRegisters* registers)
    : fFamily(family),
      fOwner(owner),
      fRegisters(registers ? registers
                 : owner   ? owner->fRegisters
                           : &TTableRegisters::Default()),
      fUnits(owner ? owner->Units() : kUnitsEnglish) {
  TTableRegister& reg = Register();
  // Each new table takes the register's next counter value as its identifier until SetIdentifier
  // changes it.
  fIdentifier = reg.fCounter++;
  reg.fTables.push_back(this);
}

TGridTable::~TGridTable() {
  // The window and its column controls are released before the columns and rows are destroyed.
  if (fForm) {
    DisconnectWindow();
    fForm.reset();
  }
  // Rows go from the end, so no row rule moves a value; sub-tables go with their rows.
  for (auto& column : fColumns)
    if (column->Count() > 0) column->EraseRows(0, column->Count());
  fRowCount = 0;
  fColumns.clear();
  auto& tables = Register().fTables;
  // Erase-remove drops this table from its register, moving later tables down one position.
  // Identifier entries in table lists still resolve; position entries may now name another table.
  tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

// A copy with an owner is a sub-table sharing the owner's registers; without an owner it joins the
// source's registers. It has the source's family and takes a fresh identifier from the counter,
// not the source's.
std::unique_ptr<TGridTable> TGridTable::CreateCopy(TGridTable* owner, int id, const TGridTable& source) {
  std::unique_ptr<TGridTable> table;
  const bool chart = source.Family() == TTableFamily::Chart;
  if (owner)
    table = chart ? std::make_unique<TGridTableChart>(owner) : std::make_unique<TGridTable>(owner);
  else if (chart)
    table = std::make_unique<TGridTableChart>(*source.fRegisters);
  else
    table = std::make_unique<TGridTable>(*source.fRegisters);
  table->CopySettingsFrom(source);
  // Clones are placed in order through PlaceColumn, which neither resizes template lists nor
  // signals a major change.
  for (const auto& column : source.fColumns) table->PlaceColumn(table->ColCount(), column->Clone(table.get()));
  table->SetID(id);
  // The copy starts with its minimum row count.
  table->SetRowCount(table->MinRows());
  return table;
}

// Identifier, ID, row group and units are not copied.
void TGridTable::CopySettingsFrom(const TGridTable& source) {
  fCaption = source.fCaption;
  fComments = source.fComments;
  fTopLeft = source.fTopLeft;
  fHelpPicture = source.fHelpPicture;
  fMinRows = source.fMinRows;
  fMaxRows = source.fMaxRows;
}

// ---------------------------------------------------------------------------------------
// Columns

TColumn* TGridTable::GetColumn(int i) const {
  CheckListIndex(i, ColCount());
  return fColumns[static_cast<std::size_t>(i)].get();
}

int TGridTable::IndexOf(const TColumn* column) const {
  for (std::size_t i = 0; i < fColumns.size(); ++i)
    if (fColumns[i].get() == column) return static_cast<int>(i);
  return -1;
}

// The row is checked against that column's own row count, not fRowCount.
bool TGridTable::CellExists(int colIndex, int row) const {
  return colIndex >= 0 && colIndex < ColCount() && row >= 0 &&
         row < fColumns[static_cast<std::size_t>(colIndex)]->Count();
}

TColumnClass TGridTable::CheckedClass(TColumnClass columnClass) const {
  // Rejects a null class and a class of the other family, so plain tables take only plain columns
  // and chart-bearing tables only chart columns.
  if (!columnClass) throw EVortenError(kColumnClassMessage);
  if (columnClass->Family != fFamily)
    throw EVortenError(std::string("Column class ") + columnClass->Name + " does not belong to this table");
  return columnClass;
}

TColumn* TGridTable::PlaceColumn(int index, std::unique_ptr<TColumn> column) {
  // Inserts and wires the column without resizing template lists or signalling a change. If wiring
  // or row filling throws, erasing the column destroys it and the error passes on.
  CheckListIndex(index, ColCount() + 1);
  TColumn* placed = column.get();
  fColumns.insert(fColumns.begin() + index, std::move(column));
  try {
    AttachColumn(placed);
  } catch (...) {
    fColumns.erase(fColumns.begin() + IndexOf(placed));
    throw;
  }
  return placed;
}

void TGridTable::AttachColumn(TColumn* column) {
  column->OnCellChange = [this](TColumn* c, int row) { ColumnCellChanged(c, row); };
  column->OnEnterControl = [this](TColumn* c, int row) { ColumnEnterControl(c, row); };
  column->OnGetRowGroup = [this](TColumn*, int& group) { group = fRowGroup; };
  if (auto* e = dynamic_cast<TEnumColumn*>(column)) {
    e->OnNamesChange = [this, e] {
      // Only an enum in column 0 sets the template counts, so a names change in any other column
      // is ignored.
      if (IndexOf(e) == 0) SyncTemplates();
    };
  }
  if (auto* t = dynamic_cast<TTableColumn*>(column)) {
    // The row-object events reach the table's events with the column's index.
    auto forward = [this](auto TGridTable::*event) {
      return [this, event](TColumn* c, auto&&... arguments) {
        if (this->*event) (this->*event)(IndexOf(c), std::forward<decltype(arguments)>(arguments)...);
      };
    };
    t->OnButtonClick = forward(&TGridTable::OnButtonClick);
    t->OnGetButtonCaption = forward(&TGridTable::OnGetButtonCaption);
    t->OnGetChanged = forward(&TGridTable::OnGetChanged);
    t->OnHide = forward(&TGridTable::OnHide);
    t->OnInitRow = forward(&TGridTable::OnInitRow);
    t->OnResetChanged = forward(&TGridTable::OnResetChanged);
    t->OnSetRow = forward(&TGridTable::OnSetRow);
    t->OnSetUnits = forward(&TGridTable::OnSetUnits);
  }
  // A new column gets fRowCount rows, inserted in groups as FitRows does.
  FitRows(*column, fRowCount);
  // Controls are allocated now only if a window is already attached; otherwise AttachWindow
  // allocates them.
  if (fColControlParent && column->HasControl()) AllocateColumnControls(column);
}

TColumn* TGridTable::AddColumn(TColumnClass columnClass) { return InsertColumn(ColCount(), columnClass); }

TColumn* TGridTable::AddColumn(TColumnKind kind) { return AddColumn(ColumnClassOf(kind, fFamily)); }

TColumn* TGridTable::AddColumn(int typeCode) {
  // Type codes are those WriteCol writes; an unknown code gives a null class and an error.
  TColumnClass columnClass = TColumnTypeRegistry::Of(fFamily).ClassOf(typeCode);
  if (!columnClass) throw EVortenError(kColumnClassMessage);
  return AddColumn(columnClass);
}

TColumn* TGridTable::InsertColumn(int index, TColumnClass columnClass) {
  CheckedClass(columnClass);
  CheckListIndex(index, ColCount() + 1);
  TColumn* column = PlaceColumn(index, TColumn::Create(columnClass, this));
  // The new column can be an enum in column 0 or a new table column, so template counts are
  // recomputed before the change is signalled.
  SyncTemplates();
  MajorChange();
  return column;
}

TColumn* TGridTable::InsertColumn(int index, TColumnKind kind) {
  return InsertColumn(index, ColumnClassOf(kind, fFamily));
}

void TGridTable::DeleteColumn(int index) {
  // Called only for its index check, before the vector is touched.
  GetColumn(index);
  auto removed = std::move(fColumns[static_cast<std::size_t>(index)]);
  fColumns.erase(fColumns.begin() + index);
  removed.reset();
  MajorChange();
}

TColumn* TGridTable::ReplaceColumn(int index, TColumnClass columnClass) {
  CheckedClass(columnClass);
  TColumn* old = GetColumn(index);
  auto column = TColumn::Create(columnClass, this);
  // The new column keeps the old heading, visibility and group, but its cells start fresh.
  column->fHeading = old->fHeading;
  column->fVisible = old->fVisible;
  column->fSameGroup = old->fSameGroup;
  TColumn* placed = column.get();
  auto previous = std::move(fColumns[static_cast<std::size_t>(index)]);
  fColumns[static_cast<std::size_t>(index)] = std::move(column);
  try {
    AttachColumn(placed);
  } catch (...) {
    // If attaching fails, the old column goes back into its slot unchanged and the new one is
    // destroyed.
    fColumns[static_cast<std::size_t>(index)] = std::move(previous);
    throw;
  }
  previous.reset();
  SyncTemplates();
  MajorChange();
  return placed;
}

TColumn* TGridTable::ReplaceColumn(int index, TColumnKind kind) {
  return ReplaceColumn(index, ColumnClassOf(kind, fFamily));
}

// ---------------------------------------------------------------------------------------
// Cells

TData* TGridTable::GetData(int col, int row) const { return GetColumn(col)->GetData(row); }
long double TGridTable::GetFloatValue(int col, int row) const { return GetColumn(col)->GetFloatValue(row); }
void TGridTable::SetFloatValue(int col, int row, long double value) { GetColumn(col)->SetFloatValue(row, value); }
std::int32_t TGridTable::GetIntValue(int col, int row) const { return GetColumn(col)->GetIntValue(row); }
void TGridTable::SetIntValue(int col, int row, std::int32_t value) { GetColumn(col)->SetIntValue(row, value); }
std::string TGridTable::GetStringValue(int col, int row) const { return GetColumn(col)->GetStringValue(row); }
void TGridTable::SetStringValue(int col, int row, const std::string& text) {
  GetColumn(col)->SetStringValue(row, text);
}
TGridTable* TGridTable::GetDataValue(int col, int row) const { return GetColumn(col)->GetDataValue(row); }

void TGridTable::ColumnCellChanged(TColumn* column, int row) {
  const int index = IndexOf(column);
  // A change to an enum in column 0 (the soil type in "Soil Layers") updates that row's sub-table
  // in the first table column only, before the table's own cell event is raised.
  if (index == 0 && column->Kind() == TColumnKind::Enum) {
    for (auto& c : fColumns) {
      if (auto* t = dynamic_cast<TTableColumn*>(c.get())) {
        t->UpdateDataValue(this, row);
        break;
      }
    }
  }
  if (OnCellChange) OnCellChange(index, row);
}

void TGridTable::ColumnEnterControl(TColumn* column, int row) {
  if (fForm) fForm->MoveCursor(IndexOf(column), row);
}

// ---------------------------------------------------------------------------------------
// Rows

void TGridTable::RestoreRowCount(int rows) {
  // Only removes surplus rows; columns with fewer rows keep what they have.
  for (auto& column : fColumns)
    if (column->Count() > rows) column->EraseRows(rows, column->Count() - rows);
  fRowCount = rows;
}

void TGridTable::FitRows(TColumn& column, int count) {
  while (column.Count() > count) column.DeleteRow(column.Count() - 1);
  while (column.Count() < count) column.InsertRows(this, column.Count(), std::min(fRowGroup, count - column.Count()));
}

void TGridTable::SetRowCount(int count) {
  if (count < 0) count = 0;
  const int old = fRowCount;
  fRowCount = count;
  try {
    for (auto& column : fColumns) FitRows(*column, count);
  } catch (...) {
    // Only an insertion can fail; every column goes back to the rows it had.
    RestoreRowCount(old);
    throw;
  }
}

// The count is raised before inserting; on failure every column is cut back to the old count.
void TGridTable::AddRowGroup() {
  const int old = fRowCount;
  const int group = fRowGroup;
  fRowCount += group;
  try {
    for (auto& column : fColumns) column->InsertRows(this, column->Count(), group);
  } catch (...) {
    RestoreRowCount(old);
    throw;
  }
  MajorChange();
}

void TGridTable::InsertRowGroup(int row) {
  const int group = fRowGroup;
  // first is the start of row's group: with group 2, row 3 gives 2. Row -1 gives -2, which is
  // rejected, where truncating division would give 0. A first equal to fRowCount appends a group.
  const int first = FloorDiv(row, group) * group;
  if (first < 0 || first > fRowCount) throw ListIndexError(row);
  std::size_t done = 0;
  try {
    // done counts the columns that took the rows, so only those are rolled back.
    for (; done < fColumns.size(); ++done) fColumns[done]->InsertRows(this, first, group);
  } catch (...) {
    for (std::size_t k = 0; k < done; ++k) fColumns[k]->EraseRows(first, group);
    throw;
  }
  fRowCount += group;
  MajorChange();
}

void TGridTable::DeleteRowGroup(int row) {
  CheckListIndex(row, fRowCount);
  const int group = fRowGroup;
  const int first = FloorDiv(row, group) * group;
  // The last group may be short: with 5 rows and group 2, row 4 gives first 4 and count 1.
  const int count = std::min(group, fRowCount - first);
  for (auto& column : fColumns)
    for (int k = 0; k < count && first < column->Count(); ++k) column->DeleteRow(first);
  fRowCount -= count;
  MajorChange();
}

void TGridTable::SetMinRows(int count) {
  // While loading, a count of zero or less becomes 1 instead of raising an error.
  if (count <= 0) {
    if (!fLoading) throw EVortenError(kMinRowsMessage);
    count = 1;
  }
  fMinRows = count;
}

// Kept at 1 or more, so FloorDiv never divides by zero and FitRows always advances.
void TGridTable::SetRowGroup(int count) { fRowGroup = std::max(count, 1); }

// ---------------------------------------------------------------------------------------
// Identity, units, change tracking

void TGridTable::SetIdentifier(int identifier) {
  // Negative identifiers are ignored. A table that already holds the identifier in this register
  // takes this table's old one, so the two swap. Example: with this table at 12 and the other at
  // 3, SetIdentifier(3) leaves the other with 12 and this with 3.
  if (identifier < 0) return;
  for (TGridTable* other : Register().fTables)
    if (other != this && other->fIdentifier == identifier) other->fIdentifier = fIdentifier;
  fIdentifier = identifier;
}

void TGridTable::SetID(int id) {
  fID = id;
  if (fForm) fForm->Retitle();
}

std::string TGridTable::IDPath() const {
  // A top-level table with ID 0 has an empty path. Example: a top-level owner with ID 0, its
  // sub-table with ID 3, and that table's sub-table with ID 1 give "", " 3" and " 3 1".
  if (!fOwner && fID == 0) return {};
  std::string path = fOwner ? fOwner->IDPath() : std::string();
  if (fID != 0) path += " " + std::to_string(fID);
  return path;
}

std::string TGridTable::WindowCaption() const { return fCaption + " " + IDPath(); }

void TGridTable::SetUnits(int units) {
  // Columns convert their values before the new units are stored.
  if (units == fUnits) return;
  for (auto& column : fColumns) column->ChangeUnits(units);
  fUnits = units;
  MajorChange();
}

bool TGridTable::Changed() const {
  // Changed when the table's own flag or any column reports a change.
  if (fChanged) return true;
  for (const auto& column : fColumns)
    if (column->GetChanged()) return true;
  return false;
}

void TGridTable::SetChanged(bool changed) {
  // Setting only raises the table's flag; clearing also resets the columns' details.
  if (changed)
    fChanged = true;
  else
    ResetChanged();
}

void TGridTable::ResetChanged() {
  fChanged = false;
  for (auto& column : fColumns) column->ResetDetailsChanged();
}

void TGridTable::SetHelpPicture(std::string picture) {
  fHelpPicture = std::move(picture);
  if (fForm) fForm->PictureChanged();
}

// ---------------------------------------------------------------------------------------
// Window

void TGridTable::OpenWindow(TTableWindowKind kind, bool modal) {
  // A table with no visible column opens no window, and neither does one whose factory is empty or
  // returns no window.
  if (VisibleColCount() == 0) return;
  if (!fForm) {
    const TTableWindowFactory& factory = TableWindowFactory();
    if (!factory) return;
    fForm = factory(*this, kind);
    if (!fForm) return;
    // Rows are filled up to the minimum only when a window is first created.
    if (fRowCount < fMinRows) SetRowCount(fMinRows);
  }
  // The window may close (and leave the table) while it is shown modally.
  ITableWindow* window = fForm.get();
  if (modal)
    window->ShowModal();
  else
    window->Show();
}

void TGridTable::Show() { OpenWindow(fFormParent ? TTableWindowKind::Embedded : TTableWindowKind::Child, false); }

void TGridTable::ShowModal() {
  // An embedded window is always shown non-modally.
  if (fFormParent)
    OpenWindow(TTableWindowKind::Embedded, false);
  else
    OpenWindow(TTableWindowKind::Modal, true);
}

void TGridTable::DisconnectWindow() {
  ReleaseColumnControls();
  // Only the handlers AttachWindow set are cleared, so handlers set by other code stay when no
  // window was attached.
  if (fWindowAttached) {
    OnCellChange = nullptr;
    OnMajorChange = nullptr;
    fWindowAttached = false;
  }
}

void TGridTable::Hide() {
  if (fForm) {
    DisconnectWindow();
    // fForm is emptied before the window is destroyed, so code running during that destruction
    // sees no window.
    auto window = std::move(fForm);
    window.reset();
  }
  // Every column's details are hidden, even when there was no window.
  for (auto& column : fColumns) column->HideDetails();
}

void TGridTable::Update() {
  // Reopens only a window that is already open, by closing it and showing it again.
  if (!fForm) return;
  Hide();
  Show();
}

void TGridTable::Updater() {
  // Only requests a close from the window.
  if (fForm) fForm->RequestClose();
}

bool TGridTable::IsModal() const { return fForm && fForm->IsModal(); }
int TGridTable::FormWidth() const { return fForm ? fForm->Width() : 0; }

void TGridTable::AllocateColumnControls(TColumn* column) {
  if (!fForm) return;
  column->AllocateControls(fColControlParent, fForm->FirstVisibleRow(), fForm->VisibleRowCount());
}

void TGridTable::AttachWindow() {
  if (!fForm) return;
  // From here on, cell and major changes go to the window, and each column with controls gets them
  // for the window's visible rows.
  fColControlParent = fForm->ControlParent();
  OnCellChange = [this](int colIndex, int row) {
    if (fForm) fForm->CellChanged(colIndex, row);
  };
  OnMajorChange = [this] {
    if (fForm) fForm->MajorChange();
  };
  fWindowAttached = true;
  for (auto& column : fColumns)
    if (column->HasControl()) AllocateColumnControls(column.get());
}

void TGridTable::ReleaseColumnControls() {
  for (auto& column : fColumns) column->ReleaseControls();
  fColControlParent = nullptr;
}

std::unique_ptr<ITableWindow> TGridTable::WindowClosed() {
  // Hands the window to the caller and leaves the table without one.
  DisconnectWindow();
  return std::move(fForm);
}

// ---------------------------------------------------------------------------------------
// Visible columns, structure

int TGridTable::VisibleColCount() const {
  return static_cast<int>(std::count_if(fColumns.begin(), fColumns.end(), [](const auto& c) { return c->Visible(); }));
}

TColumn* TGridTable::VisibleColumn(int n) const {
  // Counts visible columns only; a negative or too large n throws.
  if (n >= 0) {
    int seen = 0;
    for (const auto& column : fColumns)
      if (column->Visible() && seen++ == n) return column.get();
  }
  throw EListError(kIndexOutOfBoundsMessage);
}

int TGridTable::VisibleIndexOf(const TColumn* column) const {
  int seen = 0;
  for (const auto& c : fColumns) {
    if (!c->Visible()) continue;
    if (c.get() == column) return seen;
    ++seen;
  }
  return -1;
}

// The largest heading line count among visible columns, or 0 when no column is visible.
int TGridTable::HeadingRows() const {
  int rows = 0;
  for (const auto& column : fColumns)
    if (column->Visible()) rows = std::max(rows, column->GetDisplayHeadingCount());
  return rows;
}

void TGridTable::SyncTemplates() {
  if (fColumns.empty()) return;
  const TColumn* first = fColumns.front().get();
  // Example: in "Soil Layers", column 0 is an enum with one name per soil method, so each table
  // column gets that many entries. A table whose column 0 is not an enum gets one.
  const int count = first->Kind() == TColumnKind::Enum ? first->GetEnumCount() : 1;
  for (auto& column : fColumns)
    if (auto* t = dynamic_cast<TTableColumn*>(column.get())) t->Templates().SetCount(count);
}

void TGridTable::MajorChange() {
  if (OnMajorChange) OnMajorChange();
}

// ---------------------------------------------------------------------------------------
// Definition stream

void TGridTable::WriteCol(std::string& out) const {
  // Layout: the column count, then each column's type code and its own data, then the table's
  // extras.
  TStreamWriter writer(out);
  const TColumnTypeRegistry& registry = TColumnTypeRegistry::Of(fFamily);
  writer.WriteInteger(ColCount());
  for (const auto& column : fColumns) {
    writer.WriteInteger(registry.CodeOf(column->Class()));
    column->WriteToStream(writer);
  }
  WriteColExtras(writer);
}

void TGridTable::ReadCol(std::string_view data) {
  TStreamReader reader(data);
  ReadColumns(reader);
  ReadColExtras(reader);
  MajorChange();
}

// Columns read here are appended after any columns already present.
void TGridTable::ReadColumns(TStreamReader& reader) {
  int count;
  try {
    count = reader.ReadInteger();
  } catch (const EVortenError&) {
    // Only an EVortenError from reading the count becomes a column count error.
    throw EReadError(kColumnCountMessage);
  }
  const TColumnTypeRegistry& registry = TColumnTypeRegistry::Of(fFamily);
  for (int k = 0; k < count; ++k) {
    try {
      const TColumnClass columnClass = registry.ClassOf(reader.ReadInteger());
      if (!columnClass) throw EReadError(kColumnClassMessage);
      PlaceColumn(ColCount(), TColumn::CreateFromStream(columnClass, this, reader));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      throw EReadError(CreatingColumnMessage(k, e.what()));
    }
    // Runs after each column, so a table column read after the enum already gets the enum's count.
    SyncTemplates();
  }
}

// Plain tables have no extras, so nothing is read or written.
void TGridTable::ReadColExtras(TStreamReader&) {}
void TGridTable::WriteColExtras(TStreamWriter&) const {}

// ---------------------------------------------------------------------------------------
// TGridTableChart

TGridTableChart::TGridTableChart(TGridTable* owner) : TGridTable(owner, TTableFamily::Chart, nullptr) {}

TGridTableChart::TGridTableChart(TTableRegisters& registers) : TGridTable(nullptr, TTableFamily::Chart, &registers) {}

void TGridTableChart::CopySettingsFrom(const TGridTable& source) {
  TGridTable::CopySettingsFrom(source);
  // Chart settings are copied only from a chart-bearing source.
  if (auto* chart = dynamic_cast<const TGridTableChart*>(&source)) {
    VisibleChart = chart->VisibleChart;
    RowsOption = chart->RowsOption;
    XColumn = chart->XColumn;
    YColumn = chart->YColumn;
    X2Column = chart->X2Column;
    Y2Column = chart->Y2Column;
    GetDataFromFile = chart->GetDataFromFile;
    OKCancelButtons = chart->OKCancelButtons;
    InvertedXAxis = chart->InvertedXAxis;
    InvertedYAxis = chart->InvertedYAxis;
  }
}

void TGridTableChart::ReadColExtras(TStreamReader& reader) {
  try {
    // All six values are read into locals first, so a failed read leaves the chart settings
    // unchanged; the order matches WriteColExtras.
    const bool visibleChart = reader.ReadBoolean();
    const bool rowsOption = reader.ReadBoolean();
    const int x = reader.ReadInteger();
    const int y = reader.ReadInteger();
    const int x2 = reader.ReadInteger();
    const int y2 = reader.ReadInteger();
    VisibleChart = visibleChart;
    RowsOption = rowsOption;
    XColumn = x;
    YColumn = y;
    X2Column = x2;
    Y2Column = y2;
  } catch (const EVortenError&) {
    throw EReadError(kGraphicParametersMessage);
  }
}

// Stores only the chart visibility, rows option and four column numbers; file reading, OK/Cancel
// buttons and axis inversion are not part of the stream.
void TGridTableChart::WriteColExtras(TStreamWriter& writer) const {
  writer.WriteBoolean(VisibleChart);
  writer.WriteBoolean(RowsOption);
  writer.WriteInteger(XColumn);
  writer.WriteInteger(YColumn);
  writer.WriteInteger(X2Column);
  writer.WriteInteger(Y2Column);
}

}  // namespace vorten
