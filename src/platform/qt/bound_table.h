#pragma once
// The data-bound grid of the editor windows: one table of one database file behind an editable
// QTableView. The fields are the columns in table order (the hidden row id is kept out of
// sight), the records are the rows in their stored order; cells can be changed, records can be
// neither added nor deleted. A changed record is stored when the grid's current row moves to
// another record, when the window loses the activation and when it closes.

#include <QAbstractItemDelegate>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QStringList>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/form.h"

struct sqlite3;

namespace kv {

class SharedConnection;
class OwnChangesMark;

// Holds the connection of a file for as long as a model needs it (a base class, so that it
// outlives the model's own copy of the connection).
class ConnectionHolder {
 protected:
  explicit ConnectionHolder(const std::filesystem::path& file);
  QSqlDatabase heldDatabase() const;
  QString openError_;  // before the connection: opening it writes here
  std::shared_ptr<SharedConnection> connection_;
};

class BoundTable : private ConnectionHolder, public QSqlTableModel {
 public:
  // Opens the table of an existing file; a missing file is reported, never created.
  BoundTable(const std::filesystem::path& file, std::string_view table, QObject* parent = nullptr);
  ~BoundTable() override;

  bool isOpen() const { return open_; }
  // Why the table is not open, or why the last store failed; empty otherwise.
  const QString& message() const { return message_; }
  const std::filesystem::path& file() const { return file_; }

  // The table's fields, without the row id.
  int fieldCount() const;
  QString fieldName(int field) const;
  // The model column of a field (0 = the table's first field).
  int modelColumn(int field) const { return field < idColumn_ ? field : field + 1; }
  int idColumn() const { return idColumn_; }

  // A cell by record (from 0, in the records shown) and field. Writing into another record than
  // the one holding changes stores that one first, as moving the cursor does.
  bool setText(int row, int field, const QString& text);
  QString text(int row, int field) const;

  // Stores every changed record in one transaction. The file is changed in place: one with a
  // second name (a hard link) is given a name of its own first. False, with message(), when the
  // database refused (another program's lock on the file, at the start of the store or at its
  // commit) or the file keeps its second name: nothing of the store stays in the file, and the
  // changes stay in the grid, pending, for the next store. False too when the table at the name,
  // read from the file under the write lock, holds other records than the grid stands at (another
  // program's import or write since, in place or not; this process's own changes are followed): the
  // changes are dropped and the records read again.
  bool store();
  bool hasPending() const { return isDirty(); }
  // Whether the last store failed for a table that another program replaced: the changes were
  // dropped then, and the records read again.
  bool changesDropped() const { return dropped_; }
  // Called whenever a store fails, once message() tells why: so does the grid's own store when its
  // cursor leaves a record.
  void onRefusedStore(std::function<void()> told) { refused_ = std::move(told); }
  // Called whenever a store committed changes (a store with nothing to write is none).
  void onStored(std::function<void()> told) { stored_ = std::move(told); }
  // Called when a store finds nothing left to write after one was refused (the planner reverted
  // what it kept): what the refusal said holds no more.
  void onNothingPending(std::function<void()> told) { nothingPending_ = std::move(told); }
  // The view's store (an edit ended by leaving its record, or by Enter) is this one.
  bool submit() override { return store(); }

  // Shows only the records whose field equals the value, blanks at the end and the case of
  // letters not counting; with `firstRecords` of 0 or more, only among that many records at the
  // head of the table. The value reaches the database only as a bound parameter.
  bool selectEqual(std::string_view field, const QString& value, int firstRecords = -1);
  // Shows every record again.
  bool selectAll();

  // Reads the records again (all of them, so that a row number reaches every record), from the
  // file that stands at the name now. Refused by another program's lock, the grid keeps what it
  // showed and held.
  bool select() override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A cell typed into: its record is noted as one a store writes.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool insertRows(int, int, const QModelIndex& = QModelIndex()) override { return false; }
  bool removeRows(int, int, const QModelIndex& = QModelIndex()) override { return false; }
  bool insertColumns(int, int, const QModelIndex& = QModelIndex()) override { return false; }
  bool removeColumns(int, int, const QModelIndex& = QModelIndex()) override { return false; }

