// Stands in for a started program or xdg-open: appends its working folder and each
// argument, one a line, to the file named by BEXA_LAUNCH_RECORD.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* record = std::getenv("BEXA_LAUNCH_RECORD");
    if (!record)
        return 2;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 3;
    FILE* out = std::fopen(record, "w");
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
    std::fclose(out);
    return 0;
}
