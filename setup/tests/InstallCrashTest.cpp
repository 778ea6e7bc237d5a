// An installation killed at every call that changes a file, fresh and as an upgrade over
// a suite whose user changed settings, lists and data: the user's files are never lost,
// and the next installation finishes it or the uninstaller removes it, with no file left
// that the install record does not know.
#include "setup/PendingInstall.h"
#include "setup/SuiteInstaller.h"
#include "setup/SuiteUninstaller.h"

#include "tests/CrashPoints.h"
#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>

namespace bexa {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUserCompany = "Acme Tools";
constexpr std::string_view kUserCarrier = "MY CARRIER\r\n";
constexpr std::string_view kUserCustomers = "customer records of the user";

std::vector<ArchiveEntry> oldSuite()
{
    return {
        {"bexawiz", OverwriteRule::WhenNewer, 0755, 1'000'000, "2.0.8", "#!/bin/sh\necho old\n"},
        {"Help/index.html", OverwriteRule::WhenNewer, 0644, 1'000'000, "", "<html>old</html>\n"},
        {"help/10.html", OverwriteRule::WhenNewer, 0644, 1'000'000, "", "<html>step 1</html>\n"},
        {"step1.txt", OverwriteRule::Always, 0644, 1'000'000, "", "Step one\r\n"},
        {"shipItms.txt", OverwriteRule::Never, 0644, 1'000'000, "", "FEDERAL EXPRESS\r\n"},
        {"bexawiz.ini", OverwriteRule::Seed, 0644, 1'000'000, "",
         "[Company]\r\nValue=My Company, Inc.\r\n[Report]\r\nZoom=70\r\n"},
    };
}

// The next version: a newer program and help, the help page moved, a new settings key.
std::vector<ArchiveEntry> newSuite()
{
    return {
        {"bexawiz", OverwriteRule::WhenNewer, 0755, 1'000'000, "2.0.9", "#!/bin/sh\necho new\n"},
        {"Help/index.html", OverwriteRule::WhenNewer, 0644, 2'000'000, "", "<html>new</html>\n"},
        {"Help/10.html", OverwriteRule::WhenNewer, 0644, 2'000'000, "", "<html>step 1, new</html>\n"},
        {"step1.txt", OverwriteRule::Always, 0644, 2'000'000, "", "Step one, new\r\n"},
        {"shipItms.txt", OverwriteRule::Never, 0644, 2'000'000, "", "FEDERAL EXPRESS\r\n"},
        {"bexawiz.ini", OverwriteRule::Seed, 0644, 2'000'000, "",
         "[Company]\r\nValue=My Company, Inc.\r\n[Report]\r\nZoom=70\r\nFormat=6\r\n"},
    };
}

// Every file below root and folder in the destination with its content (folders as "/"),
// but for system.ini: the user's, whose password setup seeds at most once.
using Snapshot = std::map<std::string, std::string>;

// In memory where the system has such a folder: every crash point runs setup three times,
// and each run flushes every file it writes.
fs::path scratchBase()
{
    std::error_code error;
    return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

class InstallCrashTest : public ::testing::Test {
protected:
    test::TestCaseFolder scratch{"install-crash", scratchBase()};
    fs::path root = scratch.path() / "root";
    fs::path folder = root / "HLV" / "Bexawiz 98";
    fs::path systemIni = root / "config" / "HLV" / "system.ini";
    SuiteInstaller::Options options{systemIni,
                                    SuiteInstaller::MenuFolders{root / "data", root / "config"}};
    fs::path note = PendingInstall::file(*options.menu);

    // The user's system.ini, and the note of an unfinished installation with whatever a
    // crash left of its writing, which the next run finds or replaces.
    bool isUsersSetting(const fs::path& path) const
    {
        return path == systemIni ||
               (path.parent_path() == note.parent_path() &&
                (path == note || path.filename().string().starts_with("." + note.filename().string() + ".")));
    }

    void install(const std::vector<ArchiveEntry>& suite) const
    {
        SuiteInstaller(suite).install(folder, options);
    }
    void uninstall() const { SuiteUninstaller::uninstall(folder, options.menu); }

    // An empty computer but for the user's system.ini, whose password verifier spares each
    // run the seeding's deliberately slow hash.
    void freshFolder() const
    {
        fs::remove_all(root);
        fs::create_directories(systemIni.parent_path());
        std::ofstream(systemIni) << "[BWiz]\r\nPassword=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\r\n";
    }

    // The old version installed, then used: a setting, a list and a data file changed.
    void usedOldSuite() const
    {
        freshFolder();
        install(oldSuite());
        const std::string settings = test::fileBytes(folder / "bexawiz.ini");
        std::ofstream(folder / "bexawiz.ini", std::ios::binary | std::ios::trunc)
            << "[Company]\r\nValue=" << kUserCompany << "\r\n"
            << settings.substr(settings.find("[Report]"));
        std::ofstream(folder / "shipItms.txt", std::ios::binary | std::ios::app) << kUserCarrier;
        std::ofstream(folder / "customers.bwc", std::ios::binary) << kUserCustomers;
    }

    Snapshot snapshot() const
    {
        Snapshot files;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
             ++it) {
            const std::string name = it->path().lexically_relative(root).generic_string();
            // The menu's standard folders stay, as the desktop's own would.
            if (isUsersSetting(it->path()) || (it->is_directory() && !it->path().string().starts_with(folder.string())))
                continue;
            files[name] = it->is_directory() && !it->is_symlink() ? "/" : test::fileBytes(it->path());
        }
        // The destination itself may stay behind empty, as a folder the user made would.
        for (fs::path above = folder; above != root; above = above.parent_path())
            files.erase(above.lexically_relative(root).generic_string());
        return files;
    }

    // What a crash left, to try both the next installation and the uninstaller on it.
    struct SavedFile {
        fs::path path;
        fs::perms mode;
        std::optional<std::string> content;
    };
    std::vector<SavedFile> saved() const
    {
        std::vector<SavedFile> files;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const bool folder = entry.is_directory();
            files.push_back({entry.path(), entry.status().permissions(),
                             folder ? std::nullopt : std::optional(test::fileBytes(entry.path()))});
        }
        return files;
    }
    void restore(const std::vector<SavedFile>& files) const
    {
        fs::remove_all(root);
        fs::create_directories(root);
        for (const SavedFile& file : files) {
            if (file.content)
                std::ofstream(file.path, std::ios::binary) << *file.content;
            else
                fs::create_directories(file.path);
            fs::permissions(file.path, file.mode);
        }
    }

