// Keeps callbacks from entering the interpreter on a thread other than the
// GUI thread. The GUI thread owns a hidden message-only window; a callback
// that arrives on another thread is sent to that window and runs on the GUI
// thread while the calling thread waits for its result. Without that window
// the callback is refused: a logged error line and the result 0.
#pragma once
#include <cstdint>

// Makes the calling thread the GUI thread and creates its hand-over window;
// nothing happens when the window exists. False when it cannot be created.
bool InitCallbackHandover();
// Destroys the hand-over window (on the GUI thread); callbacks from other
// threads are refused from then on.
void CloseCallbackHandover();
// True on the GUI thread, and on every thread before InitCallbackHandover
// was called (then no procedure can be bound yet).
bool OnCallbackGuiThread();
// Runs DispatchCallback(set, argc, args) on the GUI thread and returns its
// result; refuses (0) when there is no hand-over window or the GUI thread
// does not take the message.
int64_t HandOverCallback(int set, int argc, const int64_t* args) noexcept;
