// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/usagehistory.h"

#include "filesystem/localpath.h"

#include <QDir>
#include <QList>

#include <algorithm>
#include <cmath>

namespace
{
// serialise() writes this as the first line and parse() compares the whole first line with it, so
// changing the text makes existing history files unreadable.
const QByteArray Header = QByteArrayLiteral("Vantrel usage history 1");
// Percent-encoded but for the separators, so that a person can read the file.
const QByteArray KeptInPaths = QByteArrayLiteral("/-._~");

// For example, a weight of 4 last raised 14 days before now gives 4 * 2^-2 = 1.
double decayed(const UsageHistory::Entry& entry, qint64 now)
{
    // A clock set back makes no open younger than now.
    const qint64 age = std::max<qint64>(0, now - entry.lastOpened);
    return entry.weight * std::exp2(-double(age) / double(UsageHistory::HalfLifeSeconds));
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
    // A path not seen before gets a zeroed entry here, so its first open leaves it with weight 1.
    Entry& entry = m_entries[path];
    // The decay runs from the previous open, so this must come before lastOpened moves. A weight
    // of 2 from a week ago becomes 2 * 0.5 + 1 = 2.
    entry.weight = decayed(entry, now) + 1.0;
    entry.lastOpened = std::max(entry.lastOpened, now);
    ++entry.opens;
}

double UsageHistory::rank(const QString& path, qint64 now) const
{
    const Entry* entry = find(path);
    return entry ? decayed(*entry, now) : 0.0;
}

// The pointer leads into the hash and holds only until the history is next changed.
const UsageHistory::Entry* UsageHistory::find(const QString& path) const
{
    const auto found = m_entries.constFind(path);
    return found == m_entries.cend() ? nullptr : &*found;
}

QByteArray UsageHistory::serialise() const
{
    // Most used first, as of the latest open; the least used beyond the limit go.
    qint64 latest = 0;
    for (const Entry& entry : m_entries)
        latest = std::max(latest, entry.lastOpened);
    QList<QHash<QString, Entry>::const_iterator> order;
    order.reserve(m_entries.size());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        order.append(it);
    // Stored weights belong to different moments, so they are compared at one common time: 3 from
    // two weeks before the latest open counts as 0.75 and sorts after a fresh 1. Ties fall back to
    // the path, since the order of a QHash is not stable between runs.
    std::sort(order.begin(), order.end(), [latest](const auto& a, const auto& b) {
        const double ra = decayed(a.value(), latest), rb = decayed(b.value(), latest);
        return ra != rb ? ra > rb : a.key() < b.key();
    });
    if (order.size() > MaxEntries)
        order.resize(MaxEntries);

    QByteArray bytes = Header + '\n';
    for (const auto& it : order) {
        // Tabs and line breaks in a path are percent-encoded, so splitting on them in parse() is
        // unambiguous.
        bytes += QByteArray::number(it.value().weight, 'g', 9) + '\t' + QByteArray::number(it.value().lastOpened) +
                 '\t' + QByteArray::number(it.value().opens) + '\t' +
                 LocalPath::encode(it.key()).toPercentEncoding(KeptInPaths) + '\n';
    }
    return bytes;
}

UsageHistory::Parsed UsageHistory::parse(const QByteArray& bytes)
{
    Parsed parsed;
    // An empty file is an empty history, not a problem.
    if (bytes.isEmpty())
        return parsed;
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.first() != Header) {
        parsed.problem = QStringLiteral("it is not a usage history of this program");
        return parsed;
    }
    // The final line break leaves an empty last piece, which would otherwise count as an
    // unreadable line.
    if (lines.last().isEmpty())
        lines.removeLast();
    qsizetype unreadable = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        bool weightOk = false, lastOk = false, opensOk = false;
        Entry entry;
        if (fields.size() == 4) {
            entry.weight = fields.at(0).toDouble(&weightOk);
            entry.lastOpened = fields.at(1).toLongLong(&lastOk);
            entry.opens = fields.at(2).toLongLong(&opensOk);
        }
        // value(3) gives an empty array when the field is missing, and the check below then
        // rejects the line.
        const QByteArray path = QByteArray::fromPercentEncoding(fields.value(3));
        if (!weightOk || !lastOk || !opensOk || !std::isfinite(entry.weight) || entry.weight < 0 ||
            entry.lastOpened < 0 || entry.opens < 1 || path.isEmpty() || path.contains('\0')) {
            ++unreadable;
            continue;
        }
        // If a path comes twice, the later line wins.
        parsed.history.m_entries.insert(LocalPath::decode(path), entry);
    }
    if (unreadable > 0)
        parsed.problem = QStringLiteral("%1 of its lines could not be read").arg(unreadable);
    return parsed;
}