    void expectUserFilesKept(std::size_t point) const
    {
        EXPECT_NE(test::fileBytes(folder / "bexawiz.ini").find(kUserCompany), std::string::npos)
            << "the user's company setting, crash point " << point;
        EXPECT_TRUE(test::fileBytes(folder / "shipItms.txt").ends_with(kUserCarrier))
            << "the user's carrier list, crash point " << point;
        EXPECT_EQ(test::fileBytes(folder / "customers.bwc"), kUserCustomers)
            << "the user's customers, crash point " << point;
    }

    // Every file setup wrote in the folder and the menu folders is named in install.log.
    void expectEveryFileRecorded(std::size_t point) const
    {
        std::set<std::string> recorded{"install.log", "bexawiz.ini", "customers.bwc"};
        std::ifstream log(folder / "install.log");
        for (std::string line; std::getline(log, line);)
            recorded.insert(line.substr(line.rfind('\t') + 1));
        std::error_code error;
        for (const fs::path& top : {folder, root / "data", root / "config"}) {
            for (auto it = fs::recursive_directory_iterator(top, error);
                 it != fs::recursive_directory_iterator(); ++it) {
                if (it->is_directory() || isUsersSetting(it->path()))
                    continue;
                const bool inside = top == folder;
                const std::string name = inside ? it->path().lexically_relative(folder).generic_string()
                                                : it->path().string();
                EXPECT_TRUE(recorded.contains(name)) << name << " is unknown to install.log, crash point " << point;
            }
        }
    }

    // Kills the installation at every crash point; after each, the next installation must
    // give what an uninterrupted one gives, and the uninstaller what it gives after one or
    // what it gives without it.
    void expectEveryCrashFinishedOrRemoved(const std::function<void()>& before, bool userFiles)
    {
        before();
        const bool installedBefore = fs::exists(folder / "install.log");
        if (installedBefore)
            uninstall();
        const Snapshot uninstalledBefore = snapshot();
        before();
        install(newSuite());
        const Snapshot installed = snapshot();
        expectEveryFileRecorded(0);
        uninstall();
        const Snapshot uninstalled = snapshot();

        const std::size_t points = test::forEachCrashPoint(
            before, [this] { install(newSuite()); },
            [&](std::size_t point) {
                if (userFiles)
                    expectUserFilesKept(point);
                // Written by this run: a journal, a first record, temporary files recorded.
                const bool written = fs::exists(folder / "install.journal") ||
                                  (fs::exists(folder / "install.log") &&
                                   (!userFiles || test::fileBytes(folder / "install.log").find(".bw2new") !=
                                                      std::string::npos));
                if (written) {
                    EXPECT_EQ(PendingInstall::find(*options.menu), folder)
                        << "the next run finds what crash point " << point << " left";
                }
                const std::vector<SavedFile> crashed = saved();
                install(newSuite());
                expectEveryFileRecorded(point);
                EXPECT_EQ(snapshot(), installed) << "installed again after crash point " << point;
                EXPECT_FALSE(fs::exists(note)) << "finished after crash point " << point;

                restore(crashed);
                if (!fs::exists(folder / "install.log")) {
                    EXPECT_EQ(snapshot(), uninstalledBefore) << "nothing recorded at crash point " << point;
                    return;
                }
                uninstall();
                EXPECT_FALSE(fs::exists(note)) << "removed after crash point " << point;
                const Snapshot left = snapshot();
                EXPECT_TRUE(left == uninstalled || left == uninstalledBefore)
                    << "uninstalled after crash point " << point << ": " << ::testing::PrintToString(left);
            });
        EXPECT_GT(points, 20u);
    }
};

TEST_F(InstallCrashTest, AFreshInstallKilledAnywhereIsFinishedByTheNextRunOrRemovedByTheUninstaller)
{
    expectEveryCrashFinishedOrRemoved([this] { freshFolder(); }, false);
}

TEST_F(InstallCrashTest, AnUpgradeKilledAnywhereKeepsTheUsersFilesAndIsFinishedOrRemoved)
{
    expectEveryCrashFinishedOrRemoved([this] { usedOldSuite(); }, true);
}

} // namespace
} // namespace bexa
