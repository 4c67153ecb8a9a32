#pragma once
// SIGTERM, SIGINT and SIGHUP end the player as if its window were closed: the event loops
// return and every destructor runs, so the screen saver's parameters and the settings are
// put back as at a normal exit. The handler only writes to a pipe; the user-interface
// thread reads it.

// Call once, after the QCoreApplication exists.
void QuitOnTerminationSignals();
