// Reads and writes record files through the suite's own routines for the Python oracle:
// every field as a tab-separated column, texts as hex bytes, numbers as hex floats.

#include "records/DataFile.h"
#include "records/Real48.h"

#include <charconv>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace bexa;

using Field = std::variant<std::string*, double*, long double*>;

// Pointers to the block's name and then its lines go in, so the block must outlive the list. An
// invoice calls this three times, giving seller, sold-to and bill-to the same column layout.
void addBlock(std::vector<Field>& fields, CustomerRecord& block)
{
    fields.emplace_back(&block.Name);
    for (std::string& line : block.Lines)
        fields.emplace_back(&line);
}

// The fieldsOf overloads fix the column order for reading and writing alike; moving an entry
// shifts the columns in both directions. The result points into the record passed in and is valid
// only while that record stays in place.
std::vector<Field> fieldsOf(CustomerRecord& r)
{
    std::vector<Field> fields;
    addBlock(fields, r);
    return fields;
}

std::vector<Field> fieldsOf(ProductRecord& r)
{
    return {&r.ProductID, &r.ProductName, &r.Description, &r.Tax1, &r.Tax2, &r.UnitCost};
}

std::vector<Field> fieldsOf(KeywordRecord& r)
{
    return {&r.ProductID, &r.Keyword};
}

std::vector<Field> fieldsOf(ProductMemoRecord& r)
{
    return {&r.ProductID, &r.Text};
}

std::vector<Field> fieldsOf(InvoiceRecord& r)
{
    std::vector<Field> fields{&r.InvoiceNumber};
    addBlock(fields, r.Seller);
    addBlock(fields, r.SoldTo);
    addBlock(fields, r.BillTo);
    // Wrapping each pointer in Field gives the braced list a single element type, which the loop
    // needs because auto deduction is not involved in choosing the variant's alternative.
    for (Field f : {Field(&r.ShippingCost), Field(&r.Credit), Field(&r.CreditDate),
                    Field(&r.InvoiceDate), Field(&r.ShipVia), Field(&r.InvoiceType),
                    Field(&r.Terms), Field(&r.Notations), Field(&r.StatementMessage)})
        fields.push_back(f);
    return fields;
}

std::vector<Field> fieldsOf(InvoiceItemRecord& r)
{
    return {&r.InvoiceNumber, &r.ProductID, &r.ProductName, &r.Description,
            &r.Quantity,      &r.Tax1,      &r.Tax2,        &r.UnitCost};
}

std::vector<Field> fieldsOf(OverflowRecord& r)
{
    return {&r.InvoiceNumber, &r.Notations, &r.ShipVia};
}

// Without a precision, to_chars writes the shortest hex form that reads back to the same double,
// with no 0x prefix: 10 becomes 1.4p+3. The longest finite double takes well under 64 characters,
// so the buffer suffices.
std::string hexFloat(double value)
{
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::hex);
    return std::string(buffer, result.ptr);
}

// Takes the form hexFloat writes, without a 0x prefix. Text that is no number, or is out of range,
// leaves the result at 0.
double parseHexFloat(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::hex);
    return value;
}

std::string toHex(std::string_view bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        // The cast matters where char is signed: byte E9 would be negative and index outside
        // Digits. As unsigned it gives 14 and 9, hence "e9".
        text += Digits[static_cast<unsigned char>(c) >> 4];
        text += Digits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

std::string fromHex(std::string_view text)
{
    std::string bytes;
    // Takes two digits at a time, so "4a6f" gives two bytes and empty text gives none. The i + 1
    // bound leaves a lone last digit out.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned value = 0;
        std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Returns one part more than there are tabs, empty parts included, so positions keep matching
// fieldsOf. The parts are views into the line, which must not change while they are in use.
std::vector<std::string_view> columns(std::string_view line)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Without a further tab, tab - start is far larger than the text, and substr cuts it to
        // what remains.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return parts;
        start = tab + 1;
    }
}

template <class Record>
void printRecords(const std::string& file)
{
    const DataFile<Record> data(file);
    for (std::size_t i = 0; i < data.count(); ++i) {
        // fieldsOf needs a modifiable object to point into, so the record is held in a local for
        // as long as its fields are printed.
        Record record = *data.read(i);
        std::string line;
        bool first = true;
        // The variant's type picks the format: hex bytes for a text, a hex float for a number. A
        // long double is narrowed to double first, so the column carries double precision.
        for (const Field& field : fieldsOf(record)) {
            if (!first)
                line += '\t';
            first = false;
            if (auto text = std::get_if<std::string*>(&field))
                line += toHex(**text);
            else if (auto number = std::get_if<double*>(&field))
                line += hexFloat(**number);
            else
                line += hexFloat(static_cast<double>(*std::get<long double*>(field)));
        }
        std::cout << line << '\n';
    }
}

