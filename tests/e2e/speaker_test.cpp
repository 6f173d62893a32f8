// The choice of sound and the real PC speaker, through a stand-in for the kernel's devices
// (speaker_shim.cpp) that records what the program tells them and when.
#include "platform/speaker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "menu_driver.h"
#include "pty_screen.h"
#include "tone_capture.h"

namespace {

struct Told {
  int64_t us;
  std::string what;
  long value;
};

// The stand-in's record of what the speaker was told.
class SpeakerLog {
 public:
  SpeakerLog() { std::remove(path.c_str()); }
  ~SpeakerLog() { std::remove(path.c_str()); }
  // What the speaker took.
  std::vector<Told> told() const { return read(false); }
  // What it refused, or never returned from.
  std::vector<Told> refused() const { return read(true); }
  long last() const {
    std::vector<Told> t = told();
    return t.empty() ? -1 : t.back().value;
  }
  size_t count() const { return told().size(); }

  const std::string path =
      "/tmp/warbalon-speaker-" + std::to_string(getpid()) + "-" + std::to_string(++made) + ".log";
  static inline int made = 0;

 private:
  std::vector<Told> read(bool refusals) const {
    std::vector<Told> out;
    std::ifstream in(path);
    Told t;
    while (in >> t.us >> t.what >> t.value)
      if ((t.what == "refused" || t.what == "hung") == refusals) out.push_back(t);
    return out;
  }
};

// The program with the stand-in for these devices (see the shim), and more settings.
void Start(PtyScreen& s, const SpeakerLog& log, const std::string& as,
           std::vector<std::string> env = {}, std::vector<std::string> args = {}) {
  std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  env.push_back("LD_PRELOAD=" WARBALON_SPEAKER_SHIM);
  env.push_back("ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0");
  env.push_back("WARBALON_SPEAKER_AS=" + as);
  env.push_back("WARBALON_SPEAKER_LOG=" + log.path);
  env.push_back("TZ=UTC");
  s.fixedTimeOfDay = false;  // the seeds come from the real time of day
  s.arguments = std::move(args);
  s.start(WARBALON_BINARY, env);
}

// Waits until the speaker has been told n things in all and the last of them holds.
bool WaitTold(PtyScreen& s, const SpeakerLog& log, size_t n, const std::function<bool(long)>& value,
              int ms) {
  return s.waitFor(
      [&] {
        std::vector<Told> t = log.told();
        return t.size() >= n && value(t.back().value);
      },
      ms);
}

bool Sounding(long v) { return v != 0; }

// Tags the first name, five tones a name, and calls it; the seconds around its start bracket
// the seeds.
void CallOneName(PtyScreen& s, int64_t& from, int64_t& to) {
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s, "5"));
  ASSERT_TRUE(TagFirstBirds(s, 1));
  from = UnixNow() - 1;
  ASSERT_TRUE(StartCalling(s));
  to = UnixNow() + 1;
}

// What the speaker is told for a drawn frequency: an input device the frequency itself (the
// kernel divides its 1193182 Hz clock by it, which gives the PC timer's divisor), the console
// the timer's divisor; 0, silence, for 18 Hz or less.
long Value(const std::string& what, unsigned hz) {
  if (hz <= 18) return 0;
  return what == "tone" ? long(hz) : long(platform::PcTimerDivisor(hz));
}

// The changes a seed's tones make, from the first that sounds: each at its moment (relative to
// that first), ending in silence.
std::vector<std::pair<double, long>> Changes(const std::string& what, uint32_t seed, int tones) {
  std::vector<std::pair<double, long>> out;
  double t = 0;
  long now = 0;
  for (const DrawnTone& d : DrawnTones(seed, tones)) {
    long v = Value(what, d.hz);
    if (v != now) out.push_back({t, v});
    now = v;
    if (!out.empty()) t += d.ms;
  }
  if (now != 0) out.push_back({t, 0});
  return out;
}

