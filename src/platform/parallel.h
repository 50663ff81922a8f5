// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work on many files at once: on a share each file waits for the server,
// and on a local disk the cores share the decoding.
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace velm {

// Enough readers of files to keep a file server busy.
inline constexpr qsizetype kFileReaders = 8;

// Calls `f(i)` for every i below `n` on up to `workers` threads, this one
// among them, each taking the next index; returns when all are done.
template <typename F>
void forEachAtOnce(qsizetype n, qsizetype workers, const F &f)
{
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i; (i = next++) < n;)
            f(i);
    };
    std::vector<std::jthread> others;
    for (qsizetype k = 1; k < std::min(workers, n); ++k)
        others.emplace_back(work);
    work();
}

} // namespace velm
