#pragma once
// Each test process gets folders of its own for settings and runtime files, so tests
// never touch the user's settings and never see each other's.

#include <QString>

namespace test_env {

// Called once by the test mains before anything reads a setting.
void SetUpIsolatedFolders();

// The source and build trees, from the environment CTest gives the tests.
QString SourceDir();
QString BinaryDir();
// The player executable of this build.
QString PlayerExecutable();
// The settings file of this test process.
QString SettingsFile();
// Removes every setting of this test process.
void ClearSettings();

}  // namespace test_env

#include <QString>
#include <ostream>

// Readable Qt values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
