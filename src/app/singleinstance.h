// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QSocketNotifier;

// One program per user. The first launch takes a lock file in the user's private
// runtime folder and listens on a local socket beside it (only the user can reach
// it); a later launch finds the lock taken and asks the first one, through that
// socket, to come forward. A lock left behind by a crashed program is taken over.
// The socket is a plain AF_UNIX stream socket watched on the event loop, so the
// program needs nothing beyond Qt Core for it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        First,       // this is the one program; activationRequested() reports later launches
        ToldFirst,   // another program runs and was asked to come forward
        FirstSilent, // another program holds the lock but did not answer
        Unguarded,   // the lock cannot be made at all (the folder is not usable)
    };

    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder ($XDG_RUNTIME_DIR), or a private folder of the
    // user's own (mode 0700) under the temporary folder when there is none.
    static QString defaultFolder();

    QString lockPath() const;
    QString socketPath() const;

    Outcome start(int answerTimeoutMs = 5000);

Q_SIGNALS:
    void activationRequested();

private:
    void listen();
    void acceptPending();
    void serve(int clientFd);
    Outcome tellFirst(int answerTimeoutMs);

    QString m_folder;
    QLockFile m_lock;
    int m_listenFd = -1;
    QSocketNotifier* m_listener = nullptr;
};
