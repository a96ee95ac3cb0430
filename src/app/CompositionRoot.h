#pragma once

// Hands every interface of the program its implementation: the foundation's
// windows, the Facebook client the start-up makes, and the main window's
// roles for the Facebook client. Called once, before Main.
void installProgramParts();

// The Facebook client the start-up made last, as itself; nullptr before.
class clsFacebook;
clsFacebook *programFacebookClient();
