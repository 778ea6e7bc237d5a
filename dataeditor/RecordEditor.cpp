/*
 * Walks, edits, packs, merges, backs up and searches one data file of fixed-size records.
 * Positions shown to the user count from one, with 0 for an empty file, while indexes in the file
 * count from zero. Moves go through show, which reads the record afresh into m_current; edits use
 * that copy to find the record again in case another program moved it. Changes to many records
 * hold the file, note its old state in a journal and only then apply. m_deleted decides whether
 * pack and merge have records to remove.
 */
#include "dataeditor/RecordEditor.h"

#include "dataeditor/DataFileKind.h"
#include "dataeditor/EditorRefusal.h"
#include "dataeditor/EditorRules.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/SyncFolder.h"
#include "platform/core/RecordFile.h"
#include "platform/core/WholeFile.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <vector>

namespace bexa {

namespace {

// Records appended to the data file at a time while it is merged into.
constexpr std::size_t BlockRecords = 8192;

std::size_t fileSize(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throw IoError("Cannot read", file, error.value());
    return static_cast<std::size_t>(size);
}

std::string upperName(const std::filesystem::path& file)
{
    return UpCaseString(file.filename().string());
}

// The file for reading and writing, or for reading only when it exists and may not be
// written, so it can still be looked at and exported.
template <class Record>
DataFile<Record> openData(const std::filesystem::path& file)
{
    try {
        return DataFile<Record>(file);
    } catch (const IoError& error) {
        const int code = error.errorCode();
        std::error_code ignored;
        // Only a refusal of rights on a file that exists falls back to reading; a missing file in
        // a folder that cannot be written still throws.
        if ((code != EACCES && code != EROFS && code != EPERM) || !std::filesystem::exists(file, ignored))
            throw;
    }
    return DataFile<Record>(file, RecordFile::Access::ReadOnly);
}

std::span<const std::byte> asBytes(std::string_view text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

// A step for each record.
std::function<void(std::size_t)> stepsOf(ProgressSink& progress)
{
    return [&progress](std::size_t records) {
        for (std::size_t i = 0; i < records; ++i)
            progress.step();
    };
}

} // namespace

// m_file has to be declared before m_strayBytes, whose initial value reads it. If a record took
// 100 bytes, a file of 1050 would give 50 stray bytes, an unfinished record at its end.
template <class Record>
RecordEditor<Record>::RecordEditor(const std::filesystem::path& file)
    : m_file(openData<Record>(file))
    , m_strayBytes(fileSize(m_file.file()) % Record::Size)
{
    first();
    m_deleted = countPackedAway();
}

template <class Record>
void RecordEditor<Record>::repair()
{
    RecordFile(m_file.file(), Record::Size).truncate(count());
    m_strayBytes = 0;
}

// Reads the record from the file again, so changes by other programs show up, and sets Browse
// mode, which drops an add or edit in progress. The position is brought into 1 to count(), so
// next() on record 12 of 12 stays on 12; an empty file gets position 0 and no current record.
template <class Record>
void RecordEditor<Record>::show(std::size_t position)
{
    m_mode = Mode::Browse;
    const std::size_t records = count();
    if (records == 0) {
        m_position = 0;
        m_current.reset();
        return;
    }
    m_position = std::clamp<std::size_t>(position, 1, records);
    m_current = m_file.read(m_position - 1);
}

template <class Record>
void RecordEditor<Record>::first()
{
    show(1);
}

template <class Record>
void RecordEditor<Record>::prev()
{
    // The position is unsigned: taking one off 0 would wrap to a huge number, which show would
    // turn into the last record.
    show(m_position > 1 ? m_position - 1 : m_position);
}

template <class Record>
void RecordEditor<Record>::next()
{
    show(m_position + 1);
}

template <class Record>
void RecordEditor<Record>::last()
{
    show(count());
}

template <class Record>
std::string RecordEditor<Record>::statusText(std::string_view label) const
{
    return std::string(label) + " [" + std::to_string(m_position) + " of "
           + std::to_string(count()) + "]";
}

template <class Record>
void RecordEditor<Record>::requireWritable() const
{
    if (!writable())
        throw EditorRefusal(file().filename().string() + " is read-only and open for reading only.");
    if (readOnly())
        throw EditorRefusal(file().filename().string() + " is damaged and open for reading only.");
}

// The shown record and its position are kept, so cancelEdit can return to them.
template <class Record>
void RecordEditor<Record>::beginAdd()
{
    requireWritable();
    m_mode = Mode::Adding;
}

template <class Record>
void RecordEditor<Record>::beginEdit()
{
    requireWritable();
    if (!m_current)
        throw EditorRefusal("There is no record to edit.");
    m_mode = Mode::Editing;
}

template <class Record>
void RecordEditor<Record>::cancelEdit()
{
    show(m_position);
}

// Finds where the shown record stands now. It tries the old place first and then scans for the
// first record equal to m_current. There must be a current record, and the caller has to hold the
// file from before this call until it has written, or the index could be out of date by then.
template <class Record>
std::size_t RecordEditor<Record>::currentIndexNow() const
{
    if (m_file.read(m_position - 1) == m_current)
        return m_position - 1;
    std::optional<std::size_t> found;
    m_file.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        if (Record::decode(bytes) == *m_current)
            found = index;
        return !found;
    });
    if (!found)
        throw EditorRefusal("Another program changed or removed this record since it was shown. "
                            "Nothing was written.");
    return *found;
}

