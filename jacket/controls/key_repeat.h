#pragma once
// The desktop's keyboard auto-repeat: how long a key is held before it repeats, and the
// time between repeats. Held auto-repeat buttons follow the same rhythm.

struct KeyRepeatTiming {
    int delayMs = 500;
    int intervalMs = 33;
};

// Read from the window system at the moment of use; when it cannot say, the rhythm of
// the application's style hints (500 ms delay, the hinted rate).
KeyRepeatTiming DesktopKeyRepeat();
