// Stands in for a started program or xdg-open: appends its working folder and each
// argument, one a line, to the file named by BEXA_LAUNCH_RECORD. The record appears whole,
// renamed into place, so a test sees it complete as soon as it exists.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* record = std::getenv("BEXA_LAUNCH_RECORD");
    if (!record)
        return 2;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 3;
    const std::string partial = std::string(record) + ".partial";
    FILE* out = std::fopen(partial.c_str(), "w");
    if (!out)
        return 4;
    std::fputs("cwd=", out);
    std::fputs(folder, out);
    std::fputc('\n', out);
    for (int i = 1; i < argc; ++i) {
        std::fputs("arg=", out);
        std::fputs(argv[i], out);
        std::fputc('\n', out);
    }
    if (std::fclose(out) != 0 || std::rename(partial.c_str(), record) != 0)
        return 5;
    return 0;
}
