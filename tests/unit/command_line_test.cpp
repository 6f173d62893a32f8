// The choice of sound from the command line and the environment.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ChooseSound, TheOptionWinsOverTheEnvironmentAndUnknownWordsAreRefused) {
  using app::Sound;
  struct Case {
    std::vector<std::string> args;
    const char* env;
    bool ok;
    // Compared only when ok is true; a refused row's value is a filler.
    Sound sound;
    const char* says;
  };
  // Of two options the last one wins, a bad option is refused even if the environment names a good
  // choice, and the environment's word must match in case.
  const Case cases[] = {
      {{}, nullptr, true, Sound::Device, ""},
      {{}, "", true, Sound::Device, ""},
      {{}, "speaker", true, Sound::Speaker, ""},
      {{"--sound=off"}, "speaker", true, Sound::Off, ""},
      {{"--sound", "speaker"}, nullptr, true, Sound::Speaker, ""},
      {{"--sound=device"}, "off", true, Sound::Device, ""},
      {{"--sound=off", "--sound=speaker"}, nullptr, true, Sound::Speaker, ""},
      {{"--sound=loud"}, "off", false, Sound::Device, "--sound: \"loud\" is no sound"},
      {{}, "Speaker", false, Sound::Device, "WARBALON_SOUND: \"Speaker\" is no sound"},
      {{"--sound"}, nullptr, false, Sound::Device, "--sound: \"\" is no sound"},
      // What would reach the terminal as a control sequence is shown harmless.
      {{"--sound=\x1b[2J"}, nullptr, false, Sound::Device, "\"?[2J\""},
  };
  for (const Case& c : cases) {
    // The program's name takes argv[0], as in a real call. The pointers lead into c.args, which
    // outlives the call.
    std::vector<char*> argv{const_cast<char*>("warbalon")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    // Starts as something other than Device, so the rows that expect the default prove it was
    // really set.
    app::Sound sound = Sound::Off;
    std::string error;
    const bool ok = app::ChooseSound(int(argv.size()), argv.data(), c.env, sound, error);
    SCOPED_TRACE(testing::PrintToString(c.args) + " WARBALON_SOUND=" + (c.env ? c.env : "(unset)"));
    EXPECT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_EQ(sound, c.sound);
    }
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A refusal lists the valid choices whether the word came from the option or from the
    // environment.
    if (!ok) {
      EXPECT_NE(error.find("choose device (the sound card), speaker (the PC speaker) or off"),
                std::string::npos);
    }
  }
}

}  // namespace
