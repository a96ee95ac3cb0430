#pragma once

#include "platform/EndProgram.h"

namespace testsupport {

// Thrown by the test handler of EndProgram, caught at the test's top.
struct ProgramEnded {
    int exitCode;
};

// While alive, EndProgram throws ProgramEnded instead of ending the process.
// Never let the throw cross a Qt event loop (a modal exec()): use a death
// test for roads that end inside one.
class EndProgramCatcher {
public:
    EndProgramCatcher();
    ~EndProgramCatcher();

private:
    platform::EndProgramHandler m_previous;
};

} // namespace testsupport
