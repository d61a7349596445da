# SPDX-License-Identifier: GPL-3.0-or-later
"""The benchmarks' tables: rows from alternating pairs (Vantrel, a reference), each with the
medians of both sides and the median of the pairs' ratios with their quartiles, and the
printing of a table in Markdown."""

import statistics


def spread(pairs):
    """The median of the pairs' ratios (Vantrel's figure over the reference's), and their first and
    third quartile."""
    ratios = [mine / reference for mine, reference in pairs]
    if len(ratios) < 2:
        return ratios[0], ratios[0], ratios[0]
    low, _, high = statistics.quantiles(ratios, n=4, method="inclusive")
    return statistics.median(ratios), low, high


def pair_row(measure, pairs, unit, reference, goal=None, met=None):
    """A row of the floor's table from pairs (Vantrel, the reference named) measured in turn: the median of
    each side and the median of the pairs' ratios with their quartiles. goal: a ratio at most (a
    number), or a text, met then said by the caller."""
    ratio, low, high = spread(pairs)
    if isinstance(goal, float):
        goal, met = "<= %.2fx" % goal, ratio <= goal
    return (
        measure,
        unit % statistics.median(p[0] for p in pairs),
        (unit + ", %s") % (statistics.median(p[1] for p in pairs), reference),
        "%.2fx (%.2f to %.2f)" % (ratio, low, high),
        goal or "",
        met,
    )


def alone_row(measure, pairs, unit, why, goal, met=None):
    """A row whose reference could not be measured: Vantrel's median, and why there is no reference."""
    return (measure, unit % statistics.median(p[0] for p in pairs), why, "", goal, met)


def missing_row(measure, why, goal):
    return (measure, "not measured: " + why, "", "", goal, None)


def startup_rows(results, what, goal, memory=None, memory_goal=None, reference="least program"):
    """The rows of one series of starts against the least program: the time (when what is given) and
    the peak memory (when memory is), each from the pairs of the same runs; an earlier build's after."""
    rows = []
    for name in [n for n in ("vantrel", "before") if n in results]:
        suffix = " (before)" if name == "before" else ""
        if what:
            rows.append(
                pair_row(what + suffix, list(zip(results[name][0], results["least"][0])), "%.1f ms", reference, goal)
            )
        if memory:
            memories = list(zip(results[name][1], results["least"][1]))
            rows.append(pair_row(memory + suffix, memories, "%.2f MiB", reference, memory_goal))
    return rows


def print_floor(runs, rows):
    print_table(
        "Against the floor: %d alternating pairs for each row, measured in this one run. Vantrel and"
        " reference: the medians; ratio: the median of the pairs' ratios (their first to third quartile)." % runs,
        ("measure", "Vantrel", "reference", "ratio", "goal"),
        rows,
    )


def print_table(title, header, rows):
    print(title)
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
    line = "| " + " | ".join("%-*s" % (w, h) for w, h in zip(widths, header)) + " | met |"
    print(line)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|-----|")
    for r in rows:
        met = "" if r[5] is None else ("yes" if r[5] else "NO")
        print("| " + " | ".join("%-*s" % (w, c) for w, c in zip(widths, r[:5])) + " | %-3s |" % met)
