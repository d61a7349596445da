// SPDX-License-Identifier: GPL-3.0-or-later
// Saves through the real settings store in an endless loop and reports each save
// that has returned, one line per save, so a test can kill it at any moment.
//   savedriver <config folder> <run number>
#include "savesequence.h"
#include "settings/inisettingsstore.h"
#include "settings/keylayout.h"

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

namespace
{
void report(const QByteArray& line)
{
    // Straight to the pipe: nothing may wait in a buffer when the kill comes.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.constData(), size_t(line.size()));
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    const int run = QByteArray(argv[2]).toInt();
    const QString application = KeyLayout::application();
    report("ready\n");
    for (int index = 0;; ++index) {
        const SaveSequence::Step step = SaveSequence::step(run, index);
        if (!store.save(application, step.section, step.key, step.value))
            return 3;
        report(QByteArray::number(index) + '\n');
    }
}
