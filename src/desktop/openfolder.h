// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/openfailures.h"
#include "system/background.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class Desktop;
enum class OpenResult;
class QWidget;

// The one way a folder preset is opened, whoever asks: its button, the tray
// menu, the quick-open window, a later launch's request or a desktop search.
// The path goes to the shell's folder open unchanged (no trimming), so that only
// a folder is ever opened; a failure (not a folder) is told in the program's one
// error box (OpenFailures), and nothing else happens.
//
// Whether the path is a folder is asked of its disk, which may take its time (a
// disk spinning up, a network share mounting on first use): the folder opens
// when the disk answers, however long that takes, and meanwhile everything goes
// on as usual; after a short moment a busy cursor shows that it is pending.
//
// Each asker (a window, the tray menu, each request from outside) has one open
// pending at a time: a later one gives up the one before, as giveUp() does (the
// Escape key), and so does the asker's going away; a given-up open is never
// answered. Askers of the same path join: one disk job and one open by
// the shell, whose answer every one of them gets.
class FolderOpen : public QObject
{
    Q_OBJECT

public:
    // How long an open may be pending before a busy cursor shows it.
    static constexpr int BusyCursorDelayMs = 250;

    enum class Outcome
    {
        Opened,   // the shell took the folder (OpenResult::Opened)
        Failed,   // not a folder, or the shell would not open it (any other OpenResult)
        NoFolder, // no path was set
    };
    using Done = std::function<void(Outcome)>;

    // window: the program's window, which owns the error box.
    FolderOpen(Desktop& desktop, QWidget* window, QObject* parent = nullptr);
    ~FolderOpen() override;

    // An open asked for from a window or a menu of the program, which shows the
    // busy cursor; a failure is always told in the box.
    void open(QWidget* asker, const QString& path, Done done = {});
    // An open asked for from outside the windows: the program's window shows the
    // busy cursor, and a failure is told in the box only while the window is on
    // the screen (the asker says it where it was asked), or always with
    // boxWhileHidden (an asker that has nowhere to say it).
    void openFromOutside(QObject* asker, const QString& path, Done done, bool boxWhileHidden = false);

    // What a failed open says, in the box and wherever else it is told.
    static QString errorText();

    void giveUp(const QObject* asker);
    bool isPending(const QObject* asker) const { return m_requests.count(asker) != 0; }
    // Opens that have not been answered, of every asker.
    int pending() const { return int(m_requests.size()); }

private:
    struct Request;

    void start(QObject* asker, QWidget* busyOn, bool boxWhileHidden, const QString& path, Done done);
    void answered(const QString& path, OpenResult result);
    std::unique_ptr<Request> take(const QObject* asker);
    void showBusy(QWidget* widget);
    void forgetJobIfUnwanted(const QString& path);

    Desktop& m_desktop;
    QPointer<QWidget> m_window;
    OpenFailures m_failures;
    std::map<const QObject*, std::unique_ptr<Request>> m_requests;
    std::map<QString, Background::Ticket> m_jobs; // one per path asked for
};
