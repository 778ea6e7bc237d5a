// IniFile: the invoice form reads the settings file key by key hundreds of times per
// layout, and every change of a setting rewrites the file.
#include "platform/core/AtomicFile.h"
#include "platform/core/IniFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int sections = 20;
constexpr int keysPerSection = 20;
constexpr int readsPerLayout = 500;

std::string sectionName(int i)
{
    return "editSection" + std::to_string(i);
}

std::string keyName(int i)
{
    return "FontName" + std::to_string(i);
}

// 400 keys in 20 sections, about 14 KB, in a folder of its own.
class SettingsFile {
public:
    SettingsFile()
        : m_dir(fs::temp_directory_path() / ("bexa-bench-inifile-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        std::string content;
        for (int s = 0; s < sections; ++s) {
            content += "[" + sectionName(s) + "]\r\n";
            for (int k = 0; k < keysPerSection; ++k)
                content += keyName(k) + "=Arial, 10, bold, value " + std::to_string(s * 100 + k) + "\r\n";
            content += "\r\n";
        }
        bexa::AtomicFile::write(path(), content);
    }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    ~SettingsFile() { fs::remove_all(m_dir); }

    fs::path path() const { return m_dir / "bexawiz.ini"; }

    // Moves the modification time, so the run sees a file written long ago or just now.
    void setModifiedIn(long seconds) const
    {
        timespec times[2] {};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec += seconds;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, path().c_str(), times, 0);
    }

private:
    fs::path m_dir;
};

void readLayout(benchmark::State& state, long modifiedIn)
{
    const SettingsFile file;
    file.setModifiedIn(modifiedIn);
    for (auto _ : state) {
        const bexa::IniFile ini(file.path());
        for (int i = 0; i < readsPerLayout; ++i) {
            benchmark::DoNotOptimize(
                ini.readString(sectionName(i % sections), keyName(i * 7 % keysPerSection), ""));
        }
    }
    state.SetItemsProcessed(state.iterations() * readsPerLayout);
}

// The usual case: the file was last written a while ago.
void BM_Read500KeysFromSettledFile(benchmark::State& state)
{
    readLayout(state, -3600);
}
BENCHMARK(BM_Read500KeysFromSettledFile)->Unit(benchmark::kMillisecond);

// Just written: within timestamp granularity each read compares the bytes.
void BM_Read500KeysFromJustWrittenFile(benchmark::State& state)
{
    readLayout(state, 3600);
}
BENCHMARK(BM_Read500KeysFromJustWrittenFile)->Unit(benchmark::kMillisecond);

void BM_WriteOneKey(benchmark::State& state)
{
    const SettingsFile file;
    bexa::IniFile ini(file.path());
    int round = 0;
    for (auto _ : state)
        ini.writeString(sectionName(7), keyName(7), std::to_string(++round));
}
BENCHMARK(BM_WriteOneKey)->Unit(benchmark::kMicrosecond);

} // namespace
