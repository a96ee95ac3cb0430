/*
 * Swaps EndProgram's handler for one that throws, and puts the previous handler back on
 * destruction.
 */
#include "support/EndProgramCatcher.h"

namespace testsupport {

namespace {
void throwEnded(int exitCode)
{
    throw ProgramEnded{exitCode};
}
} // namespace

EndProgramCatcher::EndProgramCatcher()
    : m_previous(platform::setEndProgramHandler(&throwEnded))
{
}

EndProgramCatcher::~EndProgramCatcher()
{
    platform::setEndProgramHandler(m_previous);
}

} // namespace testsupport
