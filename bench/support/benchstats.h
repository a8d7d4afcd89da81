#pragma once

// Medians with their spread, and runs of ours and an alternative taken in
// turns, so that both see the same machine: every figure a benchmark prints
// is a ratio of two such medians from one run.

#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct BenchStats
{
    double median = 0;
    double low = 0;
    double high = 0;
    int count = 0;
};

inline BenchStats benchStats(std::vector<double> values)
{
    BenchStats s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    s.count = int(n);
    return s;
}

// "median [min-max]"
inline QString benchShow(const BenchStats& s, int decimals = 2)
{
    return QString("%1 [%2-%3]")
        .arg(s.median, 0, 'f', decimals)
        .arg(s.low, 0, 'f', decimals)
        .arg(s.high, 0, 'f', decimals);
}

// Runs ours and theirs `reps` times each, in turns, ours first on even
// rounds and theirs first on odd ones, so that neither always runs on the
// state the other left. Each function returns its figure (seconds, lines per
// second ...) or a negative value when the run failed, which is left out.
struct BenchPair
{
    std::vector<double> ours;
    std::vector<double> theirs;
};

inline BenchPair benchInTurns(
    int reps, const std::function<double()>& ours, const std::function<double()>& theirs)
{
    BenchPair pair;
    for (int i = 0; i < reps; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool oursNow = (i % 2 == 0) == (k == 0);
            const double v = oursNow ? ours() : theirs();
            if (v >= 0)
                (oursNow ? pair.ours : pair.theirs).push_back(v);
        }
    }
    return pair;
}

inline void benchPrint(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
