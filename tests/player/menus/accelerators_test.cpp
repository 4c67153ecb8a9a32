/*
 * Checks the lookup from a key with its modifiers to a menu command. AcceleratorCommand is asked
 * about each entry of a table written out by hand, then about keypad and Break variants, and last
 * about combinations that must give 0, the answer for no command. The table holds plain numbers
 * instead of the cmd names, so a changed command id shows up as a failure.
 */
#include "player/menus/accelerators.h"
#include "player/menus/command_ids.h"

#include <gtest/gtest.h>
#include <QKeySequence>

namespace {

// A command of 0 means that the combination must not be found.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int command;
};

// Gives the combination as readable text for failure messages, such as Ctrl+P for Key_P with
// ControlModifier.
std::string Name(const KeyCase& c) {
    return QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toStdString();
}

// The whole table as a user types it.
const KeyCase kTable[] = {
    {Qt::Key_1, Qt::ControlModifier, 32791},     {Qt::Key_2, Qt::ControlModifier, 32792},
    {Qt::Key_3, Qt::ControlModifier, 32793},     {Qt::Key_4, Qt::ControlModifier, 32794},
    {Qt::Key_5, Qt::ControlModifier, 32790},     {Qt::Key_A, Qt::ControlModifier, 1005},
    {Qt::Key_C, Qt::ControlModifier, 32803},     {Qt::Key_D, Qt::ControlModifier, 32817},
    {Qt::Key_E, Qt::ControlModifier, 1029},      {Qt::Key_F, Qt::ControlModifier, 1020},
    {Qt::Key_H, Qt::ControlModifier, 1026},      {Qt::Key_J, Qt::ControlModifier, 32799},
    {Qt::Key_L, Qt::ControlModifier, 1006},      {Qt::Key_M, Qt::ControlModifier, 1156},
    {Qt::Key_O, Qt::ControlModifier, 1006},      {Qt::Key_P, Qt::ControlModifier, 1016},
    {Qt::Key_R, Qt::ControlModifier, 1018},      {Qt::Key_S, Qt::ControlModifier, 1017},
    {Qt::Key_T, Qt::ControlModifier, 32795},     {Qt::Key_U, Qt::ControlModifier, 1022},
    {Qt::Key_V, Qt::ControlModifier, 1023},      {Qt::Key_W, Qt::ControlModifier, 1024},
    {Qt::Key_Pause, Qt::ControlModifier, 1028},  {Qt::Key_F3, Qt::ControlModifier, 32770},
    {Qt::Key_PageUp, Qt::ControlModifier, 1149}, {Qt::Key_PageDown, Qt::ControlModifier, 1150},
    {Qt::Key_Right, Qt::ControlModifier, 1158},  {Qt::Key_Up, Qt::NoModifier, 1004},
    {Qt::Key_Down, Qt::NoModifier, 1001},        {Qt::Key_Left, Qt::NoModifier, 1002},
    {Qt::Key_Right, Qt::NoModifier, 1003},       {Qt::Key_Return, Qt::NoModifier, 1000},
    {Qt::Key_Return, Qt::ControlModifier, 1000}, {Qt::Key_Return, Qt::AltModifier, 1027},
};

// Several keys may share a command, as Return and Ctrl+Return both give 1000, but Alt+Return is a
// separate entry with 1027.
TEST(Accelerators, everyEntryOfTheTableGivesItsCommand) {
    for (const KeyCase& c : kTable)
        EXPECT_EQ(AcceleratorCommand(c.key, c.modifiers), c.command) << Name(c);
}

// Qt reports the keypad's Enter as Key_Enter and not Key_Return, and adds KeypadModifier to keys
// from the keypad. The lookup has to fold both away before it compares, or these keys would match
// nothing. Key_Cancel stands in for Key_Pause in the same way.
TEST(Accelerators, theKeypadsKeysAndBreakCountAsTheirMainKeys) {
    EXPECT_EQ(AcceleratorCommand(Qt::Key_Enter, Qt::KeypadModifier), cmd::kDvdSelect);
    EXPECT_EQ(AcceleratorCommand(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier),
              cmd::kProperties);
    EXPECT_EQ(AcceleratorCommand(Qt::Key_Up, Qt::KeypadModifier), cmd::kDvdUp);
    EXPECT_EQ(AcceleratorCommand(Qt::Key_Cancel, Qt::ControlModifier), cmd::kPause);
}

// An additional modifier spoils the match just as a missing one does: Ctrl+P gives 1016, but P
// alone, Alt+P and Ctrl+Shift+P give 0.
TEST(Accelerators, aKeyMatchesOnlyWithExactlyItsModifiers) {
    const KeyCase none[] = {
        {Qt::Key_P, Qt::NoModifier, 0},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_P, Qt::AltModifier, 0},
        {Qt::Key_Up, Qt::ShiftModifier, 0},
        {Qt::Key_Left, Qt::ControlModifier, 0},  // only Seek Forward has a key
        {Qt::Key_F3, Qt::NoModifier, 0},
        {Qt::Key_Return, Qt::ShiftModifier, 0},
        {Qt::Key_G, Qt::ControlModifier, 0},
        {Qt::Key_Escape, Qt::NoModifier, 0},
    };
    for (const KeyCase& c : none) EXPECT_EQ(AcceleratorCommand(c.key, c.modifiers), 0) << Name(c);
}

// Ctrl+O shares command 1006 with Ctrl+L, so the file dialog is reached by Ctrl+F3, command 32770.
TEST(Accelerators, ctrlOOpensTheSubtitlePopupAndCtrlF3TheFileDialog) {
    EXPECT_EQ(AcceleratorCommand(Qt::Key_O, Qt::ControlModifier), cmd::kSubtitlePopup);
    EXPECT_EQ(AcceleratorCommand(Qt::Key_F3, Qt::ControlModifier), cmd::kOpenFile);
}

}  // namespace