template <class Record>
void RecordEditor<Record>::save(const Record& record)
{
    requireWritable();
    std::size_t index = 0;
    if (m_mode == Mode::Adding) {
        index = m_file.append(record);
    } else if (m_mode == Mode::Editing) {
        const RecordFile::Hold hold(m_file.records());
        // A refusal from currentIndexNow leaves the mode at Editing, so the edit is not dropped;
        // index is set here for the show below.
        m_file.write(index = currentIndexNow(), record);
    } else {
        throw EditorRefusal("Nothing is being added or edited.");
    }
    show(index + 1);
}

template <class Record>
OperationJournal::Completion RecordEditor<Record>::appendAll(const RecordBlocks& nextBlock)
{
    requireWritable();
    // One operation: a crash midway leaves none of them, not a part with a torn record.
    OperationJournal journal("Adding records to " + file().filename().string(), file().parent_path());
    // The file is held before its size is noted, so no other program can add a record between the
    // two and lose it when the operation is undone.
    journal.hold({&m_file.records()});
    journal.noteSize(m_file.records());
    const OperationJournal::Completion completion = journal.apply([&] {
        for (std::span<const Record> block = nextBlock(); !block.empty(); block = nextBlock())
            m_file.append(block);
    });
    show(m_position);
    return completion;
}

// Writes the marked form of shown over the record that currentIndexNow finds for m_current. The
// record keeps its place in the file, but the position follows if another program had moved it.
// m_current becomes the marked record, so that currentIndexNow can find it the next time.
template <class Record>
void RecordEditor<Record>::markDeleted(const Record& shown)
{
    requireWritable();
    if (!m_current)
        throw EditorRefusal("There is no record to delete.");
    const Record marked = EditorRules<Record>::Marked(shown);
    {
        const RecordFile::Hold hold(m_file.records());
        const std::size_t index = currentIndexNow();
        m_file.write(index, marked);
        m_position = index + 1;
    }
    m_current = marked;
    if (EditorRules<Record>::IsPackedAway(marked))
        ++m_deleted;
}

template <class Record>
std::size_t RecordEditor<Record>::countPackedAway() const
{
    std::size_t marked = 0;
    m_file.scan([&](std::size_t, std::span<const std::byte> bytes) {
        if (EditorRules<Record>::IsPackedAway(bytes))
            ++marked;
        return true;
    });
    return marked;
}

// Passes each unbroken run of kept records to run, as a view into records. If a record took 100
// bytes, five records from index 10 with the third and fifth gone would give firstGone 10 + 200 /
// 100 = 12 and the runs 0 to 200 and 300 to 400; the empty run at 500 is skipped. firstGone is set
// only while empty, so over several blocks it keeps the earliest. The size of records must be a
// multiple of Record::Size.
template <class Record>
void RecordEditor<Record>::keepFrom(std::span<const std::byte> records, std::size_t first,
                                    std::optional<std::size_t>& firstGone,
                                    const std::function<void(std::span<const std::byte>)>& run)
{
    std::size_t runStart = 0;
    const auto keepRun = [&](std::size_t end) {
        if (end != runStart)
            run(records.subspan(runStart, end - runStart));
    };
    for (std::size_t at = 0; at < records.size(); at += Record::Size) {
        if (!EditorRules<Record>::IsPackedAway(records.subspan(at, Record::Size)))
            continue;
        if (!firstGone)
            firstGone = first + at / Record::Size;
        keepRun(at);
        runStart = at + Record::Size;
    }
    keepRun(records.size());
}

