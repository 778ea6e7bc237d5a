#pragma once

#include "platform/core/OperationLock.h"
#include "platform/core/RecordFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// An operation failed and its files could not all be put back yet: its journal stays, and
// the next program that locks one of them finishes the undo.
class NotPutBack : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// All or nothing for an operation that writes several files (or several records of one
// where half of them means something wrong), after a failure, a full disk or a crash.
// It holds the operation lock, then the write locks of its record files in path order.
// Before the first change it writes and flushes a journal (OperationFolder) with what
// the undo needs: each file's size before its appends, the old bytes of each record it
// rewrites, the copies of files it replaces. The journal goes once every change is on
// disk. A failure puts every file back from it; a journal whose writer is gone is put back
// by the next program that locks one of its files, under the files' locks, and that program
// is told so. Throws IoError.
class OperationJournal {
public:
    // Told when a program put back the files of another's interrupted operation.
    using RecoveryNotice = std::function<void(const std::string& text)>;

    // A committed operation: made, and on disk unless the flush of the journal's folder
    // after its removal failed; then a power failure may still undo it, but it is made and
    // must not be done again.
    struct Completion {
        // Why the folder could not be flushed; empty when it was.
        std::string flushFailure;

        bool flushed() const noexcept { return flushFailure.empty(); }
        // What the user is told: made ("The payment was recorded"), and when the flush
        // failed, ", but the folder could not be flushed to disk: " and why.
        std::string told(std::string_view made) const;
    };

    // what names the operation for the notice ("Filing invoice 1001").
    explicit OperationJournal(std::string what);
    // An operation that was neither committed nor rolled back is rolled back.
    ~OperationJournal();
    OperationJournal(const OperationJournal&) = delete;
    OperationJournal& operator=(const OperationJournal&) = delete;

    // The record files this operation changes, held to its end; they must outlive it.
    // Meanwhile their changes take neither a flush nor an undo journal of their own: the
    // commit flushes them.
    void hold(const std::vector<RecordFile*>& files);

    // What the undo needs, noted before start().
    // The file's size now: what the operation appends is cut off again.
    void noteSize(const RecordFile& file);
    // The record at index as it is now.
    void noteRecord(const RecordFile& file, std::size_t index);
    // The records from index to the end as they are now (a rewrite of the file's tail).
    // Returns them, valid until the next note, so the caller need not read them again.
    std::string_view noteTail(const RecordFile& file, std::size_t index);
    // A whole file replaced by the operation, as it is now; a missing one is removed again.
    void noteCopy(const std::filesystem::path& file);

    // Puts the journal on disk: from here on, the changes are undone after a crash.
    void start();
    // start(), changes(), commit(): when changes throws, every file is put back and the
    // exception thrown on, or NotPutBack when that could not be done. Returns commit's.
    template <class Changes>
    Completion apply(Changes&& changes)
    {
        start();
        try {
            changes();
        } catch (const std::exception& error) {
            if (!rollBack())
                throw NotPutBack(error.what());
            throw;
        }
        return commit();
    }
    // Flushes the held files and removes the journal: from here on the operation is made.
    // Throws, putting nothing back, only while that is not so yet.
    Completion commit();
    // Puts every file back as noted. False when some of it could not be: the journal stays,
    // and the next program to lock one of the files finishes the undo.
    bool rollBack() noexcept;

    // Whether a journal left by a program that is gone lists this record file, or one that
    // was not written whole lies unclaimed. Asked under the file's write lock, when the
    // calling thread does not hold the operation lock: a live operation's journal never
    // lists a file whose lock another holds.
    static bool leftOverFor(const std::filesystem::path& file);
    // Takes the operation lock and puts back the files of a journal left by a program that
    // is gone.
    static void recoverLeftOver();
    // By default one line on standard error.
    static void setRecoveryNotice(RecoveryNotice notice);
    // The journal of the program folder, in its OperationFolder.
    static std::filesystem::path file();

    enum class Kind : std::uint8_t { Size = 1, Bytes = 2, Copy = 3, Missing = 4 };
    struct Entry {
        Kind kind = Kind::Size;
        std::string path;
        std::uint64_t number = 0;
        std::string bytes;
    };

private:
    void add(Entry entry);
    // Lets the held files go.
    void release() noexcept;

    std::string m_what;
    bool m_nested;
    OperationLock m_lock;
    std::vector<Entry> m_entries;
    std::vector<RecordFile*> m_files;
    std::vector<std::unique_ptr<RecordFile::Hold>> m_holds;
    enum class State { Noting, Started, Done } m_state = State::Noting;
};

} // namespace bexa
