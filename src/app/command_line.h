// The options every edition answers without a screen: --help and --version; and the choice
// of sound, which each edition's main acts on before the screen is touched.
#pragma once

#include <string>

namespace app {

// The exit code once an option was answered (0, or 1 when the output could not be written),
// or -1 when the program is to run. printUsage prints the edition's own usage text.
int AnswerOptions(int argc, char** argv, void (*printUsage)());

// Where the tones go: the sound card, the PC speaker, or nowhere (every tone keeps its length).
enum class Sound { Device, Speaker, Off };

// --sound=WORD (or --sound WORD), else the environment's WARBALON_SOUND (env, may be null),
// else the sound device. False, with a message for the user, for a word that is none of them.
bool ChooseSound(int argc, char** argv, const char* env, Sound& sound, std::string& error);
// The same from this process's own environment; a refusal is said on standard error.
bool ChooseSound(int argc, char** argv, Sound& sound);

}  // namespace app
