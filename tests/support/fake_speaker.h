// A speaker that records every change, for tests.
#pragma once

#include <functional>
#include <vector>

#include "platform/speaker.h"

namespace platform {

class FakeSpeaker : public Speaker {
 public:
  struct Change {
    unsigned hz;  // 0 for a stop
    int64_t atUs;
    bool operator==(const Change&) const = default;
  };
  void start(unsigned hz, int64_t atUs) override { record({hz, atUs}); }
  void stop(int64_t atUs) override { record({0, atUs}); }
  void beginRun(int64_t atUs) override { runs.push_back({1, atUs}); }
  void endRun(int64_t atUs) override { runs.push_back({0, atUs}); }
  std::vector<Change> changes;
  std::vector<Change> runs;  // 1 begun, 0 ended
  // Told of each change as it is handed over (to see when that was).
  std::function<void(const Change&)> onChange;

 private:
  void record(const Change& c) {
    changes.push_back(c);
    if (onChange) onChange(c);
  }
};

}  // namespace platform
