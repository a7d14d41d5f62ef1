/*
 * Packs the build tree into a .deb once for the suite, unpacks it, and checks both forms: the
 * archive through dpkg-deb and lintian, the unpacked tree through file reads, appstreamcli, man
 * and runs of the game itself. Small free functions run a tool to its end and turn its text into
 * lines, maps and sets that the tests compare. Suite set-up has to come first: it leaves the paths
 * in static members and records a failure as text, which then fails each test before its body
 * runs. The tests need that set-up but not one another, and the one that makes the unpacked tree
 * read-only makes it writable again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The game's own headers before the harness's: X11's macros would rewrite them.
#include "myapp/GameCommandLine.h"
#include "myapp/TStartScreen.h"

#include "InstalledGame.h"
#include "harness/GameHarness.h"
#include "harness/PlayHelpers.h"
#include "harness/Screenshots.h"

// The Debian package made from this build tree: what it holds and where, what
// Debian's own checkers say of it, its manual page and software-centre entry,
// and the game unpacked from it, played from a read-only tree.
namespace {

namespace fs = std::filesystem;
using namespace harness;
using namespace installtest;

// The status starts at -1, so a run that was never filled in does not pass for a success.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// A program run to its end in `dir`, its output kept in files there under `name`.
ToolRun RunTool(const fs::path& dir, const std::string& name, const std::string& exe,
                const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                std::function<bool()> beforeExec = {}) {
    ProcessLaunch launch;
    launch.exe = exe;
    launch.args = args;
    launch.stdoutPath = (dir / (name + ".out.txt")).string();
    launch.stderrPath = (dir / (name + ".err.txt")).string();
    launch.env = env;
    launch.beforeExec = std::move(beforeExec);
    ChildProcess child(launch);
    ToolRun run;
    // The output is read only after the wait, so it is complete. Callers that reuse a name, as the
    // owner lookups do in a loop, send the next run to the same two files, so the text is kept in
    // strings here.
    run.status = child.WaitExit(150000);
    run.out = child.Stdout();
    run.err = child.Stderr();
    return run;
}

// Newlines are dropped and a final one adds no empty line: "a\n\nb\n" gives "a", "" and "b". A
// carriage return stays at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An empty part is found in any text, so a caller that expects nothing needs a check of its own,
// as the help test has for an empty stderrHas.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// "Key: value" fields of a control file; continuation lines are left out.
std::map<std::string, std::string> ControlFields(const std::string& control) {
    std::map<std::string, std::string> fields;
    for (const std::string& line : Lines(control)) {
        const size_t colon = line.find(": ");
        // The split is at the first ": ", so a value may hold further colons. Of two fields with
        // the same name the later one wins.
        if (!line.empty() && line[0] != ' ' && colon != std::string::npos)
            fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
}

// Package names of a Depends field, without their version constraints.
std::set<std::string> DependedOn(const std::string& depends) {
    std::set<std::string> names;
    std::istringstream in(depends);
    for (std::string item; std::getline(in, item, ',');) {
        // Each turn takes one alternative off the front of the item until nothing is left. "libfoo
        // (>= 2), libbar | libbaz" comes as two items and yields libfoo, libbar and libbaz, so
        // every alternative counts as depended on.
        for (std::string alternative; !item.empty();) {
            const size_t bar = item.find('|');
            alternative = item.substr(0, bar);
            item = bar == std::string::npos ? "" : item.substr(bar + 1);
            std::istringstream words(alternative);
            std::string name;
            // Extraction skips the blank after a comma or bar and stops at the blank before "(>=
            // 2)", which leaves the bare name. A blank alternative leaves it empty and is not
            // inserted.
            words >> name;
            if (!name.empty())
                names.insert(name);
        }
    }
    return names;
}

// The lines a checker prints for errors and warnings ("E: ...", "W: ...").
std::string Complaints(const std::string& report) {
    // The matching lines are returned as text, not as a count, so that callers can compare with ""
    // and a failed check prints the complaints themselves. Searching backwards from position 0 is
    // a test for the line's start.
    std::string found;
    for (const std::string& line : Lines(report))
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0)
            found += line + "\n";
    return found;
}

// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = ReadFile(path);
    // A PNG starts with an 8-byte signature, then the first chunk's length and type, 4 bytes each.
    // The width is therefore at byte 16 and the height at 20, and 24 bytes are needed to read
    // both. The signature's letters begin at byte 1.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // The bytes are big-endian: 00 00 07 80 gives 7 * 256 + 128 = 1920. Without the casts to
    // unsigned char, a byte such as 80 could be negative where char is signed, and its sign bits
    // would swamp the rest.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

// Every `<tag ...>text</tag>` of a small XML file, in order, as text.
std::vector<std::string> Elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found;
    size_t at = 0;
    // The tag is matched as a prefix, because attributes may follow it; "category" still does not
    // meet "<categories>", which differs at its eighth letter.
    while ((at = xml.find("<" + tag, at)) != std::string::npos) {
        const size_t open = xml.find('>', at);
        const size_t close = xml.find("</" + tag + ">", open);
        if (open == std::string::npos || close == std::string::npos)
            break;
        found.push_back(xml.substr(open + 1, close - open - 1));
        // The search goes on from the closing tag, which cannot match itself, as it has a slash
        // after the bracket. Nested elements of the same tag are not taken apart.
        at = close;
    }
    return found;
}

// The tags of the entries of a rendered manual page's section ("-h, --help",
// "--demo The game plays...", "F11    Full screen..."): on each line, the
// leading words up to the first that does not end in a comma.
std::set<std::string> EntryTags(const std::string& page, const std::string& section,
                                const std::string& next) {
    std::set<std::string> tags;
    // A heading counts only when it fills a line from the first column, so the same word inside a
    // sentence is passed over. The position found is that of the newline before it, hence the 2
    // added to the heading's length below, for the newlines on both sides.
    const size_t from = page.find("\n" + section + "\n"), to = page.find("\n" + next + "\n");
    // A missing or misplaced heading gives an empty set, so the caller reports each tag it wanted
    // as absent.
    if (from == std::string::npos || to == std::string::npos || to < from)
        return tags;
    for (const std::string& line :
         Lines(page.substr(from + section.size() + 2, to - from - section.size() - 2))) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // "-h, --help" gives "-h", whose comma asks for another word, then "--help", which
            // ends the line. Lines of description add their first word too, so the set holds more
            // than tags: it can show that a tag is there, not that nothing else is.
            const bool more = word.back() == ',';
            if (more)
                word.pop_back();
            tags.insert(word);
            if (!more)
                break;
        }
    }
    return tags;
}

std::string Version() {
    return BK_VERSION;
}

// Needs a full path, since PATH is not searched.
bool Installed(const char* tool) {
    return ::access(tool, X_OK) == 0;
}

// The package is made once for the suite, with cpack on the build tree the
// suite belongs to (no second build), and unpacked beside it.
class PackageTest : public ::testing::Test {
protected:
    // Problems are kept in `failure` instead of being asserted here, so that every test reports
    // the reason through SetUp and none runs on half a package.
    static void SetUpTestSuite() {
        scratch = fs::absolute("package");
        // A run that stopped while the tree was read-only leaves folders whose entries cannot be
        // deleted, so write permission has to come back before remove_all.
        if (fs::exists(scratch))
            MakeWritable(scratch.string());
        fs::remove_all(scratch);
        fs::create_directories(scratch / "logs");
        // The machine's own architecture, as dpkg names it (amd64 here).
        arch = RunTool(scratch / "logs", "arch", "/usr/bin/dpkg", {"--print-architecture"}).out;
        // dpkg ends its answer with a newline, which would otherwise land in the middle of the
        // package's file name and in the comparison with the Architecture field.
        while (!arch.empty() && (arch.back() == '\n' || arch.back() == ' '))
            arch.pop_back();
        deb = scratch / ("brimkettle_" + Version() + "_" + arch + ".deb");
        root = scratch / "root";
        // An unset variable becomes an empty string, as a std::string must not be built from a
        // null pointer.
        const std::string build = std::getenv("BK_BINARY_DIR") ? std::getenv("BK_BINARY_DIR") : "";
        const ToolRun cpack =
            RunTool(scratch / "logs", "cpack", BK_CPACK,
                    {"-G", "DEB", "--config", build + "/CPackConfig.cmake", "-B", scratch.string(),
                     // The release's xz takes half a minute over a sanitizer build's
                     // binary; what the package holds is the same either way.
                     "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip"},
                    {},
                    // Packed under the strictest umask a packer may have: the
                    // modes in the package must not depend on it.
                    [] {
                        ::umask(077);
                        return true;
                    });
        // Both are checked because cpack can succeed and still name its file differently, for
        // instance after another version or architecture than the name put together above.
        if (cpack.status != 0 || !fs::is_regular_file(deb)) {
            failure = "cpack ended with " + std::to_string(cpack.status) + " and no " + deb.string() + ":\n" +
                      cpack.out + cpack.err;
            return;
        }
        // Extracting with -x runs no maintainer scripts and registers nothing with dpkg, so it
        // needs no root rights and leaves the machine's own packages alone.
        const ToolRun unpack =
            RunTool(scratch / "logs", "unpack", "/usr/bin/dpkg-deb", {"-x", deb.string(), root.string()});
        if (unpack.status != 0)
            failure = "dpkg-deb -x ended with " + std::to_string(unpack.status) + ":\n" + unpack.err;
    }
    // Covers a test that returned from a fatal assertion before it could make the tree writable
    // again. The package and the logs stay on disk.
    static void TearDownTestSuite() {
        if (fs::exists(scratch))
            MakeWritable(scratch.string());
    }
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test's body, so no test sees an empty or
        // partly unpacked root.
        ASSERT_EQ(failure, "");
        logs = scratch / "logs";
    }
    // A fresh folder of the test's own.
    fs::path Folder(const std::string& name) {
        // The running test's name goes in front, so two tests may both ask for "home" and get
        // different folders. It works only while a test is running, as there is no current test
        // otherwise.
        const fs::path dir =
            scratch /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
    // The right-hand part must not start with a slash: joining an absolute path would drop the
    // root and point at the machine's own /usr.
    fs::path Data() const { return root / "usr/share/games/brimkettle"; }
    fs::path Game() const { return root / "usr/games/brimkettle"; }

    // Static because gtest makes a new fixture object for each test while the package is built
    // once. Suite set-up alone assigns them, and an empty `failure` means that it succeeded.
    static fs::path scratch, deb, root;
    static std::string arch, failure;
    fs::path logs;
};

fs::path PackageTest::scratch, PackageTest::deb, PackageTest::root;
std::string PackageTest::arch, PackageTest::failure;

TEST_F(PackageTest, ItsControlFieldsNameThisReleaseAndTheLibrariesTheProgramLinks) {
    const ToolRun info = RunTool(logs, "info", "/usr/bin/dpkg-deb", {"--info", deb.string()});
    ASSERT_EQ(info.status, 0) << info.err;
    // --field prints the control file as it is, while --info indents it, and ControlFields would
    // take the indented lines for continuations.
    const ToolRun control = RunTool(logs, "control", "/usr/bin/dpkg-deb", {"--field", deb.string()});
    ASSERT_EQ(control.status, 0) << control.err;
    // Not const, because the lookups below use operator[]: an absent field then reads as "" and
    // fails its comparison.
    auto fields = ControlFields(control.out);
    const struct {
        const char* field;
        std::string want;
    } expected[] = {{"Package", "brimkettle"},
                    {"Version", Version()},
                    {"Architecture", arch},
                    {"Section", "games"},
                    {"Priority", "optional"}};
    for (const auto& e : expected)
        EXPECT_EQ(fields[e.field], e.want) << e.field << "\n" << control.out;
    EXPECT_TRUE(Has(fields["Maintainer"], "<") && Has(fields["Maintainer"], "@")) << fields["Maintainer"];
    EXPECT_TRUE(Has(info.out, "Description: ")) << info.out;

    // Every library the program asks the loader for comes with a package in
    // Depends: the list follows the binary, not a list typed by hand.
    const ToolRun dynamic = RunTool(logs, "objdump", "/usr/bin/objdump", {"-p", Game().string()});
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    const std::set<std::string> depends = DependedOn(fields["Depends"]);
    int needed = 0;
    for (const std::string& line : Lines(dynamic.out)) {
        std::istringstream words(line);
        std::string key, soname;
        // objdump prints each wanted library as "NEEDED" and its name; on other lines the key
        // differs or, on a blank line, stays empty.
        words >> key >> soname;
        if (key != "NEEDED")
            continue;
        ++needed;
        // The slash after the star makes the pattern match a whole file name, so a library whose
        // name merely ends the same way is not found.
        const ToolRun owner = RunTool(logs, "owner", "/usr/bin/dpkg-query", {"--search", "*/" + soname});
        ASSERT_EQ(owner.status, 0) << soname << " belongs to no package: " << owner.err;
        bool listed = false;
        for (const std::string& hit : Lines(owner.out)) {
            // A hit reads "libx11-6:amd64: /usr/lib/...", so cutting at the first colon leaves the
            // package name with or without an architecture. When several packages hold such a
            // file, one of them in Depends is enough.
            std::string package = hit.substr(0, hit.find(':'));
            listed = listed || depends.count(package) > 0;
        }
        EXPECT_TRUE(listed) << soname << " (" << owner.out << ") is not in Depends: " << fields["Depends"];
    }
    // Keeps the test from passing because no NEEDED line was recognised and the loop checked
    // nothing.
    EXPECT_GT(needed, 5) << dynamic.out;
}