template <class Record>
std::string RecordEditor<Record>::keptRecords(std::optional<std::size_t>& firstGone,
                                              const std::function<void(std::size_t)>& kept) const
{
    std::string bytes;
    // m_deleted can exceed count() when another program has shortened the file; without the min
    // the unsigned subtraction would wrap.
    bytes.reserve((count() - std::min(m_deleted, count())) * Record::Size);
    m_file.scanBlocks([&](std::size_t first, std::span<const std::byte> block) {
        keepFrom(block, first, firstGone, [&](std::span<const std::byte> run) {
            bytes.append(reinterpret_cast<const char*>(run.data()), run.size());
            kept(run.size() / Record::Size);
        });
        return true;
    });
    return bytes;
}

// Looks in the file itself, since m_deleted can be out of date once another program has written;
// gives nothing when no record is packed away.
template <class Record>
std::optional<std::size_t> RecordEditor<Record>::firstPackedAway() const
{
    std::optional<std::size_t> found;
    m_file.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        if (EditorRules<Record>::IsPackedAway(bytes))
            found = index;
        return !found;
    });
    return found;
}

// Each kept record counts twice, once read and once written: 100 records of which 10 go make a
// maximum of 180.
template <class Record>
void RecordEditor<Record>::startPacking(ProgressSink& progress) const
{
    const std::size_t kept = count() - std::min(m_deleted, count());
    progress.start("Packing " + upperName(file()), static_cast<int>(kept * 2));
}

template <class Record>
typename RecordEditor<Record>::Packing RecordEditor<Record>::readPacking(ProgressSink& progress) const
{
    startPacking(progress);
    Packing packing;
    packing.kept = keptRecords(packing.firstGone, stepsOf(progress));
    return packing;
}

template <class Record>
void RecordEditor<Record>::pack(ProgressSink& progress)
{
    if (m_deleted == 0)
        return;
    requireWritable();
    {
        // Nobody else changes the file from the read of its records to the end of the
        // rewrite, so a record another program adds meanwhile is not lost; and the old
        // records are in the journal before the first is overwritten, so a kill leaves
        // the file as it was or packed.
        OperationJournal journal("Packing " + file().filename().string(), file().parent_path());
        journal.hold({&m_file.records()});
        startPacking(progress);
        const std::function<void(std::size_t)> steps = stepsOf(progress);
        if (const std::optional<std::size_t> firstGone = firstPackedAway()) {
            steps(*firstGone);
            // The records from the first one left out are read once, into the journal, and
            // the runs that stay are written from there.
            std::vector<std::span<const std::byte>> keptTail;
            std::optional<std::size_t> gone;
            // gone ends up equal to firstGone, as the tail begins with that record. keptTail only
            // points into the tail, so the journal has to live until apply is done.
            keepFrom(asBytes(journal.noteTail(m_file.records(), *firstGone)), *firstGone, gone,
                     [&](std::span<const std::byte> run) {
                         keptTail.push_back(run);
                         steps(run.size() / Record::Size);
                     });
            journal.apply([&] { rewriteWith(*firstGone, keptTail, progress); });
        }
    }
    // Reached only when the rewrite did not throw, so after a failure the count still stands and
    // pack can be called again.
    m_deleted = 0;
    progress.finish();
    last();
}

template <class Record>
void RecordEditor<Record>::rewriteWith(std::size_t firstGone,
                                       std::span<const std::span<const std::byte>> keptTail,
                                       ProgressSink& progress)
{
    const std::function<void(std::size_t)> steps = stepsOf(progress);
    // The records before the first one packed away stay where they are.
    steps(firstGone);
    m_file.records().replaceFrom(firstGone, keptTail, steps);
}

// Writes the kept records to target and does not write to the data file, so it asks for no write
// access to it. False stands for FolderNotFlushed; other failures are thrown. Afterwards the first
// record is shown.
template <class Record>
bool RecordEditor<Record>::backup(const std::filesystem::path& target)
{
    RequireExportTarget(target, file());
    std::optional<std::size_t> firstGone;
    bool onDisk = true;
    try {
        AtomicFile::write(target, keptRecords(firstGone, [](std::size_t) {}));
    } catch (const FolderNotFlushed&) {
        onDisk = false;
    }
    first();
    return onDisk;
}