// The speaker was told a name's tones as some seed of the window drew them, each change within
// 5 ms of its moment.
::testing::AssertionResult SoundedAsDrawn(const std::vector<Told>& all, int64_t from, int64_t to,
                                          int tones) {
  // The run begins with its first sound; from one tone to the next the speaker goes straight
  // on, with no silence between.
  std::vector<Told> told;
  for (const Told& t : all)
    if (told.empty() ? t.value != 0 : t.value != told.back().value) told.push_back(t);
  if (told.empty()) return ::testing::AssertionFailure() << "the speaker was told no tone";
  double worst = 1e9;
  for (uint32_t seed : SeedsBetween(from, to)) {
    std::vector<std::pair<double, long>> want = Changes(told[0].what, seed, tones);
    if (want.size() != told.size()) continue;
    bool same = true;
    double off = 0;
    for (size_t i = 0; i < want.size() && same; ++i) {
      same = want[i].second == told[i].value;
      off = std::max(off, std::fabs(double(told[i].us - told[0].us) / 1000.0 - want[i].first));
    }
    if (!same) continue;
    if (off <= 5) return ::testing::AssertionSuccess() << "within " << off << " ms";
    worst = std::min(worst, off);
  }
  std::ostringstream what;
  for (const Told& t : told)
    what << "  " << t.us - told[0].us << " us: " << t.what << " " << t.value << "\n";
  return ::testing::AssertionFailure()
         << "no seed's tones match what the speaker was told"
         << (worst < 1e9 ? ", best off by " : "")
         << (worst < 1e9 ? std::to_string(worst) + " ms" : "") << ":\n"
         << what.str();
}

// Each way to the PC speaker plays a whole run as drawn, at the PC timer's frequencies, and
// leaves it silent at the end of the run and after Quit.
class EachSpeaker : public ::testing::TestWithParam<const char*> {};

TEST_P(EachSpeaker, PlaysARunAsDrawn) {
  const std::string as = GetParam();
  SpeakerLog log;
  PtyScreen s;
  Start(s, log, as, {"WARBALON_SOUND=speaker"});
  int64_t from = 0, to = 0;
  ASSERT_NO_FATAL_FAILURE(CallOneName(s, from, to));
  ASSERT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 20000));
  std::vector<Told> t = log.told();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].what, as == "console" ? "kiocsound" : "tone");
  ::testing::AssertionResult drawn = SoundedAsDrawn(t, from, to, 5);
  EXPECT_TRUE(drawn);
  std::printf("every change %s\n", drawn.message());
  EXPECT_EQ(t.back().value, 0) << "left sounding after the run";
  s.send("\x1b[4~");  // Quit
  ASSERT_TRUE(s.waitForText(25, "Exit Warbalon."));
  ASSERT_TRUE(ChooseLine(s, [&] { return s.waitExit(0) >= 0; }));
  EXPECT_EQ(log.last(), 0);
}

INSTANTIATE_TEST_SUITE_P(Speaker, EachSpeaker, ::testing::Values("pcspkr", "event3", "console"),
                         [](const auto& info) { return std::string(info.param); });