TEST_F(PackageTest, EveryFileIsInItsDebianPlaceOwnedByRootWithPlainModes) {
    const ToolRun contents = RunTool(logs, "contents", "/usr/bin/dpkg-deb", {"--contents", deb.string()});
    ASSERT_EQ(contents.status, 0) << contents.err;
    // path -> "mode owner"
    std::map<std::string, std::string> entries;
    for (const std::string& line : Lines(contents.out)) {
        std::istringstream words(line);
        std::string mode, owner, size, day, time, path;
        // The columns are split at blanks, so a path is kept up to its first space only. Folders
        // end in a slash, and the archive's top is "./".
        words >> mode >> owner >> size >> day >> time >> path;
        entries[path] = mode + " " + owner;
    }
    const std::string d = "./usr/share/games/brimkettle/";
    const struct {
        std::string path;
        std::string mode;
    } files[] = {
        {"./usr/games/brimkettle", "-rwxr-xr-x"},
        {d + "res/gfx/bg.png", "-rw-r--r--"},
        {d + "res/fonts/griffy/Griffy-Regular.ttf", "-rw-r--r--"},
        {d + "res/lang/game_de.txt", "-rw-r--r--"},
        {d + "config/gui.xml", "-rw-r--r--"},
        {d + "config/hud.xml", "-rw-r--r--"},
        {"./usr/share/applications/brimkettle.desktop", "-rw-r--r--"},
        {"./usr/share/icons/hicolor/16x16/apps/brimkettle.png", "-rw-r--r--"},
        {"./usr/share/icons/hicolor/256x256/apps/brimkettle.png", "-rw-r--r--"},
        {"./usr/share/man/man6/brimkettle.6.gz", "-rw-r--r--"},
        {std::string("./usr/share/metainfo/") + BK_APP_ID + ".metainfo.xml", "-rw-r--r--"},
        {"./usr/share/doc/brimkettle/copyright", "-rw-r--r--"},
        {"./usr/share/doc/brimkettle/changelog.gz", "-rw-r--r--"},
    };
    for (const auto& f : files)
        EXPECT_EQ(entries[f.path], f.mode + " root/root") << f.path;

    for (const auto& [path, how] : entries) {
        EXPECT_EQ(path.rfind("./usr/", 0) == 0 || path == "./", true) << "outside /usr: " << path;
        EXPECT_EQ(path.rfind("./usr/bin/", 0), std::string::npos) << path;
        EXPECT_EQ(how.substr(how.find(' ') + 1), "root/root") << path;
        // The first letter of the mode tells a folder from a file. Outside folders, the game's
        // program is the one entry that may be executable.
        const bool folder = how[0] == 'd';
        if (folder) {
            EXPECT_EQ(how, "drwxr-xr-x root/root") << path;
        } else if (path != "./usr/games/brimkettle") {
            EXPECT_EQ(how, "-rw-r--r-- root/root") << path;
        }
        // What the game writes at run time is the player's, never the package's.
        for (const char* written : {"settings.xml", "/profiles", "log.app.txt", "screenshot_"})
            EXPECT_FALSE(Has(path, written)) << path;
    }

    // All of res/, nothing left behind.
    const fs::path source = std::getenv("BK_SOURCE_DIR");
    for (const auto& entry : fs::recursive_directory_iterator(source / "res")) {
        if (!entry.is_regular_file())
            continue;
        // Taken relative to the source tree, so the name keeps its "res/": res/gfx/bg.png is
        // looked up as ./usr/share/games/brimkettle/res/gfx/bg.png. This goes from source to
        // package, so a new resource is covered without being added to the table above.
        const std::string rel = fs::relative(entry.path(), source).string();
        EXPECT_TRUE(entries.count(d + rel)) << rel << " is not in the package";
    }
}

