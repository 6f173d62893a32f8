// The private modes of a terminal that keeps them as xterm, urxvt and mlterm do: DECSET and
// DECRST, and XTSAVE and XTRESTORE, which save and put back each named mode by itself.
// libvterm and st ignore the last two, so a test of what comes back needs this model.
#pragma once

#include <map>
#include <string>

class ModeModel {
 public:
  // The modes as the user had them before the program started.
  explicit ModeModel(std::map<int, bool> modes) : modes_(std::move(modes)) {}

  // Everything the program wrote, in order.
  void feed(const std::string& bytes) {
    for (size_t i = 0; i + 2 < bytes.size(); ++i) {
      if (bytes[i] != '\x1b' || bytes[i + 1] != '[' || bytes[i + 2] != '?') continue;
      size_t j = i + 3;
      std::string params;
      while (j < bytes.size() && (isdigit(uint8_t(bytes[j])) || bytes[j] == ';'))
        params += bytes[j++];
      if (j >= bytes.size()) break;
      char f = bytes[j];
      if (f != 'h' && f != 'l' && f != 's' && f != 'r') continue;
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
    if (f == 'r' && saved_.count(mode)) modes_[mode] = saved_[mode];
  }
  std::map<int, bool> modes_, saved_;
};