 protected:
  // Stores the fields of `values` marked generated into one record, inside the transaction of
  // storeChanges, whose commit notes the store as this process's change. Its statement is prepared
  // for each store on the connection as it is then.
  bool updateRowInTable(int row, const QSqlRecord& values) override;

 private:
  // Opens the connection again when the file at its name is another (see SharedConnection), and
  // gives the filter its value again there. False, with the reason, when it cannot.
  bool followFile(QString& error);
  // What the grid stands at: the records it read through `handle` (none: it read nothing), moved on
  // by this process's changes there and set by its own stores. A file at the name that holds them is
  // the grid's table, whoever put it there; one with other records is another program's.
  void noteShown(sqlite3* handle);
  bool holdsShown(sqlite3* handle) const;
  // The table as the connection's file holds it.
  TableHeld heldThrough(sqlite3* handle) const;
  // Reads the records again under the filter as it now is; false, with message(), when they cannot
  // be read.
  bool selectTold();
  // Puts the value of selectEqual's filter where the filter reads it.
  bool writeFilterValue(QString& error);
  enum class Stored { nothing, written, refused };
  Stored storeChanges();
  // Where a store is to go: the connection on the file at the name, given a name of its own.
  enum class Reached { file, refused, replaced };
  Reached reachFileToStore();
  // The records changed, each with only its changed fields marked generated, in row order.
  std::vector<std::pair<int, QSqlRecord>> changedRecords();
  // Writes the records in one transaction under the file's write lock and commits it. False, with
  // the reason for the planner, when it was not committed: it is rolled back then, and the grid's
  // changes are as they were. `replaced` when the table the file holds under the lock is not what
  // the grid stands at: nothing was written.
  bool commitRecords(sqlite3* handle, const std::vector<std::pair<int, QSqlRecord>>& records, QString& why,
                     bool& replaced);
  // A store that did not go in: message() tells why.
  void cannotStore(const QString& why);
  // Drops the changes and reads the records again, the table at the name being another program's:
  // false, with the reason.
  bool refuseReplaced();
  // Why the last statement of the model failed, in the planner's words where the engine's failure
  // has them (another program's lock on the file, the table gone from it).
  QString failureWords() const;
  // The planner's words for a table that is no longer in its file; none when it is there.
  std::optional<QString> tableMissing() const;

  std::filesystem::path file_;
  bool open_ = false;
  int idColumn_ = -1;
  QString message_;
  std::optional<QString> filterValue_;  // the value of selectEqual's filter while it holds
  unsigned seenReplacements_ = 0;       // the connection's replacements() when the records were read
  bool dropped_ = false;
  std::function<void()> refused_;
  std::function<void()> stored_;
  std::function<void()> nothingPending_;
  bool refusalStands_ = false;  // the last store that had something to write was refused
  // Records typed into since they were last stored or read; a record in it that holds no change
  // any more (its edit reverted) is passed over.
  std::set<int> changedRows_;
  std::shared_ptr<OwnChangesMark> shown_;  // see noteShown()
};

struct GridStyle {
  Rgb back{192, 255, 192};
  Rgb fore{0, 0, 0};
  int columnWidth = 0;  // twips; 0 = fitted to the headers
  int headerLines = 2;
  int rowHeight = 0;  // twips; 0 = the font's
  std::optional<Font> font;
};

class BoundGrid : public QTableView {
 public:
  BoundGrid(BoundTable* table, const GridStyle& style, QWidget* parent);
  BoundTable* table() const { return table_; }
  // Ends an edit in progress, handing the typed text to the table.
  void commitEditor();