TEST_F(PackageTest, LintianFindsNoErrorAndNoWarning) {
    // A missing tool fails the test instead of skipping it, so a green run means that the check
    // took place.
    if (!Installed("/usr/bin/lintian"))
        FAIL() << "lintian is not installed (scripts/install-deps test)";
    const ToolRun lintian =
        RunTool(logs, "lintian", "/usr/bin/lintian", {"--no-tag-display-limit", deb.string()});
    // The text is checked beside the status because, by default, warnings alone do not make
    // lintian's exit status non-zero.
    EXPECT_EQ(Complaints(lintian.out + lintian.err), "") << lintian.out << lintian.err;
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
}

TEST_F(PackageTest, TheSoftwareCentreEntryValidatesAndDescribesThisRelease) {
    if (!Installed("/usr/bin/appstreamcli"))
        FAIL() << "appstreamcli is not installed (scripts/install-deps test)";
    const fs::path entry = root / "usr/share/metainfo" / (std::string(BK_APP_ID) + ".metainfo.xml");
    // The entry alone, then with the desktop entry and icons it refers to.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"validate", "--no-net", entry.string()},
          std::vector<std::string>{"validate-tree", "--no-net", root.string()}}) {
        // With --no-net the result does not depend on a connection. Both runs log under one name,
        // so the files keep the second run's output and the messages below say which command
        // failed.
        const ToolRun check = RunTool(logs, "appstream", "/usr/bin/appstreamcli", args);
        EXPECT_EQ(check.status, 0) << args[0] << "\n" << check.out << check.err;
        EXPECT_EQ(Complaints(check.out + check.err), "") << args[0] << "\n" << check.out;
    }

    const std::string xml = ReadFile(entry.string());
    EXPECT_TRUE(Has(xml, "<id>" + std::string(BK_APP_ID) + "</id>")) << xml;
    EXPECT_TRUE(Has(xml, "<release version=\"" + Version() + "\" date=\"" + BK_RELEASE_DATE + "\">")) << xml;
    EXPECT_TRUE(Has(xml, "<content_rating type=\"oars-1.1\"")) << xml;
    const auto launchables = Elements(xml, "launchable");
    ASSERT_EQ(launchables.size(), 1u) << xml;
    // A desktop launchable's text is the desktop entry's file name, so it can be looked up
    // directly among the installed ones.
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/applications" / launchables[0])) << launchables[0];
    const auto categories = Elements(xml, "category");
    EXPECT_EQ(categories, (std::vector<std::string>{"Game", "ArcadeGame"}));

    // Each picture is one of the game's own screenshots kept in the project,
    // at the size the entry gives.
    const fs::path shots = fs::path(std::getenv("BK_SOURCE_DIR")) / "packaging/screenshots";
    const auto images = Elements(xml, "image");
    ASSERT_GE(images.size(), 2u) << xml;
    for (const std::string& url : images) {
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        const std::string file = url.substr(url.rfind('/') + 1);
        // Finds the picture's address, then goes back to the nearest "<image" before it; the text
        // between holds that element's attributes and no other's.
        const size_t tag = xml.find(url);
        const size_t start = xml.rfind("<image", tag);
        const std::string attrs = xml.substr(start, tag - start);
        const auto [w, h] = PngSize((shots / file).string());
        // PngSize gives 0 x 0 for a file it cannot recognise, so the width must also be above 0,
        // or an entry that said 0 would match.
        EXPECT_TRUE(Has(attrs, "width=\"" + std::to_string(w) + "\"") &&
                    Has(attrs, "height=\"" + std::to_string(h) + "\"") && w > 0)
            << file << " is " << w << " x " << h << ", the entry says " << attrs;
    }
}

