#include "platform/core/OperationLock.h"
#include "platform/core/ProgramFolder.h"

#include <iostream>
#include <string>

// Holds the operation lock of the program folder given from "held" on its output until a
// line comes on its input, as another program in the middle of an operation.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    bexa::ProgramFolder::setForTesting(argv[1]);
    const bexa::OperationLock lock;
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
