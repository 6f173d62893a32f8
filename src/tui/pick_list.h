// A scrollable list window over a string list: entries run down each column and then across,
// the cursor bar moves over the columns that fit whole, and a narrower last column shows the
// entries that follow, cut to its width.
#pragma once

#include <cstdint>

#include "screen/console.h"
#include "tui/look.h"
#include "tui/modal.h"
#include "tui/scroll_bar.h"
#include "tui/string_list.h"
#include "tui/window.h"
#include "tui/window_view.h"

namespace tui {

// How a pick list was closed: F10, Esc, an entry chosen (Enter with tagging off, a double
// click, or a click the list takes as a choice), or its window's close icon.
enum class PickEnd : uint8_t { Finished, Escaped, Chosen, Closed };

class PickList : public WindowView {
 public:
  // The look gives the entry colours; it lives as long as the list.
  PickList(screen::Console& console, StringList& list, const Look& look);
  // A list whose entries the subclass supplies through count() and cellText().
  PickList(screen::Console& console, const Look& look);
  virtual ~PickList() = default;

  void setColumnWidth(int w) { columnWidth_ = w; }
  void setTagging(bool on) { tagging_ = on; }
  // An entry cut to its column ends in a mark.
  void setMarkCut(bool on) { markCut_ = on; }
  void setEntryColours(uint8_t normal, uint8_t bar) { normal_ = normal, bar_ = bar; }

  // Opens the window and runs until the user closes the list; returns how. A subclass may do
  // more around the run (a directory list goes back to the folder it began in).
  virtual PickEnd run();
  // What run() does before it reads an event: opens the window on the first entry.
  void start();
  // The entry under the cursor bar, from 1.
  int32_t current() const { return cur_ + 1; }

 protected:
  const Look& look() const { return look_; }
  // How many entries there are; a list built without a string list has none of its own.
  virtual int32_t count() const;
  // What a cell shows of entry i (from 0), before it is cut or padded to the cell.
  virtual std::string cellText(int32_t i) const;
  virtual uint8_t cellAttr(int32_t i, bool lit) const;
  // What a screen reader hears of entry i: its text, and whether it is tagged.
  virtual std::string spokenText(int32_t i) const;
  // Interior rows below the entries kept for the subclass's own use.
  virtual int reservedRows() const { return 0; }
  // Called after every redraw of the entries.
  virtual void drawExtras() {}
  // Enter with tagging off, and a click on an entry: whether that chooses the entry and closes
  // the list.
  virtual bool entered(int32_t) { return true; }
  virtual bool clicked(int32_t) { return false; }

  void draw();
  // The entries changed: back to the first one.
  void reset();

 private:
  void speak(const std::string& text);
  struct Layout {
    int rows, fullCols, fullWidth, partWidth;
  };
  Layout layout() const;
  int page() const;
  void moveTo(int32_t index);
  void drawEntry(int32_t index, int col, int row, int width, bool lit, bool whole);
  void drawScrollBars();
  void placeScrollBars();
  int32_t lastColumn() const;
  void moveToColumn(int32_t column);
  Verdict onEvent(const screen::Event& ev) override;
  Verdict onClosed() override { return end(PickEnd::Closed); }
  Spot focus() override;
  Verdict end(PickEnd how);
  void onResized() override;
  int32_t entryAt(int col, int row, bool& inPartial) const;
  bool scrollBarClick(const screen::Event& ev);
  void toggle(int32_t index);
  void tagAll(bool on);

  const Look& look_;
  StringList* list_ = nullptr;
  int columnWidth_ = 20;
  bool markCut_ = false;
  ScrollBar vbar_, hbar_;
  bool tagging_ = true;
  uint8_t normal_, bar_;
  int32_t first_ = 0;
  int32_t cur_ = 0;
  std::string spoken_;
  PickEnd ended_ = PickEnd::Escaped;
};

}  // namespace tui
