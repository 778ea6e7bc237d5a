#pragma once

#include "platform/core/IoError.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/SyncFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>

namespace bexa::test {

// Runs an operation once for every flush of a folder it makes, that flush failing with EIO
// (the k-th, for k = 1, 2, ...), until a run is flushed throughout. Before each run
// prepare() lays the fixture; then inspect(k, completion) checks the files: completion is
// nothing when the operation threw IoError (it failed and must have changed nothing), else
// how the made operation reached the disk. Returns how many flushes there were.
inline std::size_t forEachFolderFlushFailure(
    const std::function<void()>& prepare, const std::function<OperationJournal::Completion()>& operation,
    const std::function<void(std::size_t, const std::optional<OperationJournal::Completion>&)>& inspect)
{
    constexpr std::size_t bound = 100;
    for (std::size_t call = 1; call < bound; ++call) {
        prepare();
        std::optional<OperationJournal::Completion> made;
        FolderFlushSeam::failAt(call, EIO);
        try {
            made = operation();
        } catch (const IoError&) {
        }
        FolderFlushSeam::failAt(0, 0);
        inspect(call, made);
        if (made && made->flushed())
            return call - 1;
        if (::testing::Test::HasFailure())
            return call;
    }
    ADD_FAILURE() << "the operation never ran without a failed flush";
    return bound;
}

} // namespace bexa::test
