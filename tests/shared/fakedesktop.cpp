// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/fakedesktop.h"

#include <QCoreApplication>
#include <QTest>

OpenResult FakeDesktop::shellOpen(const QString& target)
{
    opens.append({nullptr, target});
    return nextResult;
}

Background::Ticket FakeDesktop::shellOpenFolder(QWidget* owner, const QString& path,
                                                std::function<void(OpenResult)> done)
{
    opens.append({owner, path});
    ++asked;
    return Background::answerLater<OpenResult>(nextResult, [this, done = std::move(done)](OpenResult result) {
        ++answered;
        done(result);
    });
}

bool FakeDesktop::settle()
{
    // Both counts are read afresh at each check, so a done that opens another folder (asked 2,
    // answered 1) prolongs the wait.
    const bool all = QTest::qWaitFor([this] { return answered >= asked; }, 5000);
    // A failure's message box is asked for in a turn of its own.
    QCoreApplication::sendPostedEvents();
    return all;
}

void FakeDesktop::messageBox(QWidget* owner, const QString& text) { messages.append({owner, text}); }

Desktop::Retext FakeDesktop::showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed)
{
    const qsizetype index = messages.size();
    messages.append({owner, text});
    shown.append(std::move(dismissed));
    // Holds an index, since a later append may move the entries; removing earlier messages would
    // make it point at the wrong one.
    return [this, index](const QString& changed) { messages[index].text = changed; };
}

void FakeDesktop::dismiss()
{
    // Emptied before the calls, so a box that a callback puts up joins the new list and stays
    // until the next dismiss().
    for (const std::function<void()>& dismissed : std::exchange(shown, {})) {
        // Calling an empty std::function would throw.
        if (dismissed)
            dismissed();
    }
}