 protected:
  // Leaving a record stores it, once.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  BoundTable* table_;
  bool leaving_ = false;  // the current cell moves: the store of the record left follows
};

// Windows and steps that hold cells not yet in their tables. Everything that reads the tables
// (a loading pass, a print, the relay of the options windows) first calls storePendingEdits.
class PendingEdits {
 public:
  explicit PendingEdits(Forms& forms);
  virtual ~PendingEdits();
  PendingEdits(const PendingEdits&) = delete;
  PendingEdits& operator=(const PendingEdits&) = delete;
  virtual bool storePending() = 0;
  // Why the last storePending() did not go in, naming the file.
  virtual QString pendingRefusal() const = 0;
  // Whether what it did not store still waits (a grid's changes dropped for a replaced table do not).
  virtual bool editsWait() const { return true; }
  Forms& pendingForms() const { return forms_; }

 private:
  Forms& forms_;
};

// Stores the pending cells of every window and step of these forms. What could not be stored and
// still waits, one line per window naming the file and why (the window says so too); empty when
// nothing waits.
QStringList storePendingEdits(Forms& forms);

// Stores the pending cells before a step reads the tables. When one could not be stored the step
// must not start, or it would compute from the tables without it: the planner is told so in a
// box, with the file and the reason, and false is returned.
bool pendingEditsStoredForStep(Forms& forms);

// Before the program ends: every grid window stores its changes, or its planner lets them go
// (GridForm::storeBeforeLeaving). False when one is to stay open.
bool gridsLetGo(Forms& forms);

// A window whose work is one bound grid: the editors of the input tables and the options
// tables. Its grid is stored whenever the window loses the activation, is hidden or closes.
class GridForm : public Form, public PendingEdits {
 public:
  GridForm(Forms& forms, const char* name);
  ~GridForm() override;

  BoundTable* table() const { return table_; }
  BoundGrid* grid() const { return grid_; }

  // Binds the window's grid (named as the window calls it) to the table of a file.
  BoundGrid* bindGrid(const char* name, const std::filesystem::path& file, std::string_view table, TwipsRect r,
                      const GridStyle& style);
  // Makes the grid just tall enough to show that many records below its headers.
  void fitGridToRows(int rows);
  // Makes the grid just wide enough to show every column beside its vertical scroll bar, and
  // the window wide enough to hold it with `rightMargin` twips to spare.
  void fitGridToColumns(int rightMargin = 240);
  // Centres a heading over the grid's columns of fields first..last, at least as wide as they.
  void placeOverFields(QWidget* heading, int firstField, int lastField);
  // The caption line above the grid, hidden while empty.
  void setGridCaption(const QString& text);
  QString gridCaption() const;
  // The last message of the grid (a table that would not open or store), "" when none.
  QString gridMessage() const;

  bool storePending() override;
  QString pendingRefusal() const override;
  bool editsWait() const override { return table_ && table_->hasPending(); }
  // Stores the grid before the window goes; false when it is to stay for the planner. A store
  // that did not go in keeps the window, unless the planner, asked, lets the changes go (its file
  // keeps the records it had); changes dropped because another program replaced the table keep
  // it too (the window says so and shows that table).
  bool storeBeforeLeaving();
  // Stores the grid and closes the window.
  void unloadStoring();
  // Shows the window F, then closes this one: the way every menu button leaves.
  template <class F>
  void leaveTo() {
    if (!storeBeforeLeaving()) return;
    forms().show<F>();
    unloadStoring();
  }

  void deactivate() override { storePending(); }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  // The close box is a way out like the menu buttons.
  void closeEvent(QCloseEvent* e) override;
  // A message under the grid (red), hidden while empty; shown whole (showWhole).
  void showMessage(const QString& text);
  // After the grid's records were read again (a selection): a refused read is told under the grid
  // until a later one goes in. Gives `read` back.
  bool readTold(bool read);

 private:
  // Why the grid's store did not go in, shown until a later store goes in.
  void showRefusedStore();
  BoundTable* table_ = nullptr;
  BoundGrid* grid_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* message_ = nullptr;
  QString messageText_;
  QString refusedStore_;  // what the line said of the last store that did not go in
  QString refusedRead_;   // what it said of the last read again that did not go in
};

}  // namespace kv
