#pragma once
// The program itself, started as a user starts it: a process of its own, from beside
// the test binary, in a home of its own (its preferences, its state and the folder where
// its launches meet) under a test's folder. Whatever the test's outcome, it is not left
// running.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <string>

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/RealDisplay.h"

namespace zelvotest {

class ProgramProcess {
 public:
  explicit ProgramProcess(const std::string& home) : home_(home) {
    for (const char* sub : {"", "/config", "/data", "/state", "/runtime", "/tmp"}) mkdir((home + sub).c_str(), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString root = QString::fromStdString(home);
    environment.insert("HOME", root);
    environment.insert("XDG_CONFIG_HOME", root + "/config");
    environment.insert("XDG_DATA_HOME", root + "/data");
    environment.insert("XDG_STATE_HOME", root + "/state");
    environment.insert("XDG_RUNTIME_DIR", root + "/runtime");
    environment.insert("TMPDIR", root + "/tmp");
    // A launcher's id stays with the launch it was made for.
    environment.remove("DESKTOP_STARTUP_ID");
    environment.remove("XDG_ACTIVATION_TOKEN");
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  }
  ~ProgramProcess() { End(); }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Where its launches meet the running program (XDG_RUNTIME_DIR).
  std::string RuntimeFolder() const { return home_ + "/runtime"; }
  void Set(const QString& name, const QString& value) {
    QProcessEnvironment environment = process_.processEnvironment();
    environment.insert(name, value);
    process_.setProcessEnvironment(environment);
  }

  testing::AssertionResult Start(const QStringList& arguments) {
    process_.start(QCoreApplication::applicationDirPath() + "/zelvo", arguments);
    if (process_.waitForStarted(kRealStepMs)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the program did not start: " << process_.errorString().toStdString();
  }
  // Starts it as a shell that goes on to run it, as a shell a terminal started runs a
  // command with exec: the process begins with the shell. `script` ends with
  // `exec "$0" "$@"` and may read what Write sends it first.
  testing::AssertionResult StartThrough(const QString& script, const QStringList& arguments) {
    process_.start("/bin/sh", QStringList{"-c", script, QCoreApplication::applicationDirPath() + "/zelvo"} + arguments);
    if (process_.waitForStarted(kRealStepMs)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the shell did not start: " << process_.errorString().toStdString();
  }
  void Write(const QByteArray& bytes) {
    process_.write(bytes);
    process_.waitForBytesWritten(kRealStepMs);
  }
  bool Running() const { return process_.state() != QProcess::NotRunning; }
  // Holds it still, as a busy machine does a program starting, and lets it go on.
  void Stop() { kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }
  void Continue() { kill(static_cast<pid_t>(process_.processId()), SIGCONT); }
  qint64 Pid() const { return process_.processId(); }

  // Waits for it to end by itself, the event loop running.
  testing::AssertionResult Ended(int withinMs = kRealStepMs) {
    if (QTest::qWaitFor([&] { return !Running(); }, withinMs)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the program still runs after " << withinMs << " ms";
  }
  int ExitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }

  // Ends it as a session's end does, and failing that for good.
  void End() {
    if (!Running()) return;
    Continue();
    kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

 private:
  std::string home_;
  QProcess process_;
};

// The X id of a window shown on the display whose title is exactly `title`, once one
// is; 0 when none comes within the step's time.
inline unsigned long ShownWindowTitled(const QString& title, int withinMs = kRealStepMs) {
  unsigned long id = 0;
  (void)QTest::qWaitFor(
      [&] {
        const QString found =
            ToolOutput("xdotool", {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"});
        id = found.section('\n', 0, 0).trimmed().toULong();
        return id != 0;
      },
      withinMs);
  return id;
}

}  // namespace zelvotest
