// zel as a user gets it: installed with `cmake --install` into a prefix of
// its own, or from the Debian package that cpack makes; the manual page; the
// help page and the version line; the git revision of the build.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "temp_home.h"

extern char** environ;

namespace zel {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out, err;
};

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `args` (the first found on PATH unless it holds a slash) with no
// input, its output and errors in files of `dir`.
Ran run(const fs::path& dir, std::vector<std::string> args) {
  const fs::path out = dir / "run.out", err = dir / "run.err";
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int r = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Ran result;
  if (r != 0) {
    result.err = "cannot start " + args[0];
    return result;
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  result.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  result.out = read_file(out);
  result.err = read_file(err);
  return result;
}

// The installed `zel` on a fresh home: it fills the home from the demo home
// it finds from its own place, shows the top menu after the demo's access
// name, and ends with 0 at its item 8.
void expect_starts_on_a_fresh_home(const fs::path& zel, const fs::path& dir) {
  std::ofstream(dir / "keys", std::ios::binary) << "DEMO{ENTER}{SNAP}8";
  const fs::path home = dir / "new-home";
  const Ran r = run(dir, {zel.string(), "--home", home.string(), "--keys", (dir / "keys").string(), "--screen",
                          (dir / "screen").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(home / "zel.cfg"));
  const std::string screen = read_file(dir / "screen");
  EXPECT_NE(screen.find("TOP MENU"), std::string::npos) << screen;
  EXPECT_NE(screen.find("8. END"), std::string::npos) << screen;
}

// `--version` is the project's version, with the revision exactly when the
// sources are a git checkout; `--help` fits an 80-column terminal and says
// how to start and how to quit.
void expect_version_and_help(const fs::path& zel, const fs::path& dir) {
  const Ran v = run(dir, {zel.string(), "--version"});
  EXPECT_EQ(v.status, 0);
  const bool checkout = fs::exists(fs::path(ZEL_SOURCE_DIR) / ".git");
  const std::regex line(checkout ? "zel " ZEL_VERSION R"( \(git [0-9a-f]{12}(-dirty)?\)\n)" : "zel " ZEL_VERSION "\n");
  EXPECT_TRUE(std::regex_match(v.out, line)) << v.out;

  const Ran h = run(dir, {zel.string(), "--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.err, "");
  for (const char* needed : {"usage: zel", "--home DIR", "--keys FILE", "--screen FILE", "zel import", "DEMO",
                             "8 in the top menu", "F3", "Esc N", "Ctrl-K"})
    EXPECT_NE(h.out.find(needed), std::string::npos) << needed;
  std::istringstream lines(h.out);
  for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 79u) << l;
}

TEST(Install, TheInstalledZelStartsOnAFreshHomeAndAnswersHelpAndVersion) {
  TempHome dir;
  const fs::path prefix = dir.path() / "prefix";
  const Ran install = run(dir.path(), {ZEL_CMAKE, "--install", ZEL_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const char* file : {ZEL_INSTALL_BINDIR "/zel", ZEL_INSTALL_DATADIR "/zel/demo/zel.cfg",
                           ZEL_INSTALL_DATADIR "/zel/demo/C/ZELHELP.HLP", ZEL_INSTALL_MANDIR "/man1/zel.1",
                           ZEL_INSTALL_DOCDIR "/README.md", ZEL_INSTALL_DOCDIR "/LICENSE"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  const fs::path zel = prefix / ZEL_INSTALL_BINDIR / "zel";
  expect_starts_on_a_fresh_home(zel, dir.path());
  expect_version_and_help(zel, dir.path());
}

TEST(Install, TheDebianPackageHoldsZelItsDemoAndPageAndNamesItsLibraries) {
  TempHome dir;
  const Ran pack = run(dir.path(), {ZEL_CPACK, "-G", "DEB", "--config", ZEL_BUILD_DIR "/CPackConfig.cmake", "-B",
                                    dir.path().string()});
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << pack.out;

  const Ran fields = run(dir.path(), {"dpkg-deb", "--field", deb.string(), "Package", "Version", "Depends"});
  ASSERT_EQ(fields.status, 0) << fields.err;
  EXPECT_NE(fields.out.find("Package: zel\n"), std::string::npos) << fields.out;
  EXPECT_NE(fields.out.find("Version: " ZEL_VERSION "\n"), std::string::npos) << fields.out;
  for (const char* library : {"libncurses", "libtinfo", "libcrypt", "libstdc++", "libc6"})
    EXPECT_NE(fields.out.find(library), std::string::npos) << library << " in " << fields.out;

  const Ran contents = run(dir.path(), {"dpkg-deb", "--contents", deb.string()});
  for (const char* file : {"./usr/bin/zel", "./usr/share/zel/demo/zel.cfg", "./usr/share/man/man1/zel.1",
                           "./usr/share/doc/zel/LICENSE"})
    EXPECT_NE(contents.out.find(file), std::string::npos) << file;

  // Unpacked as dpkg would install it, the packaged zel runs from /usr/bin
  // with its demo in /usr/share.
  const fs::path root = dir.path() / "root";
  ASSERT_EQ(run(dir.path(), {"dpkg-deb", "--extract", deb.string(), root.string()}).status, 0);
  expect_starts_on_a_fresh_home(root / "usr/bin/zel", dir.path());
}

TEST(ManPage, RendersWithoutWarningsAndNamesTheVersionBuilt) {
  TempHome dir;
  const Ran r = run(dir.path(), {"groff", "-ww", "-man", "-z", ZEL_SOURCE_DIR "/docs/zel.1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string page = read_file(ZEL_SOURCE_DIR "/docs/zel.1");
  const std::size_t at = page.find("\n.TH ");
  ASSERT_NE(at, std::string::npos);
  const std::string title = page.substr(at + 1, page.find('\n', at + 1) - at - 1);
  EXPECT_NE(title.find("\"zel " ZEL_VERSION "\""), std::string::npos) << title;
}

// The revision script names a revision only for the checkout the sources
// are: not for a tarball, nor for a tarball unpacked inside another
// repository.
TEST(Revision, IsThatOfTheSourcesOwnCheckoutOnly) {
  TempHome dir;
  const fs::path other = dir.path() / "other-repo";
  fs::create_directories(other / "zel-1.0.0");
  ASSERT_EQ(run(dir.path(), {"git", "init", "-q", other.string()}).status, 0);
  ASSERT_EQ(run(dir.path(), {"git", "-C", other.string(), "-c", "user.name=zel", "-c", "user.email=zel@localhost",
                             "commit", "-q", "--allow-empty", "-m", "a revision"})
                .status,
            0);
  const fs::path plain = dir.path() / "tarball";
  fs::create_directories(plain);
  struct Case { fs::path sources; bool named; };
  for (const Case& c : {Case{plain, false}, Case{other / "zel-1.0.0", false}, Case{ZEL_SOURCE_DIR, true}}) {
    if (c.named && !fs::exists(c.sources / ".git")) continue;  // these tests built from a tarball
    const fs::path header = dir.path() / "revision.h";
    const Ran r = run(dir.path(), {ZEL_CMAKE, "-DSOURCE_DIR=" + c.sources.string(), "-DOUTPUT=" + header.string(),
                                   "-P", ZEL_SOURCE_DIR "/cmake/revision.cmake"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read_file(header);
    const bool empty = text.find("#define ZEL_REVISION \"\"\n") != std::string::npos;
    EXPECT_EQ(empty, !c.named) << c.sources << ": " << text;
  }
}

}  // namespace
}  // namespace zel
