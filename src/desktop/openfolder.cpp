// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfolder.h"

#include "desktop/desktop.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

struct FolderOpen::Request
{
    QString path;
    QPointer<QWidget> busyOn; // the asker itself, or the program's window
    bool boxWhileHidden = true;
    Done done;
    QTimer busyDelay;
    bool busyShown = false;
    // The link to the asker's destroyed signal. It is cut when the request ends, or it would later
    // act on a newer request of the same asker.
    QMetaObject::Connection gone;
};

FolderOpen::FolderOpen(Desktop& desktop, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_window(window)
    , m_failures(desktop, window)
{
}

FolderOpen::~FolderOpen()
{
    // Qt itself would cut these connections only in ~QObject, when the m_requests their lambda
    // uses is already destroyed.
    for (auto& [asker, request] : m_requests)
        disconnect(request->gone);
}

QString FolderOpen::errorText() { return tr("Error executing command."); }

void FolderOpen::open(QWidget* asker, const QString& path, Done done)
{
    start(asker, asker, true, path, std::move(done));
}

void FolderOpen::openFromOutside(QObject* asker, const QString& path, Done done, bool boxWhileHidden)
{
    start(asker, m_window, boxWhileHidden, path, std::move(done));
}

void FolderOpen::start(QObject* asker, QWidget* busyOn, bool boxWhileHidden, const QString& path, Done done)
{
    giveUp(asker); // a later choice gives the earlier one up
    auto request = std::make_unique<Request>();
    request->path = path;
    request->busyOn = busyOn;
    request->boxWhileHidden = boxWhileHidden;
    request->done = std::move(done);
    request->busyDelay.setSingleShot(true);
    request->busyDelay.setInterval(BusyCursorDelayMs);
    connect(&request->busyDelay, &QTimer::timeout, this, [this, request = request.get()] {
        // Set before the call, since showBusy() counts only requests marked as shown.
        request->busyShown = true;
        showBusy(request->busyOn);
    });
    request->busyDelay.start();
    // An asker that goes gives its open up; a widget asker is no widget any more
    // by then, and its cursor is left alone.
    request->gone = connect(asker, &QObject::destroyed, this, [this, asker] {
        if (std::unique_ptr<Request> request = take(asker)) {
            if (request->busyOn.data() != asker)
                showBusy(request->busyOn);
            forgetJobIfUnwanted(request->path);
        }
    });
    m_requests[asker] = std::move(request);

    // A second asker of a path finds its job here and just waits for the same answer. When an
    // asker repeats its own path, giveUp() above has already dropped the job unless another asker
    // shares it, so the disk is asked afresh. The answer never comes within shellOpenFolder, so
    // the ticket is stored before answered() erases it.
    if (m_jobs.count(path) == 0)
        m_jobs[path] =
            m_desktop.shellOpenFolder(m_window, path, [this, path](OpenResult result) { answered(path, result); });
}

void FolderOpen::giveUp(const QObject* asker)
{
    // Taken out of the map first: showBusy() and forgetJobIfUnwanted() look at the requests that
    // remain, and this one would still count.
    std::unique_ptr<Request> request = take(asker);
    if (!request)
        return;
    disconnect(request->gone);
    if (request->busyShown)
        showBusy(request->busyOn);
    forgetJobIfUnwanted(request->path);
}

std::unique_ptr<FolderOpen::Request> FolderOpen::take(const QObject* asker)
{
    const auto found = m_requests.find(asker);
    if (found == m_requests.end())
        return nullptr;
    std::unique_ptr<Request> request = std::move(found->second);
    m_requests.erase(found);
    request->busyDelay.stop();
    return request;
}

// Busy while any open shown on it is pending.
void FolderOpen::showBusy(QWidget* widget)
{
    if (!widget)
        return;
    // Decided from all requests on the widget, not from the one that ended. With two on the
    // program's window, pending for 400 ms and 100 ms, the end of the first clears the cursor: the
    // second has not reached its 250 ms.
    const bool busy = std::any_of(m_requests.begin(), m_requests.end(), [widget](const auto& entry) {
        return entry.second->busyOn == widget && entry.second->busyShown;
    });
    if (busy)
        widget->setCursor(Qt::BusyCursor);
    else
        widget->unsetCursor();
}

void FolderOpen::forgetJobIfUnwanted(const QString& path)
{
    for (const auto& [asker, request] : m_requests) {
        if (request->path == path)
            return;
    }
    m_jobs.erase(path); // its answer is dropped
}

void FolderOpen::answered(const QString& path, OpenResult result)
{
    // The job goes before the callbacks run, so an asker that opens the same path again from its
    // callback starts a new job instead of joining one already answered.
    m_jobs.erase(path);
    std::vector<std::unique_ptr<Request>> answeredRequests;
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (it->second->path == path) {
            answeredRequests.push_back(std::move(it->second));
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }
    const bool failed = result != OpenResult::Opened;
    // An empty path is sent to the desktop like any other and named NoFolder only once it has
    // failed.
    const Outcome outcome = !failed ? Outcome::Opened : path.isEmpty() ? Outcome::NoFolder : Outcome::Failed;
    const bool windowShown = m_window && m_window->isVisible() && !m_window->isMinimized();
    bool tell = false;
    for (const std::unique_ptr<Request>& request : answeredRequests) {
        disconnect(request->gone);
        if (request->busyShown)
            showBusy(request->busyOn);
        // One asker that wants the box is enough: with the window hidden, a tray request and a
        // search for the same path still give a single box.
        tell = tell || request->boxWhileHidden || windowShown;
    }
    if (failed && tell)
        m_failures.add(path);
    // Last: an asker may ask again from its callback.
    for (const std::unique_ptr<Request>& request : answeredRequests) {
        if (request->done)
            request->done(outcome);
    }
}
