#pragma once
// Brings the program up: the file-type table, the application object with its menu
// bar, handlers and default window, then the event loop. A launch while the program
// already runs hands its documents over and ends. Returns the exit code.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class App;
namespace fw { class SingleInstance; }

int RunApplication(int argc, char** argv);
// The same with the instance that meets later launches made by the caller, who keeps it
// (and the lock it holds) until the program has ended, after the run returns.
int RunApplication(int argc, char** argv, fw::SingleInstance& instance);

// The start-up routine without the event loop: file types, the application object
// (made the current application), its menu bar, its handlers and the default window,
// which waits for the start's own documents when it has some.
std::unique_ptr<class App> StartApplication(bool documentsToCome = false);

// Makes the program the running one: later launches' documents open one at a time, in
// the order the launches came, and a launch made while they open is answered between
// two of them; a launch naming none brings the front window up. Returns what takes the
// program's own launch's documents (none too) once it is open: they open the same way,
// ahead of any later launch's, and nothing opens before. Nothing when the socket
// cannot be made.
using DocumentOpener = std::function<void(const std::vector<std::string>&)>;
DocumentOpener ListenForLaunches(fw::SingleInstance& instance, class App& app);

// Closes and drops every document window and the debug console. The toolkit they draw
// with ends when main returns, before the globals that hold them are destroyed, so a
// program calls this at its end while the toolkit still runs.
void ReleaseWindows();
