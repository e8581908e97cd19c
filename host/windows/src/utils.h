// Helpers of the entry point: the debug console and the command line as UTF-8.
#pragma once

#include <string>
#include <vector>

// Creates a console for the process and points stdout and stderr at it.
void AttachDebugConsole();

// The command-line arguments after the program's path, as UTF-8; one entry per argument.
std::vector<std::string> CollectCommandLineArgs();

// UTF-8 of a null-terminated wide text; empty for null, empty or unconvertible input.
std::string WideToUtf8(const wchar_t* utf16_string);