// Stopped in a tone it is silent until continued, and then goes on with the program; a SIGSTOP,
// which it cannot see coming, is silenced the moment the continue comes.
TEST(Speaker, SilentWhileStopped) {
  SpeakerLog log;
  PtyScreen s;
  Start(s, log, "pcspkr", {}, {"--sound=speaker"});
  int64_t from = 0, to = 0;
  ASSERT_NO_FATAL_FAILURE(CallOneName(s, from, to));
  ASSERT_TRUE(WaitTold(s, log, 2, Sounding, 3000)) << "no tone";
  s.settle(200);
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
  EXPECT_EQ(log.last(), 0) << "sounding while stopped";
  size_t n = log.count();
  usleep(700'000);
  EXPECT_EQ(log.count(), n) << "told something while stopped";
  s.signal(SIGCONT);
  ASSERT_TRUE(WaitTold(s, log, n + 1, Sounding, 3000)) << "no tone after the continue";

  s.settle(100);
  s.signal(SIGSTOP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
  n = log.count();
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitFor([&] { return log.count() > n; }, 1000));
  EXPECT_EQ(log.told()[n].value, 0) << "not silenced at the continue after a SIGSTOP";
}

// A stop right after a continue, again and again, on a device slow to take a tone: whenever
// the program stands stopped, the last thing the speaker was told is silence.
TEST(Speaker, SilentWhileStoppedHoweverSoonAStopFollowsAContinue) {
  SpeakerLog log;
  PtyScreen s;
  Start(s, log, "pcspkr", {"WARBALON_SOUND=speaker", "WARBALON_SPEAKER_FAULT=slow"});
  int64_t from = 0, to = 0;
  ASSERT_NO_FATAL_FAILURE(CallOneName(s, from, to));
  ASSERT_TRUE(WaitTold(s, log, 2, Sounding, 3000)) << "no tone";
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
  int sounding = 0;
  for (int i = 0; i < 150; ++i) {
    s.signal(SIGCONT);
    usleep(useconds_t(i % 5) * 1000);
    s.signal(SIGTSTP);
    ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
    // Anything on its way to the device (3 ms) has arrived.
    usleep(10'000);
    sounding += log.last() != 0;
  }
  EXPECT_EQ(sounding, 0) << "of 150 stops left the speaker sounding";
  s.signal(SIGCONT);
}

// An end by a signal in the middle of a tone leaves the speaker silent.
class EndedBy : public ::testing::TestWithParam<int> {};

TEST_P(EndedBy, ASignalInATone) {
  const int sig = GetParam();
  SpeakerLog log;
  PtyScreen s;
  Start(s, log, sig == SIGHUP ? "console" : "pcspkr", {"WARBALON_SOUND=speaker"});
  int64_t from = 0, to = 0;
  ASSERT_NO_FATAL_FAILURE(CallOneName(s, from, to));
  ASSERT_TRUE(WaitTold(s, log, 2, Sounding, 3000)) << "no tone";
  s.settle(150);
  s.signal(sig);
  EXPECT_EQ(s.waitExit(3000), 128 + sig);
  EXPECT_EQ(log.last(), 0) << "left sounding";
}

INSTANTIATE_TEST_SUITE_P(Speaker, EndedBy, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) {
                           return std::string(info.param == SIGTERM  ? "Term"
                                              : info.param == SIGHUP ? "Hangup"
                                                                     : "Interrupt");
                         });

// A device that refuses a write now and then, or is slow to take one: every change still
// arrives at its moment, and the speaker ends silent.
TEST(Speaker, ADeviceThatRefusesOrIsSlowStillPlaysTheRun) {
  for (const char* fault : {"eagain", "slow"}) {
    SCOPED_TRACE(fault);
    SpeakerLog log;
    PtyScreen s;
    Start(s, log, "pcspkr",
          {"WARBALON_SOUND=speaker", std::string("WARBALON_SPEAKER_FAULT=") + fault});
    int64_t from = 0, to = 0;
    ASSERT_NO_FATAL_FAILURE(CallOneName(s, from, to));
    ASSERT_TRUE(
        s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 20000));
    EXPECT_TRUE(SoundedAsDrawn(log.told(), from, to, 5));
    EXPECT_EQ(log.last(), 0) << "left sounding after the run";
    if (std::string(fault) == "eagain") {
      EXPECT_FALSE(log.refused().empty());
    }
    s.send("\x1b[4~");  // Quit
    ASSERT_TRUE(s.waitForText(25, "Exit Warbalon."));
    ASSERT_TRUE(ChooseLine(s, [&] { return s.waitExit(0) >= 0; }));
    EXPECT_EQ(log.last(), 0);
  }
}

