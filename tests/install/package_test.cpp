// The Debian packages: the programs', the library's and its development files', built by
// CPack from the build folder; the programs' control fields, the file lists, and an install
// and removal of the programs with dpkg in a throw-away root.
#include "command_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace penman::install_testing {
namespace {

namespace fs = std::filesystem;

// These names must match what CPack gives its packages: they pick the package files, build the
// expected file names and document folders, and tell dpkg what to query and remove.
const std::string PACKAGE = "penman-pet";
const std::string LIBRARY_PACKAGE = "libpenman-pet1";
const std::string DEVELOPMENT_PACKAGE = "libpenman-pet-dev";

// With a single field named, dpkg-deb prints the bare value without its label. Only the first line
// is returned, which for Description is the synopsis. A failed call is recorded but does not stop
// the test, and no output gives an empty string.
std::string field(const fs::path& deb, const std::string& name) {
    const CommandResult result = runCommand({"dpkg-deb", "--field", deb.string(), name});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return linesOf(result.out).empty() ? "" : linesOf(result.out).front();
}

// The package names of a Depends field: "libc6 (>= 2.36), libstdc++6" gives both names.
std::vector<std::string> dependencyNames(const std::string& depends) {
    std::vector<std::string> names;
    std::istringstream items(depends);
    std::string item;
    while (std::getline(items, item, ',')) {
        // The example splits into "libc6 (>= 2.36)" and " libstdc++6". The first gives start 0 and
        // end 5; the second gives start 1 and no end, so the substring runs to the end of the
        // item. A colon also ends a name, so an architecture qualifier is dropped, and of
        // alternatives joined by "|" the first is kept.
        const std::size_t start = item.find_first_not_of(' ');
        const std::size_t end = item.find_first_of(" (:", start);
        if (start != std::string::npos)
            names.push_back(item.substr(start, end - start));
    }
    return names;
}

// Building is slow and is done once, so the results live in static members: googletest makes a new
// fixture object for each test. SetUp then decides for each test whether those results can be
// used.
class PackageTest : public ::testing::Test {
protected:
    // One package for all tests of the suite, built into a folder of its own.
    static void SetUpTestSuite() {
        if (!haveProgram("dpkg-deb"))
            return;
        packageFolder_ = std::make_unique<TemporaryDirectory>();
        // The build folder and the file in it are one path.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        const CommandResult cpack = runCommand({CPACK_COMMAND, "--config", PENMAN_BUILD_DIR "/CPackConfig.cmake", "-G",
                                                "DEB", "-B", packageFolder_->path().string()});
        // Both streams are kept, because the failures reported later by SetUp and debOf show them.
        buildLog_ = cpack.out + cpack.err;
        // A failed build leaves debs_ empty, so the count in SetUp fails each test and prints the
        // log.
        if (cpack.exitStatus != 0)
            return;
        // The iterator does not descend into subfolders and its order is unspecified, which is why
        // debOf looks packages up by name and not by index.
        for (const auto& entry : fs::directory_iterator(packageFolder_->path()))
            if (entry.path().extension() == ".deb")
                debs_.push_back(entry.path());
    }
    static void TearDownTestSuite() { packageFolder_.reset(); }

    void SetUp() override {
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests may
        // rely on three package files being there.
        if (!haveProgram("dpkg-deb"))
            GTEST_SKIP() << "dpkg-deb is not installed: no Debian system";
        ASSERT_EQ(debs_.size(), 3u) << "cpack -G DEB made not the three packages:\n" << buildLog_;
    }

    // The package file of the package `name` (its file name starts with the name and "_").
    static fs::path debOf(const std::string& name) {
        // The underscore marks the end of the name, so a package whose name merely begins with
        // `name` does not match.
        for (const fs::path& path : debs_)
            if (path.filename().string().starts_with(name + "_"))
                return path;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the caller goes on with an empty path.
        ADD_FAILURE() << "no package " << name << " made:\n" << buildLog_;
        return {};
    }
    static fs::path deb() { return debOf(PACKAGE); }

    static std::unique_ptr<TemporaryDirectory> packageFolder_;
    static std::vector<fs::path> debs_;
    static std::string buildLog_;
};

std::unique_ptr<TemporaryDirectory> PackageTest::packageFolder_;
std::vector<fs::path> PackageTest::debs_;
std::string PackageTest::buildLog_;