template <class Record>
void appendRecords(const std::string& file)
{
    DataFile<Record> data(file);
    std::string line;
    while (std::getline(std::cin, line)) {
        // A new record for each line keeps values from the previous line out of columns that this
        // line lacks.
        Record record;
        const std::vector<Field> fields = fieldsOf(record);
        const std::vector<std::string_view> values = columns(line);
        // Stops at the shorter of the two lists: extra columns are ignored, and fields without a
        // column stay as the record was constructed.
        for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
            if (auto text = std::get_if<std::string*>(&fields[i]))
                **text = fromHex(values[i]);
            else if (auto number = std::get_if<double*>(&fields[i]))
                **number = parseHexFloat(values[i]);
            else
                *std::get<long double*>(fields[i]) = parseHexFloat(values[i]);
        }
        data.append(record);
    }
}

template <class Record>
int run(const std::string& command, const std::string& file)
{
    // Whatever is not "read" appends, so main has to limit the commands to read and write before
    // coming here.
    if (command == "read")
        printRecords<Record>(file);
    else
        appendRecords<Record>(file);
    return 0;
}

// Turns the type name into the template argument for run. An unknown name ends with 2, as wrong
// usage does, before a data file is opened.
int withType(const std::string& type, const std::string& command, const std::string& file)
{
    if (type == "customer")
        return run<CustomerRecord>(command, file);
    if (type == "product")
        return run<ProductRecord>(command, file);
    if (type == "keyword")
        return run<KeywordRecord>(command, file);
    if (type == "memo")
        return run<ProductMemoRecord>(command, file);
    if (type == "invoice")
        return run<InvoiceRecord>(command, file);
    if (type == "item")
        return run<InvoiceItemRecord>(command, file);
    if (type == "overflow")
        return run<OverflowRecord>(command, file);
    std::cerr << "unknown record type " << type << '\n';
    return 2;
}

int encodeReals()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        // The try sits inside the loop, so a value out of range costs only its own line. ERR takes
        // that line's place, and output lines stay matched to input lines.
        try {
            const Real48::Bytes bytes = Real48::encode(parseHexFloat(line));
            std::cout << toHex({reinterpret_cast<const char*>(bytes.data()), bytes.size()}) << '\n';
        } catch (const Real48RangeError&) {
            std::cout << "ERR\n";
        }
    }
    return 0;
}

// The reverse of encodeReals: a line of hex bytes comes in and a hex float, narrowed to double,
// goes out.
int decodeReals()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string raw = fromHex(line);
        Real48::Bytes bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::byte>(raw[i]);
        std::cout << hexFloat(static_cast<double>(Real48::decode(bytes))) << '\n';
    }
    return 0;
}

// Appends count invoice records numbered tag-0 .. tag-(count-1), each filled with its tag.
int appendMany(const std::string& file, const std::string& tag, int count)
{
    LogFile log(file);
    // With tag A and count 3 the records are A-0, A-1 and A-2 with shipping costs 0, 1 and 2. A
    // count of zero or less appends nothing.
    for (int i = 0; i < count; ++i) {
        InvoiceRecord record;
        record.InvoiceNumber = tag + "-" + std::to_string(i);
        record.Seller.Name = tag;
        record.BillTo.Lines[5] = tag;
        record.StatementMessage = tag;
        record.ShippingCost = i;
        log.append(record);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The program name is left out, so args[0] is the command. The size tests in the conditions
    // below come first, which keeps args[0] from being read when there are no arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && args[0] == "encode-real48")
            return encodeReals();
        if (args.size() == 1 && args[0] == "decode-real48")
            return decodeReals();
        // std::stoi throws on a count that is no number or does not fit an int; the handler below
        // then prints the message and returns 1, while wrong usage returns 2.
        if (args.size() == 4 && args[0] == "append-many")
            return appendMany(args[1], args[2], std::stoi(args[3]));
        if (args.size() == 3 && (args[0] == "read" || args[0] == "write"))
            return withType(args[1], args[0], args[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    std::cerr << "usage: record_tool encode-real48 | decode-real48 | append-many LOG TAG COUNT"
                 " | read TYPE FILE | write TYPE FILE\n";
    return 2;
}
