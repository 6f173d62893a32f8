// The calling run: what it shows, what it plays, and how long it waits.
#include "calling/calling_run.h"

#include <optional>

#include "calling/bird_selection.h"
#include "harness.h"
#include "screen_picture.h"

using namespace keys;
using Change = platform::FakeSpeaker::Change;

namespace {

struct Tone {
  uint16_t frequency, length;
};

// The tones a name is called with, reseeded at a time of day, worked out by hand from the
// generator's rule (seed := seed * 134775813 + 1; the high half modulo 1000, then 800 + modulo
// 400) rather than by the generator under test. At 14:30:15.42, where these tests start:
const std::vector<Tone> kTonesAt143015 = {{561, 958},  {286, 1039}, {56, 1088},
                                          {650, 1163}, {626, 1146}, {641, 1108}};
// At 10:00:00.42, whose first tone is 18 Hz:
const std::vector<Tone> kTonesAt100000 = {
    {18, 1187}, {660, 1182}, {330, 1181}, {51, 992}, {506, 800}};

class CallingRunTest : public Harness {
 protected:
  void SetUp() override {
    prepare();
    clock.setTimeOfDay(14, 30, 15, 42);
  }
  void select(std::initializer_list<const char*> names) {
    for (const char* n : names) ctx.SelectedBirds.append(n);
  }
  // The first n tones of a table.
  static std::vector<Tone> first(const std::vector<Tone>& tones, size_t n) {
    return {tones.begin(), tones.begin() + long(n)};
  }
  // The speaker changes a run of tones makes from a start time.
  static std::vector<Change> played(const std::vector<Tone>& tones, int64_t& t) {
    std::vector<Change> c;
    for (const Tone& tone : tones) {
      if (tone.frequency > 18) c.push_back({tone.frequency, t});
      t += tone.length * 1000;
      c.push_back({0, t});
    }
    return c;
  }
  struct Snapshot {
    int64_t atUs;
    std::string name, progress;
    uint8_t progressAttr;
  };
  // A look at the calling window at the start of each of the next n timed waits.
  void watch(int n) {
    snaps_.clear();
    for (int i = 0; i < n; ++i)
      term.duringWait([this] {
        snaps_.push_back({clock.nowUs(), text(8, 15, 65), text(9, 15, 65), attr(40, 9)});
      });
  }
  std::vector<Snapshot> snaps_;
};

std::string Centred52(const std::string& s) {
  // Interior columns 1-51 of a text centred between 1 and 52.
  std::string row(51, ' ');
  row.replace(size_t((52 - int(s.size())) / 2), s.size(), s);
  return row;
}

TEST_F(CallingRunTest, OneNamePlaysItsTonesBackToBackAndClosesAtOnce) {
  ctx.settings.callDuration = 5;
  select({"Owl"});
  std::vector<Tone> tones = first(kTonesAt143015, 5);
  int64_t t = clock.nowUs();
  std::vector<Change> expected = played(tones, t);
  watch(1);
  check([] { FAIL() << "the run reads no input"; });
  calling::CallBirds(ctx);
  EXPECT_EQ(speaker.changes, expected);
  EXPECT_EQ(clock.nowUs(), t) << "no pause after the last name";
  ASSERT_EQ(snaps_.size(), 1u);
  EXPECT_EQ(snaps_[0].name, Centred52("Owl"));
  EXPECT_EQ(snaps_[0].progress, Centred52("(1 out of 1)"));
  EXPECT_EQ(ch(40, 10), 176) << "the window is gone";
}

TEST_F(CallingRunTest, TheWindowTextsPlacesAndColours) {
  ctx.settings.callDuration = 5;
  select({"Pussycat Swallowtail", "Owl"});
  // The texts centred in 52 columns; the blanking text set the count's colour.
  term.duringWait([&] { EXPECT_TRUE(pictures::Matches(screen(), "calling_window")); });
  calling::CallBirds(ctx);
}

TEST_F(CallingRunTest, ThreeNamesCountUpAndPauseFiveSecondsBetween) {
  ctx.settings.callDuration = 5;
  select({"Bluejay", "Owl", "Robin"});
  watch(3 * 5 + 2);
  int64_t start = clock.nowUs();
  calling::CallBirds(ctx);
  ASSERT_EQ(snaps_.size(), 17u);
  const char* names[] = {"Bluejay", "Owl", "Robin"};
  size_t k = 0;
  for (int name = 0; name < 3; ++name) {
    for (int tone = 0; tone < 5; ++tone, ++k) {
      EXPECT_EQ(snaps_[k].name, Centred52(names[name])) << k;
      EXPECT_EQ(snaps_[k].progress, Centred52("(" + std::to_string(name + 1) + " out of 3)"));
    }
    if (name < 2) {
      EXPECT_EQ(snaps_[k].name, std::string(51, ' ')) << "row 3 blank while pausing";
      EXPECT_EQ(snaps_[k].progress, Centred52("   ...please wait...  "));
      EXPECT_EQ(snaps_[k].progressAttr, 31);
      EXPECT_EQ(snaps_[k + 1].atUs - snaps_[k].atUs, 5'000'000) << "the pause";
      ++k;
    }
  }
  // Every tone is timed from the end of the one before: the run is exactly its parts.
  int64_t tones = 0;
  int64_t last = start;
  for (const Change& c : speaker.changes)
    if (c.hz == 0) tones += c.atUs - last, last = c.atUs;
  EXPECT_EQ(speaker.changes.back().atUs, clock.nowUs());
  EXPECT_EQ(clock.nowUs() - start, tones) << "tone lengths plus the two pauses";
  // The device is taken once for the whole run, pauses included.
  EXPECT_EQ(speaker.runs, (std::vector<Change>{{1, start}, {0, clock.nowUs()}}));
}

TEST_F(CallingRunTest, AHangupEndsTheRunAtOnce) {
  ctx.settings.callDuration = 30;
  select({"Bluejay", "Owl"});
  term.duringWait([] {}).hangup();
  int64_t start = clock.nowUs();
  EXPECT_THROW(calling::CallBirds(ctx), screen::Hangup);
  EXPECT_LT(clock.nowUs() - start, 1'300'000) << "the run went on after the hangup";
}

// A terminal that stops taking output for 6 s while a tone sounds (a stalled link): that tone
// still stops at its time, for its stop was handed to the speaker before the draw.
TEST_F(CallingRunTest, AStalledDrawNeverLengthensATone) {
  ctx.settings.callDuration = 3;
  select({"Owl"});
  bool sounding = false, stalled = false;
  std::optional<int64_t> firstStopLateUs;
  speaker.onChange = [&](const Change& c) {
    sounding = sounding || c.hz != 0;
    if (c.hz == 0 && !firstStopLateUs) firstStopLateUs = clock.nowUs() - c.atUs;
  };
  term.onWrite = [&] {
    if (sounding && !stalled) {
      stalled = true;
      clock.advanceUs(6'000'000);
    }
  };
  calling::CallBirds(ctx);
  EXPECT_TRUE(stalled);
  ASSERT_TRUE(firstStopLateUs);
  EXPECT_LE(*firstStopLateUs, 0) << "the sounding tone's stop came this late (us)";
}

// Each tone after a name's first is handed to the speaker while the one before it sounds, so
// that the speaker goes straight on from one to the next however late the program wakes.
TEST_F(CallingRunTest, EachToneIsHandedOverBeforeTheOneBeforeItEnds) {
  ctx.settings.callDuration = 6;
  select({"Quail", "Owl"});
  std::vector<std::pair<Change, int64_t>> handed;
  speaker.onChange = [&](const Change& c) { handed.push_back({c, clock.nowUs()}); };
  calling::CallBirds(ctx);
  int early = 0;
  for (auto [c, when] : handed)
    if (c.hz != 0) {
      EXPECT_LE(when, c.atUs) << c.hz << " Hz was handed over late";
      early += when < c.atUs;
    }
  EXPECT_GE(early, 8) << "handed over at their moment, not before";
}

TEST_F(CallingRunTest, EachNamesTonesDependOnlyOnTheTimeOfDayAtItsReseed) {
  ctx.settings.callDuration = 6;
  select({"Quail"});
  ctx.random.seed = 99;  // whatever came before
  std::vector<Tone> tones = kTonesAt143015;
  int64_t t = clock.nowUs();
  calling::CallBirds(ctx);
  std::vector<Change> first = speaker.changes;
  EXPECT_EQ(first, played(tones, t));
  // The same clock reading again gives the same run.
  speaker.changes.clear();
  clock.setTimeOfDay(14, 30, 15, 42);
  ctx.random.seed = 12345;
  int64_t t2 = clock.nowUs();
  calling::CallBirds(ctx);
  EXPECT_EQ(speaker.changes, played(tones, t2));
}

TEST_F(CallingRunTest, ToneOf18HzOrLessIsASilenceOfTheSameLength) {
  clock.setTimeOfDay(10, 0, 0, 42);
  ctx.settings.callDuration = 5;
  select({"Raven"});
  const std::vector<Tone>& tones = kTonesAt100000;
  int64_t t = clock.nowUs();
  calling::CallBirds(ctx);
  ASSERT_FALSE(speaker.changes.empty());
  EXPECT_EQ(speaker.changes[0], (Change{0, t + tones[0].length * 1000}))
      << "no start for the silent tone, only the stop at its end";
  EXPECT_EQ(speaker.changes, played(tones, t));
}

TEST_F(CallingRunTest, NothingSelectedShowsTheNoBirdsBoxOverTheEmptyWindow) {
  check([&] {
    // The calling window, still empty, under the box.
    EXPECT_EQ(ch(14, 5), 218);
    EXPECT_EQ(text(5, 35, 45), " Warbalon! ");
    // The box: 54 x 12 at (13, 6).
    EXPECT_EQ(ch(13, 6), 218);
    EXPECT_EQ(ch(66, 17), 217);
    EXPECT_EQ(text(6, 34, 44), " No Birds! ");
    EXPECT_EQ(text(8, 14, 65), "   You have not selected any birds or butterflies   ");
    EXPECT_EQ(text(9, 14, 65), " to call.  That's pretty silly, because Quillorax's ");
    EXPECT_EQ(text(13, 14, 65), "     goofing around.  Please select some birds.     ");
    EXPECT_EQ(text(7, 14, 65), std::string(52, ' '));
    EXPECT_EQ(text(14, 14, 65), std::string(52, ' '));
    EXPECT_EQ(text(15, 36, 41), "  OK  ");
  });
  send("o");
  calling::CallBirds(ctx);
  EXPECT_TRUE(speaker.changes.empty());
  EXPECT_EQ(ch(14, 5), 176);
  EXPECT_EQ(ch(13, 6), 176);
}

// A paste that began during the run and ends after it is dropped whole: the flush at the
// run's end does not turn its rest into keys (its Enter would start another run).
TEST_F(CallingRunTest, APasteUnderWayWhenTheRunEndsIsDroppedWhole) {
  ctx.settings.callDuration = 5;
  select({"Robin"});
  term.duringWait([&] { term.typeAhead("\x1b[200~first half of "); });
  calling::CallBirds(ctx);
  term.bytes("a paste\r" + Down + "\x1b[201~", 100).bytes("z");
  EXPECT_EQ(console.nextEvent().code, 'z');
}

TEST_F(CallingRunTest, KeysPressedDuringTheRunAreThrownAwayAndResizesRepaint) {
  ctx.settings.callDuration = 5;
  select({"Robin"});
  term.duringWait([&] { term.typeAhead(Down + Enter + "q"); });
  term.resize(100, 30);
  console.render();
  term.takeOutput();
  calling::CallBirds(ctx);
  EXPECT_NE(term.takeOutput().find("\x1b[2J"), std::string::npos) << "repainted after the resize";
  term.bytes("z");
  EXPECT_EQ(console.nextEvent().code, 'z');
}

}  // namespace
