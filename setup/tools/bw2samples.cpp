// Writes the sample customer and product files into a folder at build time:
//   bw2samples FOLDER
#include "setup/SampleFiles.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: bw2samples FOLDER\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        bexa::SampleFiles::write(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "bw2samples: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
