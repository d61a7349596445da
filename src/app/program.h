// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commandline.h"

#include <QString>

class SingleInstance;

// The launch and the program are one process in two parts. The launch (main.cpp)
// links Qt Core only: it reads the command line, hands a later launch's request
// over to the running program and ends, having loaded nothing of the display.
// When it is the program, it loads the rest, the module vantrel-program.so, and
// calls its one entry point with what it has made: the instance that holds the
// lock and listens for later launches stays the launch's, as does every other
// part of the Qt-Core-only libraries, which the module takes from the
// executable rather than carrying copies of its own.
struct ProgramStart
{
    int argc;
    char** argv;
    const Command& command;
    SingleInstance& instance;
    // Puts a line on standard error for a person at a terminal.
    void (*say)(const QString& text);
};

// The name of the entry point, and its type.
#define VANTREL_PROGRAM_ENTRY "vantrelProgramMain"
extern "C" int vantrelProgramMain(const ProgramStart& start);
using ProgramEntry = decltype(&vantrelProgramMain);