// A device stuck in a write, or refusing everything, holds nothing up: the program gives it up
// and goes on silently, and a signal or Quit ends it within 2 s with the terminal given back.
TEST(Speaker, AStuckDeviceHoldsNothingUp) {
  struct Case {
    const char* fault;
    int sig;  // 0: Quit after the run
  };
  for (Case c :
       {Case{"stuck", SIGTERM}, {"stuck", SIGHUP}, {"stuck", 0}, {"busy", SIGTERM}, {"busy", 0}}) {
    SCOPED_TRACE(std::string(c.fault) + (c.sig ? " " + std::to_string(c.sig) : " Quit"));
    SpeakerLog log;
    PtyScreen s;
    Start(s, log, "pcspkr",
          {"WARBALON_SOUND=speaker", std::string("WARBALON_SPEAKER_FAULT=") + c.fault});
    int64_t from = 0, to = 0;
    ASSERT_NO_FATAL_FAILURE(CallOneName(s, from, to));
    ASSERT_TRUE(s.waitFor([&] { return !log.refused().empty(); }, 3000)) << "no tone tried";
    int status;
    double seconds;
    if (c.sig) {
      s.settle(150);
      const auto sent = std::chrono::steady_clock::now();
      s.signal(c.sig);
      status = s.waitExit(5000);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
      EXPECT_EQ(status, 128 + c.sig);
    } else {
      // The run goes on to its end, silently.
      ASSERT_TRUE(
          s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 20000));
      if (std::string(c.fault) == "busy") {
        // Given up: tried until then, and one silence last.
        std::vector<Told> r = log.refused();
        EXPECT_EQ(r.back().value, 0);
        EXPECT_LE(r.back().us - r.front().us, 1'000'000) << "tried for too long";
      }
      s.send("\x1b[4~");  // Quit
      ASSERT_TRUE(s.waitForText(25, "Exit Warbalon."));
      s.send("\r");
      const auto sent = std::chrono::steady_clock::now();
      status = s.waitExit(5000);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
      EXPECT_EQ(status, 0);
    }
    EXPECT_LT(seconds, 2.0) << "the end was held up";
    const std::string& out = s.output();
    EXPECT_NE(out.find("\x1b[?1049l", out.size() > 400 ? out.size() - 400 : 0), std::string::npos)
        << "the terminal was not given back";
  }
}

// No speaker to be had: the user hears what was tried, why, and the other way, with the
// terminal untouched and status 2. An unknown word is refused the same way.
TEST(Speaker, TheChoiceIsCheckedBeforeTheScreen) {
  struct Case {
    const char* as;
    std::vector<std::string> env, args;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"denied",
       {"WARBALON_SOUND=speaker"},
       {},
       {"--sound=speaker", "platform-pcspkr-event-spkr: not there",
        "/dev/input/event*: permission denied for 6 (/dev/input/event0 and more)",
        "not a virtual console", "input group", "udev rule", "--sound=device"}},
      {"pcspkr", {}, {"--sound=loud"}, {"\"loud\" is no sound", "device", "speaker", "off"}},
      {"pcspkr", {"WARBALON_SOUND=quiet"}, {}, {"WARBALON_SOUND: \"quiet\" is no sound"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says[0]);
    SpeakerLog log;
    PtyScreen s;
    Start(s, log, c.as, c.env, c.args);
    EXPECT_EQ(s.waitExit(5000), 2);
    const std::string& out = s.output();
    for (const std::string& w : c.says)
      EXPECT_NE(out.find(w), std::string::npos) << w << " in\n" << out;
    EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "the screen was touched";
  }
}

// Off plays nothing and keeps every tone's length; --sound wins over the environment (whose
// speaker would be refused here).
TEST(Speaker, OffPlaysNothingAndKeepsEveryTonesLength) {
  std::string wav = "/tmp/warbalon-off-" + std::to_string(getpid()) + ".wav";
  SpeakerLog log;
  PtyScreen s;
  Start(s, log, "denied",
        {"WARBALON_SOUND=speaker", "ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG,
         "WARBALON_CAPTURE=" + wav},
        {"--sound=off"});
  int64_t from = 0, to = 0;
  ASSERT_NO_FATAL_FAILURE(CallOneName(s, from, to));
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 20000));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Five tones of 0.8 to 1.2 s each.
  EXPECT_GE(seconds, 3.9);
  EXPECT_LE(seconds, 6.5);
  EXPECT_TRUE(log.told().empty()) << "the speaker was told something";
  EXPECT_NE(access(wav.c_str(), F_OK), 0) << "the sound device was opened";
  std::remove(wav.c_str());
}

}  // namespace
