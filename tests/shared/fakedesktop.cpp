// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/fakedesktop.h"

int FakeDesktop::shellOpen(QWidget* owner, const QString& verb, const QString& target)
{
    opens.append({owner, verb, target});
    return nextResult;
}

DiskLook::Ticket FakeDesktop::shellOpenFolder(QWidget* owner, const QString& path, std::function<void(int)> done)
{
    opens.append({owner, QStringLiteral("open"), path});
    return DiskLook::answerLater<int>(nextResult, std::move(done));
}

void FakeDesktop::messageBox(QWidget* owner, const QString& text) { messages.append({owner, text}); }