TEST_F(PackageTest, ControlFieldsNameTheProjectItsMaintainerAndItsDependencies) {
    // The architecture comes from dpkg on the machine running the test, so the expected field and
    // file name hold on any Debian architecture.
    const CommandResult architecture = runCommand({"dpkg", "--print-architecture"});
    ASSERT_EQ(architecture.exitStatus, 0);
    const std::string machine = linesOf(architecture.out).at(0);

    EXPECT_EQ(field(deb(), "Package"), PACKAGE);
    EXPECT_EQ(field(deb(), "Version"), PENMAN_VERSION);
    EXPECT_EQ(field(deb(), "Architecture"), machine);
    EXPECT_EQ(field(deb(), "Section"), "science");
    EXPECT_EQ(field(deb(), "Description"), "Penman potential evapotranspiration of one day");
    EXPECT_NE(field(deb(), "Maintainer").find('<'), std::string::npos) << "Maintainer: name <address>";
    const std::vector<std::string> depends = dependencyNames(field(deb(), "Depends"));
    EXPECT_NE(std::find(depends.begin(), depends.end(), "libc6"), depends.end()) << field(deb(), "Depends");
    EXPECT_EQ(deb().filename().string(), PACKAGE + "_" + PENMAN_VERSION + "_" + machine + ".deb");
}

// The files (not the folders) of a package, each checked for its owner and mode.
std::set<std::string> packageFiles(const fs::path& deb) {
    const CommandResult listing = runCommand({"dpkg-deb", "--contents", deb.string()});
    EXPECT_EQ(listing.exitStatus, 0) << listing.err;
    std::set<std::string> files;
    for (const std::string& line : linesOf(listing.out)) {
        // The listing has the form of `ls -l`: the first character is the entry's type, "d" for a
        // folder.
        if (line.empty() || line.front() == 'd')
            continue;
        EXPECT_NE(line.find("root/root"), std::string::npos) << line;
        // A symbolic link's line ends in "path -> target".
        const std::size_t arrow = line.find(" -> ");
        // The arrow has to be cut off before the last space is sought, or a link would be entered
        // under its target. Without an arrow the position is npos and the whole line is kept.
        const std::string path = line.substr(0, arrow);
        files.insert(path.substr(path.rfind(' ') + 1));
    }
    return files;
}

// The documents every package carries: the licence and the project's news.
std::set<std::string> documentsOf(const std::string& package, std::set<std::string> files) {
    files.insert("./usr/share/doc/" + package + "/copyright");
    // The compressed changelog is expected only where the manual pages are compressed too. The
    // std::string makes this a comparison of text and not of pointers.
    if (std::string(PENMAN_MAN_SUFFIX) == ".gz")
        files.insert("./usr/share/doc/" + package + "/changelog.gz");
    return files;
}

TEST_F(PackageTest, TheLibraryPackagesHoldTheSharedLibraryAndItsDevelopmentFiles) {
    const std::string version = PENMAN_VERSION;
    // The soname carries only the major version: a version 1.2.3 would give libpenman_pet.so.1
    // beside the full libpenman_pet.so.1.2.3.
    const std::string soname = "./usr/lib/libpenman_pet.so." + version.substr(0, version.find('.'));
    // Comparing whole sets makes an extra file fail as well as a missing one. The development
    // package below is only checked for the files named, so it may hold more.
    EXPECT_EQ(packageFiles(debOf(LIBRARY_PACKAGE)),
              documentsOf(LIBRARY_PACKAGE, {soname, "./usr/lib/libpenman_pet.so." + version}));
    const std::set<std::string> development = packageFiles(debOf(DEVELOPMENT_PACKAGE));
    for (const std::string file :
         {"./usr/include/penman_pet.h", "./usr/include/penman_pet_version.h", "./usr/lib/libpenman_pet.a",
          "./usr/lib/libpenman_pet.so", "./usr/lib/pkgconfig/penman_pet.pc",
          "./usr/lib/cmake/penman_pet/penman_petConfig.cmake",
          "./usr/lib/cmake/penman_pet/penman_petConfigVersion.cmake"})
        EXPECT_TRUE(development.contains(file)) << file << " missing from " << DEVELOPMENT_PACKAGE;
    // The library of the same version first (Highway's development files after it where the
    // fast path uses them).
    const std::string depends = field(debOf(DEVELOPMENT_PACKAGE), "Depends");
    EXPECT_TRUE(depends.starts_with(LIBRARY_PACKAGE + " (= " + version + ")")) << depends;
    EXPECT_EQ(field(debOf(LIBRARY_PACKAGE), "Section"), "libs");
}