TEST_F(PackageTest, TheManualPageRendersCleanlyAndCoversSwitchesKeysFilesAndEnvironment) {
    if (!Installed("/usr/bin/man"))
        FAIL() << "man is not installed (scripts/install-deps test)";
    const fs::path page = root / "usr/share/man/man6/brimkettle.6.gz";
    // Wide enough that no name is hyphenated across two lines.
    const ToolRun man =
        RunTool(logs, "man", "/usr/bin/man", {"--warnings=w", "-l", page.string()},
                {{"MANWIDTH", "250"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"LC_ALL", "C"}});
    EXPECT_EQ(man.status, 0) << man.err;
    EXPECT_EQ(man.err, "") << "groff's warnings";
    // With LC_ALL=C the page comes out as ASCII text, so option names can be searched for with
    // plain hyphens, and cat as the pager passes it on unpaged.
    const std::string text = man.out;
    EXPECT_TRUE(Has(text, "BRIMKETTLE(6)")) << text;
    EXPECT_TRUE(Has(text, "Brimkettle " + Version())) << "the version in the page's footer\n" << text;
    std::vector<std::string> wanted = {"SYNOPSIS",
                                       "OPTIONS",
                                       "KEYS",
                                       "FILES",
                                       "ENVIRONMENT",
                                       "--help",
                                       "--version",
                                       "Escape",
                                       "F11",
                                       "F12",
                                       "config/settings.xml",
                                       "config/profiles/",
                                       "log.app.txt",
                                       "screenshot_001.png",
                                       "/usr/share/games/brimkettle/",
                                       "XDG_DATA_HOME",
                                       "LC_ALL",
                                       "LC_MESSAGES",
                                       "LANG",
                                       "HOME"};
    for (const std::string& word : wanted)
        EXPECT_TRUE(Has(text, word)) << "the manual page does not mention " << word;

    // Every switch the program knows heads an entry of OPTIONS, and every key
    // one of KEYS.
    std::vector<std::string> switches = {"--help", "-h", "--version"};
    // The array ends with a null pointer. Reading it here means that a switch added to the game
    // fails this test until the manual page has an entry for it.
    for (const char* const* s = GAME_SWITCHES; *s; ++s)
        switches.push_back(*s);
    const struct {
        const char* section;
        // The heading at which the section's text stops. It has to come later in the page than the
        // section itself, or EntryTags finds nothing.
        const char* next;
        std::vector<std::string> tags;
    } sections[] = {{"OPTIONS", "KEYS", switches}, {"KEYS", "FILES", {"Escape", "F11", "F12", "M"}}};
    for (const auto& section : sections) {
        const std::set<std::string> tags = EntryTags(text, section.section, section.next);
        for (const std::string& tag : section.tags)
            EXPECT_TRUE(tags.count(tag)) << tag << " has no entry under " << section.section;
    }
}

