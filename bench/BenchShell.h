#pragma once
// What the benchmarks share: the application object with its menu bar, made once, for
// benchmarks that drive document windows through their menus; the objects they make
// once and keep; and the sizes they run at.
#include <memory>

class App;
class App& BenchShell();

// Keeps an object a benchmark makes once (a document window, a filled grid) for the
// ones after it; the benchmark holds only the pointer. Kept objects hold windows, so they
// must go while the Qt application still runs: bench_main releases them after the run,
// the newest first, the shell last.
void KeepToTheEnd(std::shared_ptr<void> object);
template <class T>
T* Kept(std::shared_ptr<T> object) {
  T* kept = object.get();
  KeepToTheEnd(std::move(object));
  return kept;
}
void ReleaseKept();

// A number of rows: `full` as the figures are meant, or a small part of it when the
// environment variable ZELVO_BENCH_QUICK is set, for one quick pass that shows every
// benchmark still runs.
int BenchRows(int full);
