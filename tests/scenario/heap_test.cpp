// Every dialog opened and closed a thousand times leaves the heap as it found it.
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

#include "annoy/annoyances.h"
#include "app/dos_shell.h"
#include "app/keyboard_hooks.h"
#include "calling/bird_selection.h"
#include "calling/calling_run.h"
#include "calling/options_dialog.h"
#include "harness.h"
#include "help/help_file.h"
#include "help/help_viewer.h"

using namespace keys;

#if defined(__SANITIZE_ADDRESS__)
// Plays each dialog in a table over and over and compares the allocator's byte count before and
// after a thousand rounds. A round queues the row's keys, opens the dialog, which reads them, and
// then empties what the harness recorded, so that the recordings do not count as growth. The
// fixture's context and fake child process are shared by the rows, so a change made by one row
// lasts into the next unless the row undoes it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes handed out by the allocator and not yet given back.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer puts its own allocator in place of malloc, so glibc's figures would miss these
  // allocations.
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

class HeapTest : public Harness {
 public:
  void SetUp() override {
    prepare();
    calling::BuildBirdLists(ctx);
    files.contents["/Warbalon.HLP"] =
        HelpRecord("First", {"a line", "another"}) + HelpRecord("Second", {"a line", "another"});
    // The root holds one subdirectory and one file; "sub" gets an empty listing of its own.
    files.dirs["/"] = {{"sub", platform::kDirectory, 0, 0, 0}, {"a", platform::kArchive, 0, 0, 1}};
    files.dirs["/sub"] = {};
  }
  // Pairs with BuildBirdLists in SetUp.
  void TearDown() override { calling::ReleaseBirdLists(ctx); }
  void options() {
    // The dialog passes its keys to this hook, which is how the Alt-T row reaches the time box.
    calling::SetOptions(
        ctx, [this](screen::Event& ev, const tui::FormItem*) { return app::TimeKeyHook(ctx, ev); });
  }
};

// The keys must be exactly those the run reads: a leftover one fails the round.
struct Dialog {
  const char* name;
  std::vector<std::string> keys;
  std::function<void(HeapTest&, ui::Context&)> run;
};

TEST_F(HeapTest, EveryDialogOpenedAndClosedAThousandTimesLeavesTheHeapWhereItWas) {
  using C = ui::Context;
  const Dialog dialogs[] = {
      {"options", {Esc}, [](HeapTest& t, C&) { t.options(); }},
      {"options, Invalid Input", {"99", Enter, Enter, Esc}, [](HeapTest& t, C&) { t.options(); }},
      {"options, the time box", {AltT, Enter, Esc}, [](HeapTest& t, C&) { t.options(); }},
      {"bird list",
       {Space, Down, Space, Up, Space, Down, Space, F10},
       [](HeapTest&, C& c) { calling::SelectBirds(c); }},
      {"help viewer and a page",
       {Enter, Enter, Esc, F10},
       [](HeapTest&, C& c) { help::RunHelpViewer(c); }},
      {"help about", {Enter}, [](HeapTest&, C& c) { help::ShowHelpAbout(c); }},
      {"help file missing",
       {Enter},
       [](HeapTest&, C& c) { help::ShowHelpFileMissing(c, "Warbalon.HLP"); }},
      {"file list", {Enter, Down, Enter}, [](HeapTest&, C& c) { annoy::AnnoyingFileList(c); }},
      {"magic pope", {Esc, Enter}, [](HeapTest&, C& c) { annoy::FindTheMagicPope(c); }},
      {"walrus", {Enter}, [](HeapTest&, C& c) { annoy::AnnoyingWalrus(c); }},
      {"super long delay", {Enter, Tab + Enter}, [](HeapTest&, C& c) { annoy::SuperLongDelay(c); }},
      {"poetry", {Enter}, [](HeapTest&, C& c) { annoy::AnnoyingPoetry(c); }},
      {"shameless plug", {Enter}, [](HeapTest&, C& c) { annoy::AnnoyingShamelessPlug(c); }},
      {"CPU rest", {}, [](HeapTest&, C& c) { annoy::AnnoyingCpuRest(c); }},
      {"AnnoyWare and the walrus",
       {Enter, Enter},
       [](HeapTest& t, C& c) {
         t.pickAnnoyance(3);
         annoy::ShowAnnoyWare(c);
       }},
      {"no birds to call", {Enter}, [](HeapTest&, C& c) { calling::CallBirds(c); }},
      {"calling run",
       {},
       [](HeapTest&, C& c) {
         // Added and cleared within the round, so the list is one bird long each time and does not
         // grow.
         c.SelectedBirds.append("Bluejay");
         calling::CallBirds(c);
         c.SelectedBirds.clear();
       }},
      {"DOS shell", {}, [](HeapTest& t, C& c) { app::ShellToDos(c, t.child, "/bin/sh"); }},
      {"DOS shell that fails",
       {Enter},
       [](HeapTest& t, C& c) {
         // Applies to this run only; the child is shared, so the code goes back to 0 below.
         t.child.code = 2;
         app::ShellToDos(c, t.child, "/nonexistent");
         t.child.code = 0;
       }},
  };
  // The low end of the 5 - 30 range that the options dialog accepts.
  ctx.settings.callDuration = 5;
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    // A failed ASSERT_TRUE in here leaves only this lambda, so the loops carry on with the next
    // round.
    auto round = [&] {
      for (const std::string& k : d.keys) send(k);
      d.run(*this, ctx);
      ctx.FlushKeyboard();
      // These recordings grow with every round. Clearing a vector keeps its capacity, which is why
      // the warm-up rounds are needed before measuring.
      term.takeOutput();
      speaker.changes.clear();
      speaker.runs.clear();
      term.announced.clear();
      // Keys an annoyance did not read would spill into the next round.
      ASSERT_TRUE(term.scriptDone());
    };
    for (int i = 0; i < 100; ++i) round();  // buffers settle at their working sizes
    size_t before = HeapInUse();
    for (int i = 0; i < 1000; ++i) round();
    // Exact equality: a leak of 16 bytes a round would show as 16,000.
    EXPECT_EQ(HeapInUse(), before);
  }
}

}  // namespace
