/*
 * Ends the process through std::_Exit after offering the exit code to an atomically swapped
 * handler; stdio is flushed first, as _Exit need not.
 */
#include "platform/EndProgram.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<EndProgramHandler> g_handler{nullptr};
}

EndProgramHandler setEndProgramHandler(EndProgramHandler handler)
{
    return g_handler.exchange(handler);
}

void EndProgram(int exitCode)
{
    if (EndProgramHandler handler = g_handler.load())
        handler(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace platform
