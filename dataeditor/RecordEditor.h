#pragma once

#include "dataeditor/ProgressSink.h"
#include "platform/core/OperationJournal.h"
#include "records/DataFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bexa {

// One open customer or product file as the editor works on it: the current record and its
// 1-based position (0 in an empty file), browsing, adding and editing, the deleted mark and
// the pack that removes marked records, backup, merge and search.
//
// A damaged file (its size not a whole number of records) opens with its whole records
// for reading only, until the user allows the stray bytes at its end to be cut off. A file
// the user may not write opens for reading only.
// File failures throw IoError; operations turned down before any file is touched throw
// EditorRefusal.
template <class Record>
class RecordEditor {
public:
    enum class Mode { Browse, Adding, Editing };

    // Opens the file, creating it when missing, and shows the first record.
    explicit RecordEditor(const std::filesystem::path& file);

    const std::filesystem::path& file() const noexcept { return m_file.file(); }
    // The records as they are on disk, for exports.
    const DataFile<Record>& data() const noexcept { return m_file; }
    std::size_t count() const { return m_file.count(); }
    std::size_t position() const noexcept { return m_position; }
    // The record on screen; nothing in an empty file.
    const std::optional<Record>& current() const noexcept { return m_current; }
    Mode mode() const noexcept { return m_mode; }
    // Marked records known since the last pack.
    std::size_t deletedCount() const noexcept { return m_deleted; }

    // Bytes after the last whole record; the file is damaged when there are any.
    std::size_t strayBytes() const noexcept { return m_strayBytes; }
    // The user may not write the file; it was opened for reading only.
    bool writable() const noexcept { return m_file.writable(); }
    bool readOnly() const noexcept { return m_strayBytes != 0 || !writable(); }
    // Cuts the stray bytes off, so the file can be changed again.
    void repair();

    void first();
    void prev();
    void next();
    void last();
    bool canGoBack() const noexcept { return m_mode == Mode::Browse && m_position > 1; }
    bool canGoForward() const { return m_mode == Mode::Browse && m_position < count(); }

    // label, " [", position, " of ", count, "]".
    std::string statusText(std::string_view label) const;

    void beginAdd();
    // Edits the current record; refused in an empty file.
    void beginEdit();
    // Ends adding or editing without writing; the current record stays.
    void cancelEdit();
    // Writes the record over the current one (edit) or at the end (add), shows it and
    // returns to browsing. The current record is found again under the lock where it is
    // now (another editor's pack may have moved it); one changed or removed meanwhile is
    // refused (EditorRefusal), never written over another.
    void save(const Record& record);

    // The next block of records to append; an empty one ends the run.
    using RecordBlocks = std::function<std::span<const Record>()>;
    // Appends every block at the end as one operation, all or none even after a crash, so a
    // long run needs only one block in memory; the current record stays. Returns whether
    // the appends reached the disk.
    OperationJournal::Completion appendAll(const RecordBlocks& nextBlock);

    // Writes the current record back carrying the deleted mark (built from screen, so the
    // caller passes what it shows) and counts it; found again as save() finds it.
    void markDeleted(const Record& shown);

    // Removes the marked records when any are known, as one operation: the data file is
    // rewritten in place from the first record removed and cut after the last one kept,
    // and a failure or a kill on the way leaves it as it was. Ends on the last record.
    void pack(ProgressSink& progress);
    // Writes the records a pack keeps to target, through a temporary file and a rename;
    // the first record becomes current. False when only the flush of the folder after the
    // rename failed: the backup is made, but a power cut may still undo it.
    bool backup(const std::filesystem::path& target);
    // Appends every record of source, marked ones too, then packs what was known marked;
    // all of it or, after a failure or a kill, none of it. False when only the last flush
    // to disk failed: the merge is made, but a power cut may still undo it.
    bool merge(const std::filesystem::path& source, ProgressSink& progress);
    // Finds the term (already upper-cased unless caseSensitive) in the records after the
    // current one, or from the first; a match becomes current, and nothing found leaves
    // everything as it was.
    bool search(std::string_view term, bool fromBeginning, bool caseSensitive);

private:
    void show(std::size_t position);
    // Under the file's lock: the index of the record shown as current, as it is now.
    std::size_t currentIndexNow() const;
    void requireWritable() const;
    std::size_t countPackedAway() const;
    // The index of the first record a pack removes, if any.
    std::optional<std::size_t> firstPackedAway() const;
    // The runs of records a pack keeps among records, whose first is the file's record
    // first, each told to run in their order; firstGone gets the index of the first record
    // left out.
    static void keepFrom(std::span<const std::byte> records, std::size_t first, std::optional<std::size_t>& firstGone,
                         const std::function<void(std::span<const std::byte>)>& run);
    // The records a pack keeps, in their order and as stored.
    std::string keptRecords(std::optional<std::size_t>& firstGone,
                            const std::function<void(std::size_t)>& kept) const;
    struct Packing {
        std::string kept;
        std::optional<std::size_t> firstGone;
    };
    // Shows the pack under way: a step for each record kept read, and for each written.
    void startPacking(ProgressSink& progress) const;
    // The first pass of a pack, under the file's lock: what stays.
    Packing readPacking(ProgressSink& progress) const;
    // The second pass: the file from the first record left out rewritten with the records
    // kept from there on.
    void rewriteWith(std::size_t firstGone, std::span<const std::span<const std::byte>> keptTail,
                     ProgressSink& progress);

    DataFile<Record> m_file;
    std::size_t m_position = 0;
    std::optional<Record> m_current;
    Mode m_mode = Mode::Browse;
    std::size_t m_deleted = 0;
    std::size_t m_strayBytes = 0;
};

extern template class RecordEditor<CustomerRecord>;
extern template class RecordEditor<ProductRecord>;
using CustomerEditor = RecordEditor<CustomerRecord>;
using ProductEditor = RecordEditor<ProductRecord>;

} // namespace bexa
