// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/bookmarkimport.h"

#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "settings/presetid.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// What an import tells the launch that asked for it, in the context
// "BookmarkImport" of the catalogues.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BookmarkImport)
};

// Puts bookmarks, one at a time, into the empty presets of one menu item, in
// order, and keeps what is to be said of them.
class Filler
{
public:
    Filler(PresetGrid& grid, SettingsStore& store, int menu)
        : m_grid(grid)
        , m_store(store)
        , m_menu(menu)
    {
    }

    // False once a save has failed: nothing more is put, and the rest is only
    // listed as not imported.
    bool put(const Bookmarks::Bookmark& bookmark)
    {
        if (m_failed) {
            m_lines << Text::tr("not imported: %1 (%2)").arg(bookmark.label, bookmark.path);
            return false;
        }
        if (holds(bookmark.path)) {
            m_lines << Text::tr("already in menu item %1: %2 (%3)").arg(m_menu).arg(bookmark.label, bookmark.path);
            return true;
        }
        while (m_button < Preset::ButtonCount && !isEmpty(m_button))
            ++m_button;
        if (m_button == Preset::ButtonCount) {
            m_unfit
                << Text::tr("did not fit into menu item %1: %2 (%3)").arg(m_menu).arg(bookmark.label, bookmark.path);
            return true;
        }
        const int button = m_button;
        const QString section = KeyLayout::presetSection(m_menu);
        const QString preset = Preset::suffix(m_menu, button);
        if (!m_store.saveAll(KeyLayout::application(),
                             {{section, KeyLayout::captionKey(m_menu, button), bookmark.label},
                              {section, KeyLayout::pathKey(m_menu, button), bookmark.path}})) {
            m_failed = true;
            m_lines << Text::tr("%1: %2 (%3) was not imported: the settings cannot be saved")
                           .arg(preset, bookmark.label, bookmark.path);
            return false;
        }
        m_grid.setPresetCaption(m_menu, button, bookmark.label);
        m_grid.setPresetPath(m_menu, button, bookmark.path);
        m_lines << QStringLiteral("%1: %2 (%3)").arg(preset, bookmark.label, bookmark.path);
        ++m_filled;
        return true;
    }

    bool failed() const { return m_failed; }

    // What was done with every bookmark put so far (folders: how many were
    // folders), and then the lines of those still pending.
    BookmarkImport::Result result(qsizetype folders, const QStringList& pending) const
    {
        BookmarkImport::Result result{!m_failed, m_lines};
        if (folders == 0 && pending.isEmpty())
            result.messages << Text::tr("no bookmark names a local folder; nothing was imported");
        else if (!m_unfit.isEmpty() && m_filled == 0 && !m_failed)
            result.messages << Text::tr("menu item %1 has no empty preset; nothing was imported").arg(m_menu);
        result.messages << m_unfit << pending;
        return result;
    }

private:
    bool isEmpty(int button) const
    {
        return m_grid.presetCaption(m_menu, button).isEmpty() && m_grid.presetPath(m_menu, button).isEmpty();
    }
    bool holds(const QString& path) const
    {
        for (int b = 0; b < Preset::ButtonCount; ++b)
            if (m_grid.presetPath(m_menu, b) == path)
                return true;
        return false;
    }

    PresetGrid& m_grid;
    SettingsStore& m_store;
    const int m_menu;
    int m_button = 0; // no empty preset before it
    int m_filled = 0;
    bool m_failed = false;
    QStringList m_lines; // what became of each bookmark put, in order
    QStringList m_unfit;
};

// The answer to files that could not be read, or that are not there.
std::optional<BookmarkImport::Result> nothingToImport(const Bookmarks::Found& found)
{
    if (!found.error.isEmpty())
        return BookmarkImport::Result{false, {found.error + Text::tr("; nothing was imported")}};
    if (!found.anyFile)
        return BookmarkImport::Result{false,
                                      {Text::tr("no bookmarks to import: neither %1 nor %2 exists")
                                           .arg(Bookmarks::gtkFile(), Bookmarks::kdeFile())}};
    return std::nullopt;
}

