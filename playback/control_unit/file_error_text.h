#pragma once
// The framework's standard report of a file error: a sentence naming the file and the
// cause, as the user sees it when a file cannot be created or written.

#include <QString>

// `errorNumber` is the errno value of the failed call; `path` is named in the text.
QString FileErrorText(const QString& path, int errorNumber);
