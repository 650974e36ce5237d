#pragma once
// Passwords of access names, kept only as salted, slow hashes: the
// platform's crypt(3) from libxcrypt with yescrypt, its preferred method
// ("$y$..."), a fresh random salt per hash and the library's default cost.
// A hash tells whether a typed password is the right one and nothing else.

#include <string>
#include <string_view>

namespace zel {

// The hash of `password`; empty when the library cannot make one.
std::string hash_password(std::string_view password);

// True when `password` is the one `hash` was made from. An empty or
// damaged hash matches nothing.
bool password_matches(std::string_view password, std::string_view hash);

}  // namespace zel