TEST_F(PackageTest, TheChangelogAndCopyrightBelongToThisRelease) {
    const ToolRun changelog = RunTool(logs, "changelog", "/bin/gzip",
                                      {"-dc", (root / "usr/share/doc/brimkettle/changelog.gz").string()});
    ASSERT_EQ(changelog.status, 0) << changelog.err;
    EXPECT_EQ(changelog.out.rfind("brimkettle (" + Version() + ") ", 0), 0u)
        << "the newest entry of packaging/changelog is not this version:\n"
        << changelog.out;

    // Each font's stanza, and the fonts' licence whole, in the copyright
    // file's indented form.
    const std::string copyright = ReadFile((root / "usr/share/doc/brimkettle/copyright").string());
    EXPECT_EQ(
        copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u);
    // The newline and space at the end of the pattern pick the stanza that carries the licence's
    // text, not a font's stanza that only names the licence.
    const size_t ofl = copyright.find("\nLicense: OFL-1.1\n ");
    ASSERT_NE(ofl, std::string::npos) << copyright;
    std::string embedded;
    // Starts on the line after the "License:" heading and ends at the first line that is empty or
    // not indented, where the next stanza begins.
    for (const std::string& line : Lines(copyright.substr(copyright.find('\n', ofl + 1) + 1))) {
        if (line.empty() || line[0] != ' ')
            break;
        // Undoes the control-file form: " ." stands for an empty line, and any other line loses
        // one leading space, so deeper indentation in the licence is kept.
        embedded += (line == " ." ? "" : line.substr(1)) + "\n";
    }
    int fonts = 0;
    for (const auto& font : fs::directory_iterator(fs::path(std::getenv("BK_SOURCE_DIR")) / "res/fonts")) {
        const fs::path licence = font.path() / "OFL.txt";
        if (!fs::is_regular_file(licence))
            continue;
        ++fonts;
        const std::string name = font.path().filename().string();
        EXPECT_TRUE(Has(copyright, "\nFiles: res/fonts/" + name + "/*\nCopyright: ")) << name << "\n"
                                                                                      << copyright;
        std::string original;
        // Carriage returns and lines of blanks alone are evened out, since the fonts' files may
        // differ in these without differing in wording.
        for (std::string line : Lines(ReadFile(licence.string()))) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos)
                line.clear();
            original += line + "\n";
        }
        original = original.substr(original.find("This Font Software is licensed"));
        // Trailing blank lines are cut until a single newline is left, "x\n\n\n" becoming "x\n",
        // to match how `embedded` ends.
        while (original.size() > 1 && original.substr(original.size() - 2) == "\n\n")
            original.pop_back();
        EXPECT_EQ(embedded, original) << name;
    }
    EXPECT_GT(fonts, 0);
}

