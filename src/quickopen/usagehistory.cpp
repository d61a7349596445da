// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/usagehistory.h"

#include "filesystem/localpath.h"

#include <QDir>
#include <QList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// Keeps a fading weight for each folder and turns the whole set into text and back. A stored
// weight holds only for the moment of that folder's last open, so record() and rank() both bring
// it up to date through decayed() before using it. serialise() and parse() share keepMostUsed(),
// so writing and reading apply the same order and the same limit. The caller supplies every time
// and all the bytes; the clock and the file are never touched here.
const QByteArray Header = QByteArrayLiteral("Vantrel usage history 1");
// Percent-encoded but for the separators, so that a person can read the file.
const QByteArray KeptInPaths = QByteArrayLiteral("/-._~");

double decayed(const UsageHistory::Entry& entry, qint64 now)
{
    // A clock set back makes no open younger than now.
    const qint64 age = std::max<qint64>(0, now - entry.lastOpened);
    // A weight of 4 last raised two weeks ago counts as 4 * 2^-2 = 1.
    return entry.weight * std::exp2(-double(age) / double(UsageHistory::HalfLifeSeconds));
}

// The order the file keeps: the most used first as of latest, then by path.
template <typename Key> struct MostUsedFirst
{
    qint64 latest;
    bool operator()(const std::pair<Key, UsageHistory::Entry>& a, const std::pair<Key, UsageHistory::Entry>& b) const
    {
        const double ra = decayed(a.second, latest), rb = decayed(b.second, latest);
        // The path settles ties, such as weights so old that both have decayed to 0, so the order
        // does not hang on how the hash happened to list them.
        return ra != rb ? ra > rb : a.first < b.first;
    }
};

// The MaxEntries that come first in that order, first; the rest dropped.
template <typename Key> void keepMostUsed(std::vector<std::pair<Key, UsageHistory::Entry>>& entries)
{
    // The newest open in the entries stands in for the clock, so the same entries give the same
    // order whenever they are sorted, and no age comes out negative.
    qint64 latest = 0;
    for (const auto& entry : entries)
        latest = std::max(latest, entry.second.lastOpened);
    const MostUsedFirst<Key> before{latest};
    if (entries.size() > size_t(UsageHistory::MaxEntries)) {
        // This only moves the entries to keep to the front, unsorted, so that a very long file
        // costs a full sort of no more than MaxEntries.
        std::nth_element(entries.begin(), entries.begin() + UsageHistory::MaxEntries, entries.end(), before);
        entries.resize(UsageHistory::MaxEntries);
    }
    std::sort(entries.begin(), entries.end(), before);
}
} // namespace

QString UsageHistory::defaultFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return state + QStringLiteral("/vantrel");
    return QDir::homePath() + QStringLiteral("/.local/state/vantrel");
}

void UsageHistory::record(const QString& path, qint64 now)
{
    Entry& entry = m_entries[path];
    // Must come before lastOpened moves, as the decay is measured from the previous open: a weight
    // of 3 from a week ago becomes 1.5 + 1 = 2.5. A new folder's entry starts at weight 0, so its
    // first open gives 1 whatever its age.
    entry.weight = std::min(decayed(entry, now) + 1.0, MaxWeight);
    entry.lastOpened = std::max(entry.lastOpened, now);
    if (entry.opens < std::numeric_limits<qint64>::max())
        ++entry.opens;
}

void UsageHistory::addMissing(const UsageHistory& other)
{
    // Weights of a folder in both are not added up: the two histories may count the same opens.
    for (auto it = other.m_entries.cbegin(); it != other.m_entries.cend(); ++it)
        if (!m_entries.contains(it.key()))
            m_entries.insert(it.key(), it.value());
}

double UsageHistory::rank(const QString& path, qint64 now) const
{
    const Entry* entry = find(path);
    return entry ? decayed(*entry, now) : 0.0;
}

