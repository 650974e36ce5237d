// Passwords of access names: only a salted, slow hash is kept, in the
// access file and nowhere else, and it tells a right password from a wrong
// one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "outside/access_file.h"
#include "outside/password_hash.h"
#include "test_host.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

TEST(Password, OnlyASaltedSlowHashIsKept) {
  const std::string a = hash_password("open sesame");
  const std::string b = hash_password("open sesame");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.rfind("$y$", 0), 0u) << a;  // yescrypt
  EXPECT_NE(a, b);                        // a fresh salt each time
  EXPECT_EQ(a.find("open sesame"), std::string::npos);
  EXPECT_TRUE(password_matches("open sesame", a));
  EXPECT_TRUE(password_matches("open sesame", b));
  for (const char* wrong : {"", "open sesamE", "OPEN SESAME", "open sesame "})
    EXPECT_FALSE(password_matches(wrong, a)) << wrong;
  EXPECT_FALSE(password_matches("open sesame", ""));
  EXPECT_FALSE(password_matches("open sesame", a.substr(0, a.size() - 3)));
  EXPECT_FALSE(password_matches("open sesame", "open sesame"));  // a password in clear is no hash
}

TEST(Password, TheAccessFileHoldsNamesMarksAndHashesOnly) {
  TestHost t;
  const std::string hash = hash_password("s3cret!");
  const std::vector<AccessName> names = {{"DEMO", true, ""}, {"OP", false, hash}};
  ASSERT_EQ(write_access_names(t.host(), names), FileError::none);
  const fs::path file = t.home().path() / "C" / "ACCESS.ADM";
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "\"DEMO\",\"ADMIN\",\"\"\r\n\"OP  \",\"\",\"" + hash + "\"\r\n");
  EXPECT_EQ(text.find("s3cret!"), std::string::npos);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  std::vector<AccessName> back;
  bool damaged = true;
  ASSERT_EQ(read_access_names(t.host(), back, damaged), FileError::none);
  EXPECT_FALSE(damaged);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(back[0].admin);
  EXPECT_EQ(back[1].name, "OP  ");
  ASSERT_NE(find_access(back, "OP"), nullptr);
  EXPECT_TRUE(password_matches("s3cret!", find_access(back, "OP")->hash));

  // A line cut short is damage, not a name without a password.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "\"OP  \"";
  ASSERT_EQ(read_access_names(t.host(), back, damaged), FileError::none);
  EXPECT_TRUE(damaged);
}

}  // namespace
}  // namespace zel
