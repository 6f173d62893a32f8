// The private modes of a terminal: DECSET and DECRST, the keypad's ESC = and ESC > (mode 66),
// and XTSAVE and XTRESTORE as each kind of terminal keeps them: xterm puts a mode back only
// once, VTE saves only what a sequence of one mode names, and konsole, st, tmux and screen
// have none. libvterm ignores the last two, so a test of what comes back needs this model.
#pragma once

#include <map>
#include <string>

class ModeModel {
 public:
  enum class Saves { EachMode, RestoresOnce, OneModeOnly, None };

  // The modes as the user had them before the program started.
  explicit ModeModel(std::map<int, bool> modes, Saves saves = Saves::EachMode)
      : modes_(std::move(modes)), saves_(saves) {}

  // Everything the program wrote, in order.
  void feed(const std::string& bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
      if (bytes[i] == '\x1b' && (bytes[i + 1] == '=' || bytes[i + 1] == '>')) {
        modes_[66] = bytes[i + 1] == '=';
        continue;
      }
      if (i + 2 >= bytes.size()) break;
      if (bytes[i] != '\x1b' || bytes[i + 1] != '[' || bytes[i + 2] != '?') continue;
      size_t j = i + 3;
      std::string params;
      while (j < bytes.size() && (isdigit(uint8_t(bytes[j])) || bytes[j] == ';'))
        params += bytes[j++];
      if (j >= bytes.size()) break;
      char f = bytes[j];
      if (f != 'h' && f != 'l' && f != 's' && f != 'r') continue;
      bool many = params.find(';') != std::string::npos;
      if ((f == 's' || f == 'r') &&
          (saves_ == Saves::None || (many && saves_ == Saves::OneModeOnly)))
        continue;
      for (size_t at = 0; at <= params.size();) {
        size_t end = params.find(';', at);
        if (end == std::string::npos) end = params.size();
        if (end > at) apply(std::stoi(params.substr(at, end - at)), f);
        at = end + 1;
      }
      i = j;
    }
  }
  bool on(int mode) const {
    auto it = modes_.find(mode);
    return it != modes_.end() && it->second;
  }
  const std::map<int, bool>& modes() const { return modes_; }

 private:
  void apply(int mode, char f) {
    if (f == 'h' || f == 'l') modes_[mode] = f == 'h';
    if (f == 's') saved_[mode] = on(mode);
    if (f == 'r' && saved_.count(mode)) {
      modes_[mode] = saved_[mode];
      if (saves_ == Saves::RestoresOnce) saved_.erase(mode);
    }
  }
  std::map<int, bool> modes_, saved_;
  Saves saves_;
};