const UsageHistory::Entry* UsageHistory::find(const QString& path) const
{
    // The pointer leads into the hash, so it must not be kept across a later record() or
    // addMissing().
    const auto found = m_entries.constFind(path);
    return found == m_entries.cend() ? nullptr : &*found;
}

QByteArray UsageHistory::serialise() const
{
    std::vector<std::pair<QString, Entry>> order;
    order.reserve(size_t(m_entries.size()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        order.emplace_back(it.key(), it.value());
    keepMostUsed(order);
    QByteArray bytes = Header + '\n';
    for (const auto& [path, entry] : order) {
        // Encoding the path turns a tab or line break in a folder's name into %09 or %0A, so
        // neither can be taken for a separator.
        bytes += QByteArray::number(entry.weight, 'g', 9) + '\t' + QByteArray::number(entry.lastOpened) + '\t' +
                 QByteArray::number(entry.opens) + '\t' + LocalPath::encode(path).toPercentEncoding(KeptInPaths) + '\n';
    }
    return bytes;
}

UsageHistory::Parsed UsageHistory::parse(const QByteArray& bytes)
{
    Parsed parsed;
    if (bytes.isEmpty())
        return parsed;
    const QByteArrayView text(bytes);
    qsizetype end = text.indexOf('\n');
    // Without any line break the whole text is the first line; a bare header is then a valid,
    // empty history.
    if (text.first(end < 0 ? text.size() : end) != Header) {
        parsed.problem = QStringLiteral("it is not a usage history of this program");
        return parsed;
    }
    // Each line as a view into bytes, its path decoded only if it is kept.
    std::vector<std::pair<QByteArrayView, Entry>> read;
    qsizetype unreadable = 0;
    // A line break at the very end starts no further line, and a last line without one is still
    // read.
    while (end >= 0 && end + 1 < text.size()) {
        const qsizetype start = end + 1;
        end = text.indexOf('\n', start);
        const QByteArrayView line = text.sliced(start, (end < 0 ? text.size() : end) - start);
        QByteArrayView fields[4];
        const bool fourFields = line.count('\t') == 3;
        if (fourFields) {
            qsizetype from = 0;
            for (QByteArrayView& field : fields) {
                const qsizetype tab = line.indexOf('\t', from);
                const qsizetype to = tab < 0 ? line.size() : tab;
                field = line.sliced(from, to - from);
                from = to + 1;
            }
        }
        bool weightOk = false, lastOk = false, opensOk = false;
        Entry entry;
        if (fourFields) {
            entry.weight = fields[0].toDouble(&weightOk);
            entry.lastOpened = fields[1].toLongLong(&lastOk);
            entry.opens = fields[2].toLongLong(&opensOk);
        }
        if (!weightOk || !lastOk || !opensOk || !std::isfinite(entry.weight) || entry.weight < 0 ||
            entry.lastOpened < 0 || entry.opens < 1 || fields[3].isEmpty()) {
            ++unreadable;
            continue;
        }
        entry.weight = std::min(entry.weight, MaxWeight);
        read.emplace_back(fields[3], entry);
    }
    // Cutting down before decoding means at most MaxEntries paths are decoded, however long the
    // file is.
    keepMostUsed(read);
    for (const auto& [encoded, entry] : read) {
        const QByteArray path = QByteArray::fromPercentEncoding(encoded.toByteArray());
        if (path.isEmpty() || path.contains('\0')) {
            ++unreadable;
            continue;
        }
        // Of a folder listed twice, the line that ranks higher.
        const QString decoded = LocalPath::decode(path);
        // The lines come highest ranked first, so the first one met for a folder is the one to
        // keep.
        if (!parsed.history.m_entries.contains(decoded))
            parsed.history.m_entries.insert(decoded, entry);
    }
    if (unreadable > 0)
        parsed.problem = QStringLiteral("%1 of its lines could not be read").arg(unreadable);
    return parsed;
}
