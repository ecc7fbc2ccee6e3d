#pragma once
// Brings the program up: the file-type table, the application object, its menu bar,
// and the event loop. Returns the exit code.
int RunApplication(int argc, char** argv);
