// The speakers' writer threads: started detached, with every signal left to the main thread,
// and asking the scheduler to run them the moment a tone is due, however busy the machine.
#pragma once

#include <functional>

namespace platform {

// The thread gets no signal: a stop and its continue handled on two threads would take the
// terminal back twice.
void StartWriterThread(std::function<void()> body);
// Called on the writer thread: real-time scheduling where the user may have it, else the
// shortest time slice the scheduler grants, so that a wake-up preempts a busy core at once.
void PrioritiseSoundWriter();

}  // namespace platform
