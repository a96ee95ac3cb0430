#pragma once

namespace platform {

// Called instead of ending the process, so tests can observe an ending. A
// handler must not return: it throws to the test's top or exits. If it
// returns anyway the process still ends.
using EndProgramHandler = void (*)(int exitCode);

// Returns the handler that was installed before.
EndProgramHandler setEndProgramHandler(EndProgramHandler handler);

// Ends the program at once: no window's unload or close handling runs.
[[noreturn]] void EndProgram(int exitCode = 0);

} // namespace platform
