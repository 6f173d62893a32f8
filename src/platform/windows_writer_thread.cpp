#include <windows.h>

#include <thread>

#include "platform/writer_thread.h"

namespace platform {

void StartWriterThread(std::function<void()> body) { std::thread(std::move(body)).detach(); }

// Above every ordinary thread, as the sound stack's own threads run.
void PrioritiseSoundWriter() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

}  // namespace platform
