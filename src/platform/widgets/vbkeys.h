#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

// The key codes the forms were written against (vbKeyReturn = 13, vbKeyUp = 38 ...).
namespace vbkey {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
} // namespace vbkey

// The code of a key press (KeyDown's KeyCode); 0 for keys without one.
int vbKeyCode(const QKeyEvent& event);
// The Shift argument of KeyDown: 1 Shift, 2 Ctrl, 4 Alt, added up.
int vbShift(Qt::KeyboardModifiers modifiers);
// The character of a key press (KeyPress's KeyAscii): Enter 13, Backspace 8, Esc 27, else the
// typed character's code; 0 when the press types nothing.
int vbKeyAscii(const QKeyEvent& event);

} // namespace platform
