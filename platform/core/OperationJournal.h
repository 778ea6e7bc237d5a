#pragma once

#include "platform/core/IoError.h"
#include "platform/core/OperationFolder.h"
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

// A journal that could not be put back (damaged, made for another folder, naming files
// outside its folder, or naming a file that is gone) was kept aside; the files it names are
// not changed until the user has looked at them and removed it. Its text is for the user.
class KeptJournal : public IoError {
public:
    KeptJournal(const std::filesystem::path& kept, std::string text);
    const char* what() const noexcept override;

private:
    std::string m_text;
};

// All or nothing for an operation that writes several files of one folder (or several
// records of one where half of them means something wrong), after a failure, a full disk
// or a crash. It holds the folder's operation lock, then the write locks of its record
// files in the order of their names. Before the first change it writes and flushes the
// folder's journal with what the undo needs: each file's size before its appends, the old
// bytes of each record it rewrites, the copies of files it replaces, each named by its
// plain name in the folder, and which folder it is for. The journal is emptied once every
// change is on disk; the file stays, so an account that may write the folder's files but
// not create any finds and uses it too. A failure puts every file back from it; a journal
// whose writer is gone is put back by the next program that locks one of its files, under
// the files' locks, and that program is told so. A journal whose writing never finished
// goes without a word, since its operation had not begun; one that cannot be trusted is
// kept aside (KeptJournal) and reported. Throws IoError.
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

    // what names the operation for the notice ("Filing invoice 1001"); its files lie in
    // folder, by default the program folder.
    explicit OperationJournal(std::string what);
    OperationJournal(std::string what, const std::filesystem::path& folder);
    // An operation on files of the folder that holds file: a log opened from another
    // folder is changed under that folder's lock and journal.
    static OperationJournal beside(std::string what, const std::filesystem::path& file);
    // An operation that was neither committed nor rolled back is rolled back.
    ~OperationJournal();
    OperationJournal(const OperationJournal&) = delete;
    OperationJournal& operator=(const OperationJournal&) = delete;

    // The record files this operation changes, held to its end; they must outlive it. Each
    // must lie in the operation's folder.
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
    // A file made read-only refuses the operation here, before anything is written.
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

    // Whether a journal of the file's folder left by a program that is gone lists this
    // record file, or one that cannot be put back lies unclaimed. Asked under the file's
    // write lock, when the calling thread does not hold the operation lock: a live
    // operation's journal never lists a file whose lock another holds. Throws KeptJournal
    // when a journal kept aside names the file.
    static bool leftOverFor(const std::filesystem::path& file);
    // Throws KeptJournal when a journal kept aside names the file.
    static void refuseIfKept(const std::filesystem::path& file);
    // Takes the operation lock of folder (by default the program folder's) and puts back
    // the files of a journal left by a program that is gone.
    static void recoverLeftOver();
    static void recoverLeftOver(const std::filesystem::path& folder);
    // Empties a journal of folder whose writing never finished when no program holds the
    // operation lock, so it does not lie there until the next change. Any failure leaves it.
    static void dropUnfinished(const std::filesystem::path& folder) noexcept;
    // By default one line on standard error.
    static void setRecoveryNotice(RecoveryNotice notice);
    // The journal of folder, by default the program folder's.
    static std::filesystem::path file();
    static std::filesystem::path file(const std::filesystem::path& folder);
    // Where a journal that could not be put back is kept.
    static std::filesystem::path keptFile(const std::filesystem::path& folder);
    // Whether an operation's journal lies in folder now (the file stays, empty, after it).
    static bool isLeft();
    static bool isLeft(const std::filesystem::path& folder);

    static constexpr std::string_view fileName = ".bexa-operation.journal";
    static constexpr std::string_view keptName = ".bexa-operation.journal.kept";

    enum class Kind : std::uint8_t { Size = 1, Bytes = 2, Copy = 3, Missing = 4 };
    struct Entry {
        Kind kind = Kind::Size;
        // The file's plain name in the journal's folder.
        std::string name;
        std::uint64_t number = 0;
        std::string bytes;
    };

private:
    void add(Entry entry);
    // The plain name of a file of the operation's folder; refused when it lies elsewhere
    // or a kept journal names it.
    std::string nameOf(const std::filesystem::path& file) const;
    // Lets the held files go.
    void release() noexcept;

    std::string m_what;
    bool m_nested;
    OperationFolder m_folder;
    OperationLock m_lock;
    std::vector<Entry> m_entries;
    std::vector<RecordFile*> m_files;
    std::vector<std::unique_ptr<RecordFile::Hold>> m_holds;
    enum class State { Noting, Started, Done } m_state = State::Noting;
};

} // namespace bexa