// --help and --version answer from the packaged program without a display:
// no window, no game folder, no log, nothing written anywhere.
TEST_F(PackageTest, HelpAndVersionAnswerWithoutAWindowOrAFile) {
    // The first three folders must stay empty. The program's captured output goes to the fourth,
    // which is therefore not checked.
    const fs::path home = Folder("home"), xdg = Folder("xdg"), start = Folder("start"), out = Folder("out");
    const std::string version = "brimkettle " + Version() + "\n";
    // The start screen shows the same version after its "v".
    EXPECT_EQ(version, "brimkettle " + std::string(TStartScreen::VERSION + 1) + "\n");
    // An empty stderrHas means that nothing at all may appear on standard error. The cases also
    // fix that case and a single dash do not matter, that help wins over a later --version, and
    // that an unknown switch is named without stopping the answer.
    const struct {
        std::vector<std::string> args;
        std::string stdoutStart;
        std::string stderrHas;
    } cases[] = {
        {{"--version"}, version, ""},
        {{"-VERSION"}, version, ""},
        {{"--help"}, "Usage: brimkettle ", ""},
        {{"-h", "--version"}, "Usage: brimkettle ", ""},
        {{"--no-such-switch", "--version"}, version, "unknown switch --no-such-switch"},
        // Only switches are the program's business: a plain word is not named.
        {{"plainword", "--version"}, version, ""},
    };
    for (const auto& c : cases) {
        const std::string label = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        ProcessLaunch launch = InstalledGameSpec(
            Game().string(), start.string(), out.string(),
            {{"HOME", home.string()}, {"XDG_DATA_HOME", xdg.string()}, {"DISPLAY", ""}}, false);
        launch.args = c.args;
        ChildProcess game(launch);
        EXPECT_EQ(game.WaitExit(20000), 0) << label << "\n" << game.Stderr();
        const std::string said = game.Stdout();
        EXPECT_EQ(said.rfind(c.stdoutStart, 0), 0u) << label << "\n" << said;
        // The version answer must match to the last byte. The help text is checked by its start
        // and by its mention of each switch the game knows, so its wording can change.
        if (c.stdoutStart == version) {
            EXPECT_EQ(said, version) << label;
        } else {
            for (const char* const* s = GAME_SWITCHES; *s; ++s)
                EXPECT_TRUE(Has(said, *s)) << "--help does not mention " << *s;
        }
        if (c.stderrHas.empty()) {
            EXPECT_EQ(game.Stderr(), "") << label;
        } else {
            EXPECT_TRUE(Has(game.Stderr(), c.stderrHas)) << label << "\n" << game.Stderr();
        }
        // Checked after every case, so the label names the arguments that caused a write.
        for (const fs::path& dir : {home, xdg, start})
            EXPECT_TRUE(fs::is_empty(dir)) << label << " wrote into " << dir;
    }

    // An answer that cannot be written is not reported as success.
    ProcessLaunch full = InstalledGameSpec(Game().string(), start.string(), out.string(),
                                           {{"HOME", home.string()}, {"DISPLAY", ""}}, false);
    full.args = {"--help"};
    // Writes to this device fail as on a full disk. With buffered output the error may show only
    // at the flush, so the program has to check that before it chooses its exit status.
    full.stdoutPath = "/dev/full";
    ChildProcess game(full);
    EXPECT_EQ(game.WaitExit(20000), 1) << "the help went nowhere, yet the program said it did";
}

