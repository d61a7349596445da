// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/presetorder.h"

#include <QWidget>

class PresetCatalogue;
class PresetGrid;
class PresetListModel;
class QLineEdit;
class QListView;
class UsageKeeper;

// The quick-open window: a text box, and below it the presets that have a
// folder, each with its caption, its menu item and its folder. Typing narrows
// the list at every key (see QuickMatch) and selects the best match; Up, Down,
// Page Up and Page Down move the selection, Enter opens the selected preset,
// Escape closes the window, and so does leaving it. With the box empty the most
// used folders come first (the usage history), then menu order.
//
// The window only chooses: the preset is opened by whoever listens to chosen(),
// as a click on its button would open it. Closing only hides the window; the
// next present() starts afresh.
class QuickOpenWindow : public QWidget
{
    Q_OBJECT

public:
    QuickOpenWindow(const PresetGrid& grid, UsageKeeper& usage, QWidget* parent = nullptr);
    ~QuickOpenWindow() override;

    // Shows the window with an empty box and every preset that has a folder, the
    // box ready for typing, in the middle of the screen the pointer is on where
    // the platform lets a program place its windows (elsewhere the compositor
    // places it). An open window is only brought forward, as it is. With typed,
    // the box holds it instead, and the list is narrowed to it.
    void present(const QString& typed = {});

    QLineEdit* searchBox() const { return m_box; }
    QListView* list() const { return m_list; }
    const PresetCatalogue& catalogue() const { return *m_catalogue; }

Q_SIGNALS:
    void chosen(int menu, int button);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gridChanged();
    void refill();
    void filter();
    void chooseCurrent();
    void placeOnPointerScreen();
    void keepPlaceholderReadable();

    PresetCatalogue* m_catalogue = nullptr;
    UsageKeeper& m_usage;
    QLineEdit* m_box = nullptr;
    QListView* m_list = nullptr;
    PresetListModel* m_model = nullptr;
};