// One import as it goes: each bookmark found to be a folder is put into its
// preset (and saved) as soon as every bookmark before it is known, so that the
// presets follow the files' order and giving up keeps what was put. Once the
// disk has been quiet for a moment with some bookmarks still not answering,
// the ones known are put and the asker is answered, with a line for each one
// pending; those go on being imported as they answer, for as long as the grid
// lives, into the next empty preset.
class Import : public QObject
{
public:
    Import(PresetGrid& grid, SettingsStore& store, int menu, QObject* context,
           std::function<void(BookmarkImport::Result)> done)
        : QObject(context)
        , m_grid(&grid)
        , m_filler(grid, store, menu)
        , m_done(std::move(done))
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(BookmarkImport::QuietMs);
        connect(&m_quiet, &QTimer::timeout, this, &Import::answerWithWhatIsKnown);
    }

    Bookmarks::Reading reading()
    {
        return {[this](const Bookmarks::Found& found) { listed(found); },
                [this](qsizetype index, bool isFolder) { looked(index, isFolder); }};
    }

private:
    enum class State
    {
        Pending,
        Folder,
        NoFolder,
        Put,
    };

    void listed(const Bookmarks::Found& found)
    {
        if (auto nothing = nothingToImport(found)) {
            answer(*nothing);
            return;
        }
        m_bookmarks = found.bookmarks;
        m_states.assign(size_t(m_bookmarks.size()), State::Pending);
        settle();
    }

    void looked(qsizetype index, bool isFolder)
    {
        if (!m_grid)
            return;
        if (size_t(index) >= m_states.size()) // the store took nothing more
            return;
        m_states[size_t(index)] = isFolder ? State::Folder : State::NoFolder;
        if (m_done) {
            settle();
        } else { // the asker has its answer: each late one goes where there is room
            putOne(size_t(index));
            if (pending() == 0)
                deleteLater();
        }
    }

    qsizetype pending() const { return std::count(m_states.begin(), m_states.end(), State::Pending); }

    // Puts what the files' order allows, and answers once all is known.
    void settle()
    {
        while (m_prefix < m_states.size() && m_states[m_prefix] != State::Pending && !m_filler.failed())
            putOne(m_prefix++);
        if (m_filler.failed()) {
            // The store takes nothing more: the rest, known or not, is listed.
            for (; m_prefix < m_states.size(); ++m_prefix)
                if (m_states[m_prefix] != State::NoFolder)
                    m_filler.put(m_bookmarks.at(qsizetype(m_prefix)));
            m_states.clear();
        }
        if (pending() == 0)
            answer(m_filler.result(m_folders, {}));
        else
            m_quiet.start(); // again from the last answer
    }

    void answerWithWhatIsKnown()
    {
        QStringList waiting;
        for (; m_prefix < m_states.size(); ++m_prefix) {
            const Bookmarks::Bookmark& bookmark = m_bookmarks.at(qsizetype(m_prefix));
            if (m_states[m_prefix] == State::Pending)
                waiting << Text::tr("%1 (%2) does not answer yet: it is imported when it answers")
                               .arg(bookmark.label, bookmark.path);
            else
                putOne(m_prefix);
        }
        answer(m_filler.result(m_folders, waiting));
    }

    void putOne(size_t index)
    {
        if (m_states[index] != State::Folder)
            return;
        m_states[index] = State::Put;
        ++m_folders;
        m_filler.put(m_bookmarks.at(qsizetype(index)));
    }

    void answer(const BookmarkImport::Result& result)
    {
        m_quiet.stop();
        // The answer may end the asker: from here this belongs to the grid, or
        // to nobody, and nothing of this is touched after done.
        const std::function<void(BookmarkImport::Result)> done = std::move(m_done);
        m_done = nullptr;
        if (pending() > 0 && m_grid) {
            setParent(m_grid);
        } else {
            setParent(nullptr);
            deleteLater();
        }
        done(result);
    }

    QPointer<PresetGrid> m_grid;
    Filler m_filler;
    std::function<void(BookmarkImport::Result)> m_done; // empty once answered
    QList<Bookmarks::Bookmark> m_bookmarks;
    std::vector<State> m_states;
    size_t m_prefix = 0;     // every bookmark before it is known and put
    qsizetype m_folders = 0; // bookmarks found to be folders, and put
    QTimer m_quiet;
};
} // namespace

namespace BookmarkImport
{
Result fill(PresetGrid& grid, SettingsStore& store, int menu, const Bookmarks::Found& found)
{
    if (auto nothing = nothingToImport(found))
        return *nothing;
    Filler filler(grid, store, menu);
    for (const Bookmarks::Bookmark& bookmark : found.bookmarks)
        filler.put(bookmark);
    return filler.result(found.bookmarks.size(), {});
}

void run(PresetGrid& grid, SettingsStore& store, const std::shared_ptr<const DiskAccess>& disk, int menu,
         QObject* context, std::function<void(Result)> done)
{
    auto* import = new Import(grid, store, menu, context, std::move(done));
    Bookmarks::readUser(disk, import, import->reading());
}
} // namespace BookmarkImport
