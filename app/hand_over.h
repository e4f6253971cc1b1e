// Links from outside reach the organizer through its command line. A second start for a data folder
// whose organizer runs hands its arguments to that window (WM_COPYDATA) and ends; the window takes
// them only from a program of the same user on the same desktop, and checks them as it checks its
// own.
#pragma once

#include <windows.h>

#include <vector>

#include "util/text.h"

namespace lc {

// Marks the data of WM_COPYDATA as a hand-over ("LCAD").
constexpr ULONG_PTR kHandOverTag = 0x4441434C;

// The arguments after the program's path, split as the system splits a command line.
std::vector<Text> CommandLineArguments();
// The file name of the program that started this process ("firefox.exe"), empty when unknown.
Text ParentProgramName();
// The file name of the program of a process, empty when unknown.
Text ProgramNameOf(DWORD processId);

// Sends the arguments, with the name of the program that gave them, to the running organizer's
// window, letting it come to the front. False when the window did not take them.
bool HandOver(HWND running, HWND from, TextView sender, const std::vector<Text>& arguments);

// What a hand-over brought, when it comes from a program of the same user on the same desktop and
// is well-formed; the sender named is the program that started the second start when that start
// is this program, else the program that sent the data.
bool ReadHandOver(WPARAM wp, LPARAM lp, Text& sender, std::vector<Text>& arguments);

}  // namespace lc
