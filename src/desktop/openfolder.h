// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Desktop;
class QWidget;

// The open request of a folder preset: the path goes to the shell unchanged
// (no trimming, no test that it exists) with the verb "open"; a failure shows
// "Error executing command." and nothing else happens.
void openFolder(Desktop& desktop, QWidget* owner, const QString& path);
