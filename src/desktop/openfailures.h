// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class Desktop;
class QWidget;

// The one message box that says a folder could not be opened: "Error executing
// command.", owned by the program's window. It does not wait for the user, and
// while it is up, further failures are told in it rather than in a box each:
// with more than one folder it says how many could not be opened. Once it is
// dismissed, the next failure has a box of its own again.
class OpenFailures : public QObject
{
    Q_OBJECT

public:
    OpenFailures(Desktop& desktop, QWidget* window, QObject* parent = nullptr);

    // The folder of path could not be opened.
    void add(const QString& path);

private:
    QString text() const;

    Desktop& m_desktop;
    QPointer<QWidget> m_window;
    QSet<QString> m_failed; // told in the box that is up
    std::function<void(const QString&)> m_retext;
};
