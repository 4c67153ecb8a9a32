#pragma once
// The panel's accelerator table: keys that become commands before any other handling
// of the key. A key matches an entry only with exactly the entry's modifiers (the keypad
// flag aside).

#include <QKeyEvent>
#include <Qt>
#include <span>

struct Accelerator {
    int key;  // Qt::Key
    Qt::KeyboardModifiers modifiers;
    int command;
};

// Every entry of the table.
std::span<const Accelerator> AcceleratorTable();

// The command of a key with its modifiers; 0 when the table has none.
int AcceleratorCommand(int key, Qt::KeyboardModifiers modifiers);
inline int AcceleratorCommand(const QKeyEvent& event) {
    return AcceleratorCommand(event.key(), event.modifiers());
}
