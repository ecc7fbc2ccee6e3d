#pragma once
// The application object with its menu bar, made once, for benchmarks that drive
// document windows through their menus.
class App;
class App& BenchShell();