TEST_F(PackageTest, TheUnpackedGameShowsItsStartScreenAndWritesOnlyIntoTheGameFolder) {
    GameWindow window;
    ASSERT_TRUE(window.Ok()) << "no X display";
    const fs::path home = Folder("home"), xdg = Folder("xdg"), start = Folder("start"), out = Folder("out");
    // Comes before the first listing, so both listings see the tree in the same read-only state.
    // Permissions do not hold back root, and the comparison of listings still catches a change
    // there.
    MakeReadOnly(root.string());
    const auto before = Listing(root.string());

    const fs::path folder = xdg / "brimkettle";
    ProcessLaunch launch =
        InstalledGameSpec(Game().string(), start.string(), out.string(),
                          {{"HOME", home.string()}, {"XDG_DATA_HOME", xdg.string()}}, true);
    // One switch the game knows (any case), one it does not.
    launch.args = {"-OpenGL", "--no-such-switch"};
    ChildProcess game(launch);
    // The steps below build on one another, so each is a fatal assertion: the window, the profile,
    // the start screen, the picture, then the exit. Standard error and the log are read after the
    // exit, when both are complete.
    ASSERT_TRUE(window.WaitForWindow()) << game.Stderr();
    ASSERT_TRUE(game.WaitForOutput("loaded profile: ", 10000)) << game.Stdout() << game.Stderr();
    window.MoveTo(100, 500);
    ASSERT_TRUE(WaitForStartScreen((folder / "log.app.txt").string())) << game.Stderr();
    ASSERT_TRUE(TakeScreenshot(window, folder.string(), "screenshot_001.png")) << game.Stderr();
    ASSERT_EQ(HoldEscapeUntilExit(window, game), 0) << game.Stderr();

    const std::string err = game.Stderr();
    // The unknown switch must be named and the known one must not; that "-OpenGL" also took effect
    // shows in the log line about the renderer.
    EXPECT_TRUE(Has(err, "unknown switch --no-such-switch")) << err;
    EXPECT_FALSE(Has(err, "-OpenGL")) << err;
    const std::string log = ReadFile((folder / "log.app.txt").string());
    EXPECT_TRUE(Has(log, "Loaded assets")) << log;
    EXPECT_TRUE(Has(log, "Manual Override of renderer: OpenGL")) << log;
    auto shot = LoadScreenshot((folder / "screenshot_001.png").string());
    ASSERT_NE(shot, nullptr);
    // Asks for a little detail in each region instead of a match with a stored picture, so the
    // artwork may change without breaking the test.
    EXPECT_GT(RegionDetail(*shot, 760, 220, 1160, 420), 0.02) << "logo";
    EXPECT_GT(RegionDetail(*shot, 760, 700, 1160, 750), 0.02) << "start button";
    EXPECT_GT(RegionDetail(*shot, 20, 1040, 120, 1070), 0.02) << "version";

    EXPECT_EQ(Listing(root.string()), before) << "the game changed the unpacked package";
    // The game folder reaches the assets through a link whose stored target must be exactly the
    // packaged folder. read_symlink throws when `res` is not a link, so a copied folder fails too.
    EXPECT_EQ(fs::read_symlink(folder / "res"), Data() / "res");
    EXPECT_TRUE(fs::is_empty(start)) << "the game wrote where it was started";
    for (const fs::path& dir : {home, xdg}) {
        for (const std::string& file : FilesUnder(dir.string())) {
            // The listed paths are relative to the folder searched, so a match at position 0 means
            // directly below it. Under xdg only the game's folder is accepted, and under home only
            // the two places named next.
            const bool inFolder = dir == xdg && file.rfind("brimkettle/", 0) == 0;
            // The sound server's cookie and the graphics library's cache.
            const bool libraries =
                dir == home && (file.rfind(".config/pulse/", 0) == 0 || file.rfind(".cache/", 0) == 0);
            EXPECT_TRUE(inFolder || libraries) << "written outside the game folder: " << (dir / file);
        }
    }
    // Not reached when an assertion above returned early; suite tear-down then does it.
    MakeWritable(root.string());
}

} // namespace