TEST_F(PackageTest, HoldsExactlyTheTwoProgramsAndTheirManualPages) {
    const CommandResult listing = runCommand({"dpkg-deb", "--contents", deb().string()});
    ASSERT_EQ(listing.exitStatus, 0) << listing.err;
    std::set<std::string> files;
    std::set<std::string> folders;
    for (const std::string& line : linesOf(listing.out)) {
        if (line.empty())
            continue;
        const std::string path = line.substr(line.rfind(' ') + 1);
        EXPECT_NE(line.find("root/root"), std::string::npos) << line;
        if (line.front() == 'd') {
            folders.insert(path);
            continue;
        }
        files.insert(path);
        // The first ten characters are the type and the permissions. Only files under a bin folder
        // may be executable.
        const std::string mode = line.substr(0, 10);
        EXPECT_EQ(mode, path.find("/bin/") != std::string::npos ? "-rwxr-xr-x" : "-rw-r--r--") << line;
    }
    const std::string suffix = PENMAN_MAN_SUFFIX;
    EXPECT_EQ(files, documentsOf(PACKAGE, {"./usr/bin/pet_dewpoint", "./usr/bin/pet_wetbulb",
                                           "./usr/share/man/man1/pet_dewpoint.1" + suffix,
                                           "./usr/share/man/man1/pet_wetbulb.1" + suffix}))
        << listing.out;
    const std::set<std::string> allowedFolders = {"./",
                                                  "./usr/",
                                                  "./usr/bin/",
                                                  "./usr/share/",
                                                  "./usr/share/man/",
                                                  "./usr/share/man/man1/",
                                                  "./usr/share/doc/",
                                                  "./usr/share/doc/" + PACKAGE + "/"};
    // Folders are checked in one direction: one outside the list fails, but a listed one may be
    // absent.
    for (const std::string& folder : folders)
        EXPECT_TRUE(allowedFolders.contains(folder)) << "unexpected folder " << folder;
}

// A dpkg database of its own under `root`, knowing of the host's installed packages only
// those that the package depends on, so that dpkg checks the dependencies for real.
void makeDatabase(const fs::path& root, const std::vector<std::string>& dependencies) {
    const fs::path admin = root / "var/lib/dpkg";
    // dpkg expects these folders and the status file in its admin directory.
    for (const char* folder : {"info", "updates", "triggers"})
        fs::create_directories(admin / folder);
    std::ofstream status(admin / "status");
    for (const std::string& name : dependencies) {
        const CommandResult host = runCommand({"dpkg-query", "--status", name});
        ASSERT_EQ(host.exitStatus, 0) << name << " is not installed here: " << host.err;
        // A blank line must separate the entries of the status file, or dpkg would read two
        // packages as one. Output ending in a single newline gets the second one here.
        status << host.out << (host.out.ends_with("\n\n") ? "" : "\n");
    }
    // Opening the stream is enough to create the empty file.
    std::ofstream(admin / "available").flush();
}

std::vector<std::string> regularFilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    // Iterating over a missing folder would throw; dpkg may have removed it together with its last
    // file, which counts as no files.
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            files.push_back(entry.path().string());
    return files;
}

TEST_F(PackageTest, InstallsIntoAThrowAwayRootAndRemovesCleanly) {
    if (!haveProgram("dpkg"))
        GTEST_SKIP() << "dpkg is not installed";
    TemporaryDirectory root;
    makeDatabase(root.path(), dependencyNames(field(deb(), "Depends")));
    // These options let an ordinary user run dpkg on the root, run package scripts without chroot,
    // and keep the actions out of the host's log.
    const std::vector<std::string> dpkg = {"dpkg", "--root=" + root.path().string(), "--force-not-root",
                                           "--force-script-chrootless", "--log=/dev/null"};
    auto withAction = [&](std::vector<std::string> action) {
        std::vector<std::string> argv = dpkg;
        argv.insert(argv.end(), action.begin(), action.end());
        return runCommand(argv);
    };
    auto installedStatus = [&] {
        // The format has no newline at its end, so the output can be compared as a whole.
        return runCommand({"dpkg-query", "--admindir=" + (root.path() / "var/lib/dpkg").string(), "--show",
                           "--showformat=${Status} ${Version}", PACKAGE});
    };

    const CommandResult install = withAction({"--install", deb().string()});
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
    EXPECT_EQ(installedStatus().out, std::string("install ok installed ") + PENMAN_VERSION);
    for (const std::string name : {"pet_dewpoint", "pet_wetbulb"}) {
        SCOPED_TRACE(name);
        const fs::path program = root.path() / "usr/bin" / name;
        const CommandResult version = runCommand({program.string(), "--version"}, std::chrono::seconds{10});
        // The program is started directly from its place under the root, with a limit of ten
        // seconds.
        EXPECT_EQ(version.exitStatus, 0);
        // The name and version, then the line of the paths of computation.
        EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), name + " " + PENMAN_VERSION + "\n");
        EXPECT_TRUE(fs::is_regular_file(root.path() / "usr/share/man/man1" / (name + ".1" + PENMAN_MAN_SUFFIX)));
    }

    const CommandResult remove = withAction({"--remove", PACKAGE});
    ASSERT_EQ(remove.exitStatus, 0) << remove.out << remove.err;
    EXPECT_EQ(regularFilesUnder(root.path() / "usr"), std::vector<std::string>{}) << "left behind by --remove";
    const CommandResult after = installedStatus();
    // Once removed, the package may be unknown to dpkg-query, which then fails, or be listed as
    // not-installed. Both count as gone; a state with leftover configuration files does not.
    EXPECT_TRUE(after.exitStatus != 0 || after.out.find("not-installed") != std::string::npos)
        << "still known as " << after.out;
}

} // namespace
} // namespace penman::install_testing
