// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// The one way the tests act on a window that their next step opens and waits
// on: a modal dialog's exec() or a popup menu's exec() does not return while the
// window is open, so the test says beforehand what to do with it. Once the step
// has run, the returned record tells whether the window came up, and its name.
struct Opened
{
    bool seen = false;
    QString name; // the window's object name
};

namespace WhenOpen
{
inline constexpr int PollMs = 10;
inline constexpr int Tries = 100; // one second

// Looks for the window every PollMs until it comes or the tries run out, then
// records it and hands it to act. The watch ends as soon as the test lets go of
// its record, so a watch left over from one test never takes the next test's window.
template <typename W> struct Poll
{
    std::function<W*()> find;
    std::function<void(W*)> act;
    std::weak_ptr<Opened> opened;

    void operator()(int triesLeft) const
    {
        const std::shared_ptr<Opened> record = opened.lock();
        if (!record)
            return;
        if (W* window = find()) {
            record->seen = true;
            record->name = window->objectName();
            act(window);
        } else if (triesLeft > 0) {
            QTimer::singleShot(PollMs, [again = *this, triesLeft] { again(triesLeft - 1); });
        }
    }
};

template <typename W> [[nodiscard]] std::shared_ptr<Opened> poll(std::function<W*()> find, std::function<void(W*)> act)
{
    auto record = std::make_shared<Opened>();
    Poll<W> first{std::move(find), std::move(act), record};
    QTimer::singleShot(0, [first] { first(Tries); });
    return record;
}
} // namespace WhenOpen

// Hands the modal dialog to act, then cancels it if act left it open.
[[nodiscard]] inline std::shared_ptr<Opened> whenModal(std::function<void(QDialog*)> act)
{
    return WhenOpen::poll<QDialog>([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); },
                                   [act = std::move(act)](QDialog* dialog) {
                                       const QPointer<QDialog> open(dialog);
                                       act(dialog);
                                       if (open && open->isVisible())
                                           open->reject();
                                   });
}

// Hands the popup menu to act, which chooses an entry or closes it. A menu that
// act left open is closed two seconds later, so a broken step fails its test
// instead of hanging it.
[[nodiscard]] inline std::shared_ptr<Opened> whenPopup(std::function<void(QMenu*)> act)
{
    return WhenOpen::poll<QMenu>([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                                 [act = std::move(act)](QMenu* menu) {
                                     act(menu);
                                     QTimer::singleShot(2000, menu, [] {
                                         while (QWidget* open = QApplication::activePopupWidget())
                                             open->close();
                                     });
                                 });
}

// Chooses an entry of an open menu from the keyboard.
inline void chooseEntry(QMenu* menu, const QString& entry)
{
    menu->setActiveAction(menu->findChild<QAction*>(entry));
    QTest::keyClick(menu, Qt::Key_Return);
}
