#include "platform/core/OperationLock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RecordFile.h"

#include <iostream>
#include <optional>
#include <string>

// Holds the operation lock of the program folder given, or with a file name after it the
// write lock of that file of the folder, from "held" on its output until a line comes on
// its input: another program in the middle of an operation, or one that hangs in a write.
int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    bexa::ProgramFolder::setForTesting(argv[1]);
    std::optional<bexa::OperationLock> lock;
    std::optional<bexa::RecordFile> file;
    std::optional<bexa::RecordFile::Hold> hold;
    if (argc == 2) {
        lock.emplace();
    } else {
        file.emplace(bexa::ProgramFolder::resolve(argv[2]), 4);
        hold.emplace(*file);
    }
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
