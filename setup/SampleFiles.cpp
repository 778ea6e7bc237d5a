#include "setup/SampleFiles.h"

#include "platform/core/HolderNote.h"
#include "records/DataFile.h"

#include <array>

namespace bexa::SampleFiles {

namespace {

namespace fs = std::filesystem;

const std::array<CustomerRecord, 3> kCustomers{{
    {"Mary Jones", {"Jones Garden Supply", "410 Elm Street", "Springfield, IL 62701", "USA", "", ""}},
    {"Peter Brown", {"Brown & Sons Hardware", "77 Harbor Road", "Suite 12", "Portland, ME 04101", "USA", ""}},
    {"Linda Garcia", {"", "1550 Sunset Avenue", "Tucson, AZ 85701", "USA", "", ""}},
}};

const std::array<ProductRecord, 2> kProducts{{
    {"GS-100", "Garden Hose", "Green garden hose, 50 feet", 8.25, 0, 24.95},
    {"HW-200", "Claw Hammer", "Steel claw hammer, 16 ounces", 8.25, 0, 12.50},
}};

} // namespace

void write(const fs::path& folder)
{
    // Opening never truncates, so an old file goes first.
    fs::remove(folder / customersName);
    OpenCustomerFile(folder / customersName).append(std::span<const CustomerRecord>(kCustomers));
    fs::remove(folder / productsName);
    OpenProductFile(folder / productsName).append(std::span<const ProductRecord>(kProducts));
    // The writes leave notes of their locks beside the files; packed with the samples they
    // would reach every program folder as files no other account may write.
    for (const char* name : {customersName, productsName})
        fs::remove(HolderNote::fileOf(folder / name));
}

} // namespace bexa::SampleFiles
