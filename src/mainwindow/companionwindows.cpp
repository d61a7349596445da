#include "companionwindows.h"

#include "desktop.h"
#include "presetgrid.h"

#include <QPoint>

#ifdef VANTREL_HAVE_TRAY
#include "frmpopup.h"
#endif
#ifdef VANTREL_HAVE_HELP
#include "frmabout.h"
#include "frmhelp.h"
#endif

CompanionWindows::CompanionWindows(const PresetGrid& grid, Desktop& desktop, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_desktop(desktop)
{
}

CompanionWindows::~CompanionWindows()
{
#ifdef VANTREL_HAVE_TRAY
    delete m_popup.data();
    delete m_discardedPopup.data(); // the event loop ended before its deferred delete
#endif
#ifdef VANTREL_HAVE_HELP
    delete m_help.data();
#endif
}

void CompanionWindows::ensureTrayMenu()
{
#ifdef VANTREL_HAVE_TRAY
    if (m_popup)
        return;
    // No parent: a child widget would be shown inside the main window with it.
    m_popup = new FrmPopup(m_grid, m_desktop);
    connect(m_popup, &FrmPopup::helpRequested, this, &CompanionWindows::openHelp);
    connect(m_popup, &FrmPopup::configureRequested, this, &CompanionWindows::configureRequested);
    connect(m_popup, &FrmPopup::exitRequested, this, &CompanionWindows::exitRequested, Qt::QueuedConnection);
#endif
}

void CompanionWindows::popUpTrayMenu(const QPoint& globalPos)
{
#ifdef VANTREL_HAVE_TRAY
    ensureTrayMenu();
    m_popup->popupAt(globalPos);
#else
    Q_UNUSED(globalPos)
#endif
}

void CompanionWindows::openHelp()
{
#ifdef VANTREL_HAVE_HELP
    if (!m_help)
        m_help = new Frmhelp(); // deletes itself when closed
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
#endif
}

void CompanionWindows::showAbout()
{
#ifdef VANTREL_HAVE_HELP
    frmAbout box(m_desktop);
    box.exec();
#endif
}

void CompanionWindows::discardTrayMenu()
{
#ifdef VANTREL_HAVE_TRAY
    if (!m_popup)
        return;
    m_popup->close();
    // Later, in case the exit runs while the menu's own loop is still on the stack.
    m_popup->deleteLater();
    m_discardedPopup = m_popup;
    m_popup = nullptr;
#endif
}

void CompanionWindows::closeHelp()
{
#ifdef VANTREL_HAVE_HELP
    if (!m_help)
        return;
    m_help->close();
    delete m_help.data();
#endif
}

FrmPopup* CompanionWindows::trayMenu() const
{
#ifdef VANTREL_HAVE_TRAY
    return m_popup.data();
#else
    return nullptr;
#endif
}

Frmhelp* CompanionWindows::helpViewer() const
{
#ifdef VANTREL_HAVE_HELP
    return m_help.data();
#else
    return nullptr;
#endif
}
