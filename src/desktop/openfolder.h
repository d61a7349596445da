// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Desktop;
class QWidget;

// The open request of a folder preset: the path goes to the shell's folder open
// unchanged (no trimming), so that only a folder is ever opened; a failure (not
// a folder, or no answer from its disk in time) shows "Error executing command."
// and nothing else happens.
void openFolder(Desktop& desktop, QWidget* owner, const QString& path);