// Appends the records of source and, when this file has records packed away, packs it in the same
// operation. The checks on the source come before the journal, so a refusal changes nothing. The
// source is read whole, which takes memory for all its bytes.
template <class Record>
bool RecordEditor<Record>::merge(const std::filesystem::path& source, ProgressSink& progress)
{
    requireWritable();
    const std::string refused = "Can not merge " + file().filename().string() + " with "
                                + source.filename().string() + ".";
    if (DataFileKindOf(source) != DataFileKindOf(file()))
        throw EditorRefusal(refused + " It is not a BexaWiz "
                            + std::string(EditorRules<Record>::kindName) + " file.");
    if (IsSameFile(source, file()))
        throw EditorRefusal(refused);
    const WholeFile whole = WholeFile::read(source);
    if (whole.bytes.size() % Record::Size != 0)
        throw EditorRefusal(refused + " Its size is not a whole number of records.");
    const std::size_t records = whole.bytes.size() / Record::Size;
    // The records appended and the pack after them are one operation: a failure or a kill
    // anywhere leaves the file as it was, so a retry never adds them twice.
    OperationJournal journal("Merging " + source.filename().string() + " into " + file().filename().string(),
                             file().parent_path());
    RecordFile& target = m_file.records();
    journal.hold({&target});
    const bool packing = m_deleted != 0;
    // A pack rewrites the file from the first gone record on, so those old bytes are noted; an
    // append alone is undone by cutting back to the old size. The size is also enough when nothing
    // is found here: a gone record can then come only from the source, past the old end.
    const std::optional<std::size_t> firstGone = packing ? firstPackedAway() : std::nullopt;
    if (firstGone)
        journal.noteTail(target, *firstGone);
    else
        journal.noteSize(target);
    const OperationJournal::Completion made = journal.apply([&] {
        progress.start("Merging into " + upperName(file()) + "...", static_cast<int>(records));
        std::vector<Record> block;
        block.reserve(std::min(records, BlockRecords));
        const std::span<const std::byte> bytes = asBytes(whole.bytes);
        for (std::size_t i = 0; i < records; ++i) {
            block.push_back(Record::decode(bytes.subspan(i * Record::Size, Record::Size)));
            // A full block is written, and so is the rest at the last record: 20000 records go as
            // 8192, 8192 and 3616.
            if (block.size() == BlockRecords || i + 1 == records) {
                m_file.append(block);
                for (std::size_t done = 0; done < block.size(); ++done)
                    progress.step();
                block.clear();
            }
        }
        progress.finish();
        if (!packing)
            return;
        const Packing packed = readPacking(progress);
        if (packed.firstGone) {
            // The records before the first gone one are all kept, so they fill the same bytes at
            // the start of kept as in the file, and only what follows them is written.
            const std::span<const std::byte> keptTail[] = {
                asBytes(packed.kept).subspan(*packed.firstGone * Record::Size)};
            rewriteWith(*packed.firstGone, keptTail, progress);
        }
    });
    // Appending moves no record, so only a pack needs the view set again.
    if (packing) {
        m_deleted = 0;
        progress.finish();
        last();
    }
    return made.flushed();
}

// Looks from the first record, or from the one after the shown record, to the end of the file
// without going round. When nothing is found, the shown record and the mode stay as they are.
template <class Record>
bool RecordEditor<Record>::search(std::string_view term, bool fromBeginning, bool caseSensitive)
{
    if (term.empty())
        return false;
    // m_position counts from one, so taken as an index it is already the next record: with record
    // 3 shown, index 3 is the fourth.
    const std::size_t start = fromBeginning ? 0 : m_position;
    // A term without "|" lies inside one field, so a record whose bytes do not hold it
    // cannot match and is passed over without being decoded.
    const bool withinField = term.find('|') == std::string_view::npos;
    std::optional<std::size_t> found;
    m_file.scanBlocks([&](std::size_t first, std::span<const std::byte> block) {
        const std::string_view text(reinterpret_cast<const char*>(block.data()), block.size());
        // A block that ends before start gets an offset at or past its end, and the loop passes it
        // over.
        std::size_t at = start > first ? (start - first) * Record::Size : 0;
        while (at < block.size()) {
            if (withinField) {
                const std::size_t hit = FindText(text, term, at, !caseSensitive);
                if (hit == std::string_view::npos)
                    return true;
                // Goes back to the start of the record where the hit begins: with records of 100
                // bytes, 537 would become 500. The bytes can also match across two fields or
                // records, so the record is still decoded and tested below.
                at = hit - hit % Record::Size;
            }
            const Record record = Record::decode(block.subspan(at, Record::Size));
            if (Contains(EditorRules<Record>::SearchText(record, caseSensitive), term)) {
                found = first + at / Record::Size;
                return false;
            }
            at += Record::Size;
        }
        return true;
    });
    if (!found)
        return false;
    show(*found + 1);
    return true;
}

// The template's bodies are defined here and not in the header, so a further record type needs a
// line of its own to link.
template class RecordEditor<CustomerRecord>;
template class RecordEditor<ProductRecord>;

} // namespace bexa
